// The zero-channel page: its rules as tables (bit rates by frame rate,
// positions and their channels, the screens of each layout), and the page
// in the configuration dialog against the simulator: each control writes
// its own bytes, paging and layouts, a frame rate the table lacks, and the
// stored device following a switch of the zero channel.
#include "PageRoundTrip.h"
#include "RemoteConfigTestSupport.h"

#include <StreamPages.h>
#include <ZeroChannelChoices.h>
#include <ZeroChannelPage.h>

#include <Model_ServiceLocator.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Every start() opens the dialog's page at this index with the same seed, so the tests differ only
// in the fix they pass.
constexpr int kZeroIndex = 51;
constexpr quint32 kZeroSeed = 20261216;
// The longest wait for the factory record in defaultIsNoEdit.
constexpr int kZeroAnswerMs = 30000;

// initTestCase registers a FakePage under each of these names and cleanupTestCase removes them, so
// both loops must run over the same list.
const char* const kZeroFirstPages[] = {"LivePage", "NewNVRLivePage", "IPCamera"};

using Edit = std::function<QVector<const QWidget*>(ZeroChannelPage*)>;
using Fix = pagetest::PageRoundTrip::Fix;

// A record whose choices are valid: frame rate 3, bit-rate position 13,
// positions 1 to 4 on channels 1 to 4 (position 3 on channel 4: 0-based 3),
// position 5 empty, position 7 on channel 2, the rest random but within the
// device's channels or empty.
void validZero(ParamType, RecordBinder::Part part, int, QByteArray& r)
{
    // Only the block record is adjusted; item records pass through as they came.
    if (part != RecordBinder::Part::Block)
        return;
    // The cast to quint8 comes before the remainder because char may be signed: 0xFF gives 255 % 5
    // = 0, whereas -1 % 5 would stay -1 and fall outside the list.
    r[40] = char(quint8(r[40]) % 5);
    r[41] = 3;
    r[43] = 1; // on: the group's controls are enabled
    r[44] = 13;
    r[45] = 4; // "3*3"
    r[46] = char(quint8(r[46]) % 7);
    // Bytes 48 to 79 hold one position each, and 0x20 means empty. This runs before the
    // assignments below, which would otherwise be wiped.
    for (int i = 0; i < 32; ++i)
        r[48 + i] = char(0x20);
    // Byte 48 + i holds the 0-based channel of position i + 1, so these three put channels 1 to 3
    // on positions 1 to 3.
    r[48] = 0;
    r[49] = 1;
    r[50] = 2;
    r[52] = char(0x20);
    // Byte 48 + 6 is position 7, and 3 is channel "4". The edit that gives channel "4" to position
    // 3 relies on finding it here.
    r[54] = 3;
}

// Lists the 1-based numbers of the cells on show, followed by a count of the visible fillers if
// there are any, so a whole screen can be compared in one line.
QStringList shownPositions(ZeroChannelPage* page)
{
    QStringList out;
    // isHidden() reports the cell's own state, not that of its parents, so the result does not
    // depend on the dialog being visible on a screen.
    for (QFrame* cell : page->cells)
        if (!cell->isHidden())
            out << QString::number(page->cells.indexOf(cell) + 1);
    int fillers = 0;
    for (QFrame* f : page->fillers)
        fillers += f->isHidden() ? 0 : 1;
    if (fillers)
        out << QStringLiteral("%1 fillers").arg(fillers);
    return out;
}

} // namespace

// Lets a std::function travel in a test data column, as addColumn and QFETCH need. The macro has
// to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Edit)

class TestZeroChannelPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void bitRatesByFrameRate_data();
    void bitRatesByFrameRate();
    void positionsAndTheirChannels();
    void screensOfEachLayout_data();
    void screensOfEachLayout();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void recordShown();
    void defaultIsNoEdit();
    void frameRateOutsideTheTableKeepsItsBytes_data();
    void frameRateOutsideTheTableKeepsItsBytes();
    void pagingThroughTheScreens();
    void firstChoiceByDeviceClass();
    void switchingOnAddsAChannelToTheDevice();

private:
    ZeroChannelPage* start(const QString& preset, Fix fix = validZero);
    // Valid only after start(), which creates the trip.
    RemoteSetWidget* body() const { return m_trip->body(); }

    // The environment lasts for the whole run and the trip for one test or data row. The trip is
    // declared second, so it is also destroyed first.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestZeroChannelPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    for (const char* name : kZeroFirstPages)
        RemotePageRegistry::add(QString::fromLatin1(name), [](const RemotePageContext& c) { return new FakePage(c.body); });
    StreamPages::install();
    // Switched on for the whole run; cleanupTestCase switches it off again.
    Model_ServiceLocator::getSettings()->bool_support_company_VYQ = true;
}

void TestZeroChannelPage::cleanupTestCase()
{
    Model_ServiceLocator::getSettings()->bool_support_company_VYQ = false;
    for (const char* name : kZeroFirstPages)
        RemotePageRegistry::remove(QString::fromLatin1(name));
    m_environment.reset();
}

// Qt Test calls this after every test function and every data row, so no dialog carries over into
// the next start().
void TestZeroChannelPage::cleanup()
{
    m_trip.reset();
}

// Stores the trip in m_trip before showing the page, since body(), save() and onlyChanged() are
// reached through it. Callers verify the returned pointer before using it.
ZeroChannelPage* TestZeroChannelPage::start(const QString& preset, Fix fix)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset);
    return m_trip->startAndShow<ZeroChannelPage>(kZeroIndex, kZeroSeed, std::move(fix));
}

// ---- the rules ----------------------------------------------------------------

void TestZeroChannelPage::bitRatesByFrameRate_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("count");
    // The first and last columns are bit rates, not positions in the table.
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("1: 32 to 160") << 1 << 7 << 32 << 160;
    QTest::newRow("2: 64 to 320") << 2 << 9 << 64 << 320;
    QTest::newRow("3: 80 to 512") << 3 << 11 << 80 << 512;
    QTest::newRow("6: 160 to 512") << 6 << 8 << 160 << 512;
    // Frame rates without an entry offer no positions; the zeros for first and last are not
    // compared.
    QTest::newRow("0: none") << 0 << 0 << 0 << 0;
    QTest::newRow("9: none") << 9 << 0 << 0 << 0;
}

void TestZeroChannelPage::bitRatesByFrameRate()
{
    QFETCH(int, fps);
    QFETCH(int, count);
    QFETCH(int, first);
    QFETCH(int, last);
    // The rule returns indexes into bitRateTable(), so the rates are looked up through it below.
    const QVector<int> p = ZeroChannelChoices::bitRatePositions(fps);
    QCOMPARE(p.size(), count);
    // front() and back() must not be called on an empty vector, which is what frame rates 0 and 9
    // give.
    if (count) {
        QCOMPARE(ZeroChannelChoices::bitRateTable()[p.front()], first);
        QCOMPARE(ZeroChannelChoices::bitRateTable()[p.back()], last);
    }
}

void TestZeroChannelPage::positionsAndTheirChannels()
{
    using namespace ZeroChannelChoices;
    // Maps a record byte to a list entry for a device with 4 channels: 0x20 is entry 0 ("X"), byte
    // n is entry n + 1, and anything past the last channel is -1. Byte 3 gives entry 4, byte 4
    // gives -1.
    QCOMPARE(positionEntry(0x20, 4), 0);
    QCOMPARE(positionEntry(0, 4), 1);
    QCOMPARE(positionEntry(3, 4), 4);
    QCOMPARE(positionEntry(4, 4), -1);
    QCOMPARE(positionEntry(0xFE, 4), -1);
    // The way back: entry 0 becomes 0x20, entry 5 becomes byte 4, and no entry stays -1.
    QCOMPARE(positionByte(0), 0x20);
    QCOMPARE(positionByte(5), 4);
    QCOMPARE(positionByte(-1), -1);
    // Choosing "5" at position 3 while position 7 shows it: 7 gives way.
    QVector<int> entries(32, 0);
    entries[6] = 5;
    entries[2] = 5;
    QCOMPARE(displaced(entries, 2, 5), 6);
    // Entry 0 displaces nobody, although all the other positions but one hold it too: any number
    // of positions may be empty.
    QCOMPARE(displaced(entries, 2, 0), -1);
    entries[6] = 0;
    // Position index 2 still holds 5 itself, but the position being edited does not count.
    QCOMPARE(displaced(entries, 2, 5), -1);
    QCOMPARE(firstChoiceTexts(3).size(), 3);
    QCOMPARE(firstChoiceTexts(4), (QVector<int>{238, 239, 1497}));
    QCOMPARE(firstChoiceTexts(0).size(), 5);
}

void TestZeroChannelPage::screensOfEachLayout_data()
{
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("screen");
    QTest::addColumn<int>("screens");
    // Each place is written as row,column, then +rows x columns if it spans several, then the
    // 1-based position, or "-" for a filler.
    QTest::addColumn<QString>("places");
    QTest::newRow("1*1, the last") << 0 << 31 << 32 << "0,0:32";
    QTest::newRow("2*2, the first") << 1 << 0 << 8 << "0,0:1 0,1:2 1,0:3 1,1:4";
    QTest::newRow("1*5, the first") << 2 << 0 << 6 << "0,0+2x2:1 0,2:2 1,2:3 2,0:4 2,1:5 2,2:6";
    // Six positions to a screen: screen 5 starts at 5 * 6 = 30, which is position 31, and the 32
    // positions run out after two cells.
    QTest::newRow("1*5, the last: 31, 32 and four fillers") << 2 << 5 << 6
                                                            << "0,0+2x2:31 0,2:32 1,2:- 2,0:- 2,1:- 2,2:-";
    QTest::newRow("1*7, the last") << 3 << 3 << 4 << "0,0+3x3:25 0,3:26 1,3:27 2,3:28 3,0:29 3,1:30 3,2:31 3,3:32";
    QTest::newRow("3*3, the last: 28 to 32 and four fillers")
        << 4 << 3 << 4 << "0,0:28 0,1:29 0,2:30 1,0:31 1,1:32 1,2:- 2,0:- 2,1:- 2,2:-";
    // Two screens of 16 cover all 32 positions, so index 2 is one too far and yields no places.
    QTest::newRow("4*4, past the last: nothing") << 5 << 2 << 2 << "";
    QTest::newRow("no such layout") << 6 << 0 << 0 << "";
}

void TestZeroChannelPage::screensOfEachLayout()
{
    QFETCH(int, layout);
    QFETCH(int, screen);
    QFETCH(int, screens);
    QFETCH(QString, places);
    QCOMPARE(ZeroChannelChoices::screens(layout), screens);
    QStringList made;
    for (const ZeroChannelChoices::Place& p : ZeroChannelChoices::places(layout, screen)) {
        QString s = QStringLiteral("%1,%2").arg(p.row).arg(p.column);
        if (p.rowSpan > 1 || p.columnSpan > 1)
            s += QStringLiteral("+%1x%2").arg(p.rowSpan).arg(p.columnSpan);
        // Positions are 0-based in the rule, and a negative one marks a filler.
        made << s + QLatin1Char(':') + (p.position >= 0 ? QString::number(p.position + 1) : QStringLiteral("-"));
    }
    QCOMPARE(made.join(QLatin1Char(' ')), places);
}

// ---- the page ------------------------------------------------------------------

void TestZeroChannelPage::eachControlWritesItsOwnBytes_data()
{
    // Each edit works the controls and returns the widgets whose bytes may change as a result.
    QTest::addColumn<Edit>("edit");
    // Steps to the following entry and wraps at the end, so the value differs whatever the record
    // held: entry 10 of 11 gives (10 + 1) % 11 = 0.
    auto next = [](QComboBox* box) { pagetest::choose(box, (box->currentIndex() + 1) % box->count()); };
    QTest::newRow("first choice") << Edit([next](ZeroChannelPage* p) -> QVector<const QWidget*> {
        next(p->firstChoice);
        return {p->firstChoice};
    });
    QTest::newRow("frame rate, and the bit rates it offers") << Edit([](ZeroChannelPage* p) -> QVector<const QWidget*> {
        // Entry 0 is 1 fps, which does not offer the record's 512, so the bit rate moves as well
        // and both widgets are returned.
        pagetest::choose(p->frameRate, 0);
        return {p->frameRate, p->bitRate};
    });
    QTest::newRow("bit rate") << Edit([next](ZeroChannelPage* p) -> QVector<const QWidget*> {
        next(p->bitRate);
        return {p->bitRate};
    });
    QTest::newRow("on and off") << Edit([](ZeroChannelPage* p) -> QVector<const QWidget*> {
        pagetest::click(p->onOff);
        return {p->onOff};
    });
    QTest::newRow("layout") << Edit([](ZeroChannelPage* p) -> QVector<const QWidget*> {
        // The record holds layout 4, so 5 is a real change.
        pagetest::choose(p->layout, 5);
        return {p->layout};
    });
    QTest::newRow("interval") << Edit([next](ZeroChannelPage* p) -> QVector<const QWidget*> {
        next(p->interval);
        return {p->interval};
    });
    QTest::newRow("a position's channel, taken from another position")
        << Edit([](ZeroChannelPage* p) -> QVector<const QWidget*> {
               // Position 3 goes from entry 3 to 4, and position 7 gives the channel up, so two
               // bytes change.
               pagetest::choose(p->positions[2], 4); // channel "4", which position 7 shows
               return {p->positions[2], p->positions[6]};
           });
    QTest::newRow("a position emptied") << Edit([](ZeroChannelPage* p) -> QVector<const QWidget*> {
        pagetest::choose(p->positions[0], 0);
        return {p->positions[0]};
    });
}

void TestZeroChannelPage::eachControlWritesItsOwnBytes()
{
    QFETCH(Edit, edit);
    ZeroChannelPage* page = start(QStringLiteral("dvr"));
    QVERIFY(page);
    // The edits act as an operator would, which needs the group enabled; validZero sets byte 43
    // for that.
    QVERIFY(page->onOff->isEnabled());
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // An empty string means that no byte outside the given widgets changed; otherwise the
    // comparison prints what did.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestZeroChannelPage::recordShown()
{
    ZeroChannelPage* page = start(QStringLiteral("dvr"));
    QVERIFY(page);
    QCOMPARE(page->frameRate->currentText(), QStringLiteral("3"));
    QVERIFY(page->onOff->isChecked());
    QCOMPARE(page->bitRate->currentText(), QStringLiteral("512"));
    QCOMPARE(page->positions[0]->currentText(), QStringLiteral("1"));
    QCOMPARE(page->positions[4]->currentText(), QStringLiteral("X"));
    QCOMPARE(page->positions[6]->currentText(), QStringLiteral("4"));
    QCOMPARE(page->layout->currentText(), QStringLiteral("3*3"));
    QCOMPARE(shownPositions(page), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    // Frame rate 1 offers 32 to 160 and takes 32.
    pagetest::choose(page->frameRate, 0);
    QCOMPARE(page->bitRate->count(), 7);
    QCOMPARE(page->bitRate->currentText(), QStringLiteral("32"));
    QCOMPARE(page->bitRate->itemText(6), QStringLiteral("160"));
    // "X" takes nothing from other positions.
    pagetest::choose(page->positions[1], 0);
    QCOMPARE(page->positions[0]->currentText(), QStringLiteral("1"));
}

void TestZeroChannelPage::defaultIsNoEdit()
{
    // The factory record is shown ("2*2", off, 1 fps at 160) without
    // offering Save.
    ZeroChannelPage* page = start(QStringLiteral("dvr"));
    QVERIFY(page);
    QCoreApplication::sendPostedEvents();
    // Save must be off before the request too, or the check after it would prove nothing.
    QVERIFY(!body()->saveButton()->isEnabled());
    body()->defaultParameter();
    // The factory record arrives asynchronously, so the page is read only once the dialog has
    // stopped waiting.
    QVERIFY(QTest::qWaitFor([this] { return !body()->waiting(); }, kZeroAnswerMs));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!body()->saveButton()->isEnabled());
    QCOMPARE(page->layout->currentText(), QStringLiteral("2*2"));
    QVERIFY(!page->onOff->isChecked());
    QCOMPARE(page->bitRate->currentText(), QStringLiteral("160"));
}

void TestZeroChannelPage::frameRateOutsideTheTableKeepsItsBytes_data()
{
    QTest::addColumn<int>("fps");
    QTest::newRow("0") << 0;
    QTest::newRow("9") << 9;
}

void TestZeroChannelPage::frameRateOutsideTheTableKeepsItsBytes()
{
    QFETCH(int, fps);
    ZeroChannelPage* page = start(QStringLiteral("dvr"), [fps](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        // validZero runs first because it sets byte 41 to 3; the other way round it would
        // overwrite the rate under test.
        validZero(t, part, item, r);
        if (part == RecordBinder::Part::Block)
            r[41] = char(fps);
    });
    QVERIFY(page);
    QCOMPARE(page->frameRate->currentIndex(), -1);
    QCOMPARE(page->bitRate->count(), 0);
    // Another control is edited so that there is something to save. The frame rate and bit rate
    // lists have nothing selected, yet their bytes must come through unchanged.
    pagetest::choose(page->interval, (page->interval->currentIndex() + 1) % 7);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(page->interval), QString());
}

void TestZeroChannelPage::pagingThroughTheScreens()
{
    ZeroChannelPage* page = start(QStringLiteral("dvr"));
    QVERIFY(page);
    QCOMPARE(page->currentLayout(), 4);
    // On the first screen, going back has no effect.
    page->previousButton->click();
    QCOMPARE(page->currentScreen(), 0);
    // 32 positions at nine to a screen make four screens, so three steps reach the last, index 3.
    for (int i = 0; i < 3; ++i)
        page->nextButton->click();
    QCOMPARE(page->currentScreen(), 3);
    QCOMPARE(shownPositions(page), (QStringList{"28", "29", "30", "31", "32", "4 fillers"}));
    page->nextButton->click();
    QCOMPARE(page->currentScreen(), 3);
    // The layout shown chosen again keeps the screen; another starts over.
    pagetest::choose(page->layout, 4);
    QCOMPARE(page->currentScreen(), 3);
    pagetest::choose(page->layout, 2);
    QCOMPARE(page->currentScreen(), 0);
    QCOMPARE(shownPositions(page), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // Paging is no edit.
    QCoreApplication::sendPostedEvents();
}

void TestZeroChannelPage::firstChoiceByDeviceClass()
{
    ZeroChannelPage* page = start(QStringLiteral("nvr"));
    QVERIFY(page);
    QCOMPARE(page->firstChoice->count(), 3);
    // The third of the texts 238, 239 and 1497 that the rule gives for class 4.
    QCOMPARE(page->firstChoice->itemText(2), QStringLiteral("t1497"));
}

void TestZeroChannelPage::switchingOnAddsAChannelToTheDevice()
{
    // The stored device follows a saved switch, once.
    using ZeroChannelChoices::afterSave;
    // The arguments are whether the device had a zero channel, its channel count and the saved
    // switch. Switching on turns 8 channels into 9.
    QCOMPARE(afterSave(false, 8, true).channels, 9);
    QVERIFY(afterSave(false, 8, true).zero);
    QVERIFY(afterSave(false, 8, true).changed);
    QCOMPARE(afterSave(true, 9, false).channels, 8);
    // Saving an unchanged switch reports no change, so repeated saves do not keep adding channels.
    QVERIFY(!afterSave(true, 9, true).changed);
    QCOMPARE(afterSave(true, 9, true).channels, 9);
    // The count does not drop below zero.
    QCOMPARE(afterSave(true, 0, false).channels, 0);

    // The simulator takes a written switch: later logins report the zero
    // channel, the composite follows the layout; a refused write changes
    // nothing.
    ZeroChannelPage* page = start(QStringLiteral("dvr"), [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        validZero(t, part, item, r);
        if (part == RecordBinder::Part::Block)
            r[43] = 0;
    });
    QVERIFY(page);
    QVERIFY(!page->onOff->isChecked());
    // Switched on before the layout is chosen, since the group's controls are enabled by the
    // switch.
    pagetest::click(page->onOff);
    pagetest::choose(page->layout, 5);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QVERIFY(m_trip->sim().profile().byte247 & 0x02);
    // Layout entry 5 is "4*4", which the simulator holds as 16 cells, while the request logged
    // below carries the 5.
    QCOMPARE(int(m_trip->sim().zeroChannel().state().layout), 16);
    const auto logged = m_trip->sim().log().find(devsim::RequestLog::ofType(216, 601));
    QVERIFY(!logged.empty());
    QCOMPARE(logged.back()["fields"]["zeroOn"].asInt(), 1);
    QCOMPARE(logged.back()["fields"]["layout"].asInt(), 5);

    devsim::ParamAnswer refusal;
    refusal.ack = 1;
    // The next write of type 601 is refused, so the save fails and the profile bit set by the
    // first save must remain.
    m_trip->sim().params().script(601, {refusal});
    pagetest::click(page->onOff);
    QVERIFY(!m_trip->save(&why));
    QVERIFY(m_trip->sim().profile().byte247 & 0x02);
}

QTEST_MAIN(TestZeroChannelPage)
#include "tst_zero_channel_page.moc"
