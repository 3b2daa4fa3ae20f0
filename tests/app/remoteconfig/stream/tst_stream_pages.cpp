// The older recorders' stream pages in the configuration dialog against the
// simulator, through the real adapter: each control writes its own bytes of
// the shown channel and no others; the budget checks, copies, the 960H mode
// change and the one-fast-channel rule change the records as the devices
// expect; the stream tabs page holds the three pages under their own
// indices.
#include "PageEdits.h"
#include "PageRoundTrip.h"
#include "RemoteConfigTestSupport.h"

#include <MainStreamChoices.h>
#include <MainStreamPage.h>
#include <MobileStreamPage.h>
#include <StreamPages.h>
#include <SubStreamChoices.h>
#include <SubStreamPage.h>
#include <VideoStreamSet.h>

#include <AnsweringQuestions.h>
#include <ConfigLoader.h>
#include <CopyWidget.h>
#include <RemotePageRegistry.h>
#include <RemoteSetWidget.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// These are the page indices the dialog's pageButton() and page() take. The mobile stream page has
// no constant: the tests write its index 9 out. Parameter types are another numbering: 507 for the
// main stream, 526 for the sub stream, 545 for the mobile one.
constexpr int kMain = 5;
constexpr int kSub = 8;
constexpr int kTabs = 7;
constexpr quint32 kSeed = 20261214;
// An upper bound only. The waits end as soon as their condition holds, so a passing test does not
// spend the 30 seconds.
constexpr int kAnswerMs = 30000;

// Set-up and clean-up both loop over this list, so a name added here is registered and removed
// again without further change.
const char* const kFirstPages[] = {"LivePage", "NewNVRLivePage", "IPCamera"};

using Fix = pagetest::PageRoundTrip::Fix;
using Configure = std::function<void(devsim::DeviceConfig&)>;

// Low byte first: 100 (0x0064) puts 0x64 at `at` and 0x00 at `at + 1`. A later poke of the same
// offset replaces the earlier one, which the budget tests use to lower what recorderOfType set.
void poke16(devsim::DeviceConfig& c, size_t at, uint16_t v)
{
    c.profile.pokes[at] = uint8_t(v);
    c.profile.pokes[at + 1] = uint8_t(v >> 8);
}

// A recorder of another version than the one-resolution kind, of a
// resolution type, with budgets that hold any records.
Configure recorderOfType(int type)
{
    // The type is captured by value, because the configuration runs after this function has
    // returned, when PageRoundTrip builds its device.
    return [type](devsim::DeviceConfig& c) {
        c.profile.deviceCode = 0x00040100;
        c.profile.pokes[0xDE] = uint8_t(type);
        poke16(c, 0xA4, 0xFFFF);
        poke16(c, 0xE2, 0xFFFF);
    };
}

// The same recorder as recorderOfType gives the simulator: the version equals its deviceCode and
// the type its byte 0xDE. The two must be changed together, or the tests would take bitrates from
// other lists than the page shows.
StreamDeviceFacts factsOfType(int type)
{
    StreamDeviceFacts d;
    d.code = 0x54510000;
    d.version = 0x00040100;
    d.resolutionType = type;
    return d;
}

// A bitrate code the page offers for the record's resolution position and
// frame rate, picked by `pick`.
quint32 offeredBitrate(const StreamDeviceFacts& d, int position, int count, int fps, int pick, int mode = -1)
{
    using namespace MainStreamChoices;
    // A list comes in one of two forms. If it has codes, the pick is one of them as it stands;
    // otherwise the entry's literal is a number whose position in the bitrate table is the code.
    // The pick wraps around the list's length, so a whole byte can be passed, but the entries must
    // not be empty when there are no codes.
    BitrateInput in;
    in.modePosition = mode;
    in.resolutionPosition = position;
    in.resolutions = count;
    in.frameRate = fps;
    const BitrateList list = bitrates(d, in);
    if (!list.codes.isEmpty())
        return quint32(list.codes[pick % list.codes.size()]);
    const Entry e = list.entries[pick % list.entries.size()];
    return quint32(bitrateTable().indexOf(e.literal.toInt()));
}

// Type 8 records: resolutions WD1, WHD1, WCIF and 720P by channel, a frame
// rate of 1 to 25, a bitrate their lists offer.
void type8Records(ParamType type, RecordBinder::Part part, int item, QByteArray& r)
{
    // Blocks and other parameter types pass through untouched, so a page that reads more than the
    // main stream records can still use this fix.
    if (type != ParamType::MainStream || part != RecordBinder::Part::Item)
        return;
    static const int codes[] = {10, 9, 7, 3};
    const int position = item % 4;
    // Bytes 20 and 21 of the seeded record serve as the source of variation and are left as they
    // are. Byte 20 at 24 gives 25 frames, at 25 gives 1 again, at 255 gives 6.
    const int fps = quint8(r[20]) % 25 + 1;
    r[12] = char(codes[position]);
    r[13] = char(fps);
    // The bitrate comes last because the list it is picked from depends on the resolution position
    // and the frame rate chosen above. It takes four bytes, 8 to 11.
    RecordBytes::write(r, 8, 4, offeredBitrate(factsOfType(8), position, 4, fps, quint8(r[21])));
}

// Sub stream records of the one-resolution recorder: codes 1 to 5, bitrate
// positions of its 11 entries.
void subRecords(ParamType, RecordBinder::Part part, int, QByteArray& r)
{
    if (part != RecordBinder::Part::Item)
        return;
    // The ranges match what the page lists for this recorder, 5 frame rates and 11 bitrates, so
    // each seeded value has an entry to be shown by. A byte of 9 gives code 5, a byte of 10 gives
    // code 1.
    r[14] = char(quint8(r[20]) % 5 + 1);
    RecordBytes::write(r, 8, 4, quint8(r[21]) % 11);
}

// Stands where a page's dialog body is and counts the SaveEnableEvents the
// page sends it.
class BodyStandIn : public QWidget
{
public:
    int saveEnables = 0;

protected:
    void customEvent(QEvent* event) override
    {
        if (event->type() == DialogEdits::SaveEnableEvent)
            ++saveEnables;
    }
};

// Posted events go out first, since a request may start only from one of them; without that,
// waiting() could be false before anything has begun. The result is false when the dialog is still
// waiting after the time limit, so callers verify it.
bool settled(RemoteSetWidget* body)
{
    QCoreApplication::sendPostedEvents();
    return QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs);
}

} // namespace

// Most tests go through start(), which builds a simulator and dialog in m_trip; they then edit
// controls, save, and compare the writes the simulator received with the seeded records.
// editsMarkTheOlderPagesIndex and subHybridListsAnalogChannels need no device and build their
// pages directly from a login reply.
class TestStreamPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void mainEachControlWritesItsOwnBytes_data();
    void mainEachControlWritesItsOwnBytes();
    void mainOneResolutionRecorder();
    void olderRecordersSaveBothPages_data();
    void olderRecordersSaveBothPages();
    void mainOverBudgetSendsTheDeviceValuesBack_data();
    void mainOverBudgetSendsTheDeviceValuesBack();
    void mainCopyKeepsChannelWordAndAudio_data();
    void mainCopyKeepsChannelWordAndAudio();
    void mainModeChangeRestoresEveryChannel();
    void mainRefusedQueryQueriesAgain();

    void subEachControlWritesItsOwnBytes_data();
    void subEachControlWritesItsOwnBytes();
    void subFastChannelLowersTheOthers();
    void subBudgetSendsNothing();
    void subCopyAboveTheMaximumReloads();
    void subHybridListsAnalogChannels();

    void editsMarkTheOlderPagesIndex_data();
    void editsMarkTheOlderPagesIndex();
    void tabsHoldTheThreePages();
    void mobileCopyLeavingTwoFastChannelsReloads();
    void demoRecorderShowsFullLists();

private:
    // Starts the device and shows the page at `index` with records seeded from kSeed and adjusted
    // by `fix`. A negative index starts the dialog alone and returns null, the same value as a
    // failure, so those tests check m_trip->dialog() instead.
    template <class Page>
    Page* start(int index, const Configure& configure, Fix fix, const QString& preset = QStringLiteral("dvr"));
    RemoteSetWidget* body() const { return m_trip->body(); }
    // The given item of the newest write of a type, and its block if asked for. Without such a
    // write, or with an item out of range, the result is empty; `block` is left untouched when
    // there is no write.
    QByteArray lastWrite(uint16_t type, int item, QByteArray* block = nullptr) const;
    // Counts from the start of the trip, so tests take the count before a click and compare with
    // it afterwards.
    size_t writesOf(uint16_t type) const;

    // Members are destroyed in reverse order, so the environment outlives the trip that runs in
    // it. Keep it declared first.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestStreamPages::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    for (const char* name : kFirstPages)
        RemotePageRegistry::add(QString::fromLatin1(name), [](const RemotePageContext& c) { return new FakePage(c.body); });
    StreamPages::install();
}

void TestStreamPages::cleanupTestCase()
{
    for (const char* name : kFirstPages)
        RemotePageRegistry::remove(QString::fromLatin1(name));
    m_environment.reset();
}

void TestStreamPages::cleanup()
{
    // Qt Test calls this after each test and each data row, also when a check has failed and
    // returned early, so no row sees the dialog or the device of the one before.
    m_trip.reset();
}

template <class Page>
Page* TestStreamPages::start(int index, const Configure& configure, Fix fix, const QString& preset)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, configure);
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // Here the device and dialog are running but no page has been asked for and no record seeded:
    // the simulator's own records stay, and the test clicks its way to the pages.
    if (index < 0)
        return nullptr;
    auto* page = m_trip->show<Page>(index, kSeed, &why, std::move(fix));
    if (!page)
        qWarning() << why;
    return page;
}

QByteArray TestStreamPages::lastWrite(uint16_t type, int item, QByteArray* block) const
{
    // Held in a local so that rbegin() and rend() belong to the same container. The walk runs
    // backwards to meet the newest write first.
    const auto writes = m_trip->sim().params().writes();
    for (auto w = writes.rbegin(); w != writes.rend(); ++w) {
        if (w->paramType != type)
            continue;
        if (block)
            *block = pagetest::toBytes(w->block);
        return item >= 0 && item < int(w->items.size()) ? pagetest::toBytes(w->items[size_t(item)]) : QByteArray();
    }
    return {};
}

size_t TestStreamPages::writesOf(uint16_t type) const
{
    size_t n = 0;
    for (const auto& w : m_trip->sim().params().writes())
        n += w.paramType == type ? 1 : 0;
    return n;
}

// ---- the main stream page --------------------------------------------------------

using Main = pagetest::PageEdits<MainStreamPage>;
using MainEdit = Main::Edit;
// QFETCH and addColumn need these types known to Qt's meta-type system, and the declarations must
// stand before the first function that uses them. The aliases give the macro a plain name to work
// with.
Q_DECLARE_METATYPE(MainEdit)
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Fix)

void TestStreamPages::mainEachControlWritesItsOwnBytes_data()
{
    using namespace pagetest;
    QTest::addColumn<MainEdit>("edit");
    QTest::newRow("audio") << Main::other(&MainStreamPage::audio);
    QTest::newRow("level") << Main::next(&MainStreamPage::level);
    QTest::newRow("AMR") << Main::other(&MainStreamPage::amr);
    QTest::newRow("bitrate") << Main::next(&MainStreamPage::bitrate);
    QTest::newRow("frame rate, and the bitrate list it rebuilds") << MainEdit([](MainStreamPage* p) -> QVector<const QWidget*> {
        // Index 0 goes to 1 and any other to 0, so the choice always differs from the one shown.
        // The bitrate is returned too, because the new frame rate may leave its bytes changed.
        choose(p->frameRate, p->frameRate->currentIndex() == 0 ? 1 : 0);
        return {p->frameRate, p->bitrate};
    });
    QTest::newRow("resolution, and the lists it rebuilds") << MainEdit([](MainStreamPage* p) -> QVector<const QWidget*> {
        // A real change, because type8Records puts the first channel at position 0; the test
        // checks that before it runs the edit.
        choose(p->resolution, 1);
        return {p->resolution, p->frameRate, p->bitrate};
    });
    QTest::newRow("another channel's level") << Main::onChannel(2, Main::next(&MainStreamPage::level));
}

void TestStreamPages::mainEachControlWritesItsOwnBytes()
{
    QFETCH(MainEdit, edit);
    auto* page = start<MainStreamPage>(kMain, recorderOfType(8), type8Records);
    QVERIFY(page);
    QCOMPARE(page->resolution->count(), 4);
    QCOMPARE(page->resolution->currentIndex(), 0);
    // The seeded bitrate must be one the list offers. If nothing were selected, a save could
    // change the bitrate in rows that do not name it as changed.
    QVERIFY(page->bitrate->currentIndex() >= 0);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // The result is empty when only the bytes of the returned controls differ from the seeded
    // records. Comparing with an empty string, rather than testing for one, makes a failure print
    // the differences.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestStreamPages::mainOneResolutionRecorder()
{
    // One resolution, one frame rate; a save stores 25 frames whatever the
    // record held; Default shows the factory records as an edit.
    auto* page = start<MainStreamPage>(kMain, {}, [](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        r[12] = 2;
        // Only the first channel starts off 25 frames, so its write shows the store changing 12 to
        // 25 while the second channel's can be compared with its seed byte for byte.
        r[13] = char(item == 0 ? 12 : 25);
        // Codes 8 to 13, six in all, as many as the bitrate list is checked to hold below.
        RecordBytes::write(r, 8, 4, 8 + quint8(r[21]) % 6);
    });
    QVERIFY(page);
    QCOMPARE(page->resolution->count(), 1);
    QCOMPARE(page->resolution->itemText(0), QStringLiteral("t274"));
    QCOMPARE(page->frameRate->count(), 1);
    QCOMPARE(page->frameRate->itemText(0), QStringLiteral("25"));
    QCOMPARE(page->bitrate->count(), 6);
    QVERIFY(page->mode->isHidden());
    pagetest::choose(page->audio, 1 - page->audio->currentIndex());
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QByteArray block;
    const QByteArray first = lastWrite(507, 0, &block);
    QCOMPARE(int(quint8(first[13])), 25);
    QCOMPARE(block, m_trip->seededBlock(ParamType::MainStream));
    QCOMPARE(lastWrite(507, 1), m_trip->seededItem(ParamType::MainStream, 1));
    // One channel was edited, yet the write carries the records of all four.
    QCOMPARE(int(m_trip->sim().params().writes().back().items.size()), 4);
    // The request log names the write's mode.
    const auto logged = m_trip->sim().log().find(devsim::RequestLog::ofType(216, 507));
    QVERIFY(!logged.empty());
    QCOMPARE(logged.back()["fields"]["mode"].asInt(), int(quint8(block[4])));

    // The save's end is shown before Default starts.
    QTRY_COMPARE(body()->statusLabel()->text(), QStringLiteral("t613 t649"));
    body()->defaultParameter();
    QVERIFY(settled(body()));
    QCOMPARE(page->bitrate->currentText(), QStringLiteral("512"));
    QCOMPARE(page->audio->currentIndex(), 0);
    // An edit reaches the Save button by way of events, so the queue is run before the button is
    // looked at.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(body()->saveButton()->isEnabled());
}

void TestStreamPages::olderRecordersSaveBothPages_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("resolutions");
    QTest::addColumn<int>("subRates");
    QTest::newRow("dvr, the one-resolution recorder") << "dvr" << 1 << 5;
    QTest::newRow("class1") << "class1" << 3 << 25;
    QTest::newRow("class6") << "class6" << 3 << 25;
}

void TestStreamPages::olderRecordersSaveBothPages()
{
    // The simulator's older recorders with their own records: the main and
    // the sub stream page each take an edit and write their type.
    QFETCH(QString, preset);
    QFETCH(int, resolutions);
    QFETCH(int, subRates);
    start<MainStreamPage>(-1, {}, {}, preset);
    QVERIFY(m_trip->dialog());
    // Takes an edit, saves, and is true only if exactly one more write of the type arrived. The
    // flip 1 - index needs a box of two entries. The count is taken between the edit and the
    // click, so it covers the save alone.
    auto edited = [this](QComboBox* box, uint16_t type) {
        pagetest::choose(box, 1 - box->currentIndex());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents();
        const size_t before = writesOf(type);
        body()->saveButton()->click();
        return settled(body()) && writesOf(type) == before + 1;
    };
    body()->pageButton(kMain)->click();
    QVERIFY(settled(body()));
    auto* main = qobject_cast<MainStreamPage*>(body()->page(kMain));
    QVERIFY(main && main->isEnabled());
    QCOMPARE(main->resolution->count(), resolutions);
    // The simulator's own records of these recorders select the last entry, the third of 3 or the
    // only one of 1.
    QCOMPARE(main->resolution->currentIndex(), resolutions - 1);
    QVERIFY(edited(main->audio, 507));
    body()->pageButton(kSub)->click();
    QVERIFY(settled(body()));
    auto* sub = qobject_cast<SubStreamPage*>(body()->page(kSub));
    QVERIFY(sub && sub->isEnabled());
    QCOMPARE(sub->frameRate->count(), subRates);
    QVERIFY(edited(sub->switchBox, 526));
}

void TestStreamPages::mainOverBudgetSendsTheDeviceValuesBack_data()
{
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<Fix>("fix");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("all");
    // A budget of 100 against 4 x 25 (960*576) + 20 (CIF).
    const Configure type8 = [](devsim::DeviceConfig& c) {
        // This comes first: it sets the same budget to 65535, and the poke after it puts 100 in
        // its place.
        recorderOfType(8)(c);
        poke16(c, 0xA4, 100);
    };
    const Fix type8Fix = [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        // Resolution and frame rate are then set over what type8Records chose, to make the sum
        // exact: 4 x 25 for the first channel, 20 for the second and 0 frames for the other two,
        // 120 in all.
        type8Records(t, part, item, r);
        if (part == RecordBinder::Part::Item) {
            r[12] = char(item == 0 ? 10 : 7);
            r[13] = char(item == 0 ? 25 : item == 1 ? 20 : 0);
        }
    };
    // The recorder of one resolution stores 25 frames on every store (the
    // shown channel's 12 count as 25): the records sent back are the
    // device's, 12 and 30 frames, not that. A budget of 60 against 25 + 3 x
    // 30.
    const Configure oneResolution = [](devsim::DeviceConfig& c) { poke16(c, 0xA4, 60); };
    const Fix oneResolutionFix = [](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        r[12] = 2;
        r[13] = char(item == 0 ? 12 : 30);
        RecordBytes::write(r, 8, 4, 8 + quint8(r[21]) % 6);
    };
    // The message names the budget after t283 and what is left of it after t284: 100 - 120 = -20.
    // For the one-resolution recorder it is 60 - (25 + 90) = -55.
    QTest::newRow("Save") << type8 << type8Fix << "tell t283100\nt284-20 | t1631" << false;
    QTest::newRow("Save, one resolution") << oneResolution << oneResolutionFix << "tell t28360\nt284-55 | t1631"
                                          << false;
    QTest::newRow("Save All, one resolution") << oneResolution << oneResolutionFix
                                              << "tell t28360\nt284-55 | t1631" << true;
}

void TestStreamPages::mainOverBudgetSendsTheDeviceValuesBack()
{
    // Over the budget: the message, the records read again, and the write
    // sends them as the device holds them now, the operator's edit gone;
    // the status line says it was not saved, after Save All too.
    QFETCH(Configure, configure);
    QFETCH(Fix, fix);
    QFETCH(QString, message);
    QFETCH(bool, all);
    auto* page = start<MainStreamPage>(kMain, configure, fix);
    QVERIFY(page);
    // The device changed a level since the page read its records.
    devsim::ParamSeed held = m_trip->sim().params().current(507);
    // Changes the last channel's level on the device only, so the write can tell records read
    // again from those the page already had. The modulo keeps the level within 0 to 6: 6 becomes
    // 0.
    held.items[3][17] = uint8_t((held.items[3][17] + 1) % 7);
    m_trip->sim().params().set(held);
    auto& log = m_trip->sim().log();
    const size_t queries = log.count(devsim::RequestLog::ofType(211, 507));
    const int audio = page->audio->currentIndex();
    const size_t before = writesOf(507);
    pagetest::choose(page->audio, 1 - audio);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    // Has to exist before the click, because the message comes up while the save runs and needs
    // its answer then.
    AnsweredPages answered(body());
    (all ? body()->saveAllButton() : body()->saveButton())->click();
    QVERIFY(settled(body()));
    QCOMPARE(answered.answers.asked(), QStringList{message});
    QCOMPARE(log.count(devsim::RequestLog::ofType(211, 507)), queries + 1);
    // Unlike the sub stream page, which sends nothing over its budget, this page still writes
    // once, with the records it has just read again.
    QCOMPARE(writesOf(507), before + 1);
    QByteArray block;
    lastWrite(507, 0, &block);
    QCOMPARE(block, pagetest::toBytes(held.block));
    for (int n = 0; n < 4; ++n)
        QCOMPARE(lastWrite(507, n).toHex(' '), pagetest::toBytes(held.items[size_t(n)]).toHex(' '));
    QCOMPARE(page->audio->currentIndex(), audio);
    // The status text may come after the waiting has ended, hence the retry. After Save All the
    // reason follows the page's name in the summary line.
    QTRY_COMPARE_WITH_TIMEOUT(body()->statusLabel()->text(),
                              all ? QStringLiteral("t614 t650 %1: t4975").arg(page->pageName()) : QStringLiteral("t4975"),
                              kAnswerMs);
    QVERIFY(!body()->saveButton()->isEnabled());
    QVERIFY(!body()->saveAllButton()->isEnabled());
}

void TestStreamPages::mainCopyKeepsChannelWordAndAudio_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QVector<int>>("targets");
    QTest::addColumn<bool>("audioKept");
    // Two channels of the device have audio.
    QTest::newRow("from channel 3, without audio: the targets keep theirs") << 2 << QVector<int>{0, 1, 3} << true;
    QTest::newRow("from channel 1: its audio goes along") << 0 << QVector<int>{2, 3} << false;
}

void TestStreamPages::mainCopyKeepsChannelWordAndAudio()
{
    QFETCH(int, from);
    QFETCH(QVector<int>, targets);
    QFETCH(bool, audioKept);
    auto* page = start<MainStreamPage>(kMain, recorderOfType(8), type8Records);
    QVERIFY(page);
    // The source is the channel shown when the copy dialog opens, so it is chosen first; its own
    // box is then disabled.
    page->channels->setCurrentIndex(from);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    QVERIFY(!copy->channelBoxes[from]->isEnabled());
    for (int t : targets)
        copy->channelBoxes[t]->setChecked(true);
    copy->okButton->click();
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray source = m_trip->seededItem(ParamType::MainStream, from);
    // The expected record of a target is the source's with bytes 4 to 7 kept from the target, and
    // byte 14 kept as well when the source has no audio. The source itself and the channels left
    // out must be written as they were seeded.
    for (int n = 0; n < 4; ++n) {
        const QByteArray own = m_trip->seededItem(ParamType::MainStream, n);
        QByteArray expected = own;
        if (targets.contains(n)) {
            expected = source;
            expected.replace(4, 4, own.mid(4, 4));
            if (audioKept)
                expected[14] = own[14];
        }
        QCOMPARE(lastWrite(507, n).toHex(' '), expected.toHex(' '));
    }
}

void TestStreamPages::mainModeChangeRestoresEveryChannel()
{
    // Type 1: D1 mode (0) and 960H (1). Choosing 960H and saving writes the
    // mode in the header and takes every channel through the 960H lists:
    // each keeps its resolution and 960H codes and its frame rate, and
    // takes a bitrate the 960H list offers.
    auto* page = start<MainStreamPage>(kMain, recorderOfType(1), [](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part == RecordBinder::Part::Block) {
            r[4] = 0;
            return;
        }
        // Byte 15 holds the 960H code beside the D1 position in byte 12. The channels get
        // positions 0, 1, 2, 0 and codes 10, 9, 7, 10, so the two agree and the mode change should
        // not move any channel to another resolution.
        static const int wide[] = {10, 9, 7, 10};
        const int position = item % 3;
        const int fps = quint8(r[20]) % 25 + 1;
        r[12] = char(position);
        r[13] = char(fps);
        r[15] = char(wide[item]);
        RecordBytes::write(r, 8, 4, offeredBitrate(factsOfType(1), position, 3, fps, quint8(r[21]), 0));
    });
    QVERIFY(page);
    QVERIFY(!page->mode->isHidden());
    QCOMPARE(page->mode->currentData().toInt(), 0);
    pagetest::choose(page->mode, 1);
    // The list is already rebuilt for the chosen mode here, before anything is saved.
    QCOMPARE(page->resolution->itemText(0), QStringLiteral("t278"));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QByteArray block;
    lastWrite(507, 0, &block);
    QCOMPARE(int(block[4]), 1);
    for (int n = 0; n < 4; ++n) {
        const QByteArray seeded = m_trip->seededItem(ParamType::MainStream, n);
        const QByteArray written = lastWrite(507, n);
        // Bytes 8 to 11, the bitrate, are the only ones left out of the comparison. Bytes 12, 13
        // and 15 must therefore come back as seeded in every channel, not just in the one shown.
        QCOMPARE(pagetest::differences(seeded, written, {{8, 4}}), QString());
        // The 960H list's resolution is the 960H code's; its bitrate list
        // is the table's row of the frame rate.
        const int position = written[15] == 10 ? 0 : written[15] == 9 ? 1 : 2;
        const quint32 code = RecordBytes::u32(written, 8);
        MainStreamChoices::BitrateInput in;
        in.modePosition = 1;
        in.resolutionPosition = position;
        in.resolutions = 3;
        in.frameRate = quint8(written[13]);
        const auto list = MainStreamChoices::bitrates(factsOfType(1), in);
        // Compared by the bitrate the code stands for, as text, because the list's entries are
        // keyed by text and not by code. A code outside the table would give a default value that
        // the list need not contain.
        QVERIFY2(MainStreamChoices::keys(list.entries)
                     .contains(QString::number(MainStreamChoices::bitrateTable().value(int(code)))),
                 qPrintable(QStringLiteral("channel %1: code %2").arg(n).arg(code)));
    }
}

void TestStreamPages::mainRefusedQueryQueriesAgain()
{
    start<MainStreamPage>(-1, {}, {});
    QVERIFY(m_trip->dialog());
    devsim::ParamAnswer refusal;
    refusal.ack = 1;
    // A script of one answer: the first query is refused, and the one made when the page is shown
    // again gets the device's usual answer.
    m_trip->sim().params().script(507, {refusal});
    body()->pageButton(kMain)->click();
    QVERIFY(settled(body()));
    // The same page object stays in the dialog through the refusal and the second query, so this
    // pointer is used again below. Until a query succeeds the page is disabled and its index still
    // needs one.
    ParamDlg* page = body()->page(kMain);
    QVERIFY(qobject_cast<MainStreamPage*>(page));
    QVERIFY(!page->isEnabled());
    QVERIFY(body()->needsQuery(kMain));
    // Shown again: queried again, and the device answers now.
    body()->pageButton(kSub)->click();
    QVERIFY(settled(body()));
    body()->pageButton(kMain)->click();
    QVERIFY(settled(body()));
    QVERIFY(page->isEnabled());
    QVERIFY(!body()->needsQuery(kMain));
}

// ---- the sub stream page --------------------------------------------------------------

using Sub = pagetest::PageEdits<SubStreamPage>;
using SubEdit = Sub::Edit;
Q_DECLARE_METATYPE(SubEdit)

void TestStreamPages::subEachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<SubEdit>("edit");
    QTest::newRow("switch") << Sub::other(&SubStreamPage::switchBox);
    QTest::newRow("frame rate") << Sub::next(&SubStreamPage::frameRate);
    QTest::newRow("bitrate") << Sub::next(&SubStreamPage::bitrate);
    QTest::newRow("audio") << Sub::other(&SubStreamPage::audio);
    QTest::newRow("another channel's switch") << Sub::onChannel(3, Sub::other(&SubStreamPage::switchBox));
}

void TestStreamPages::subEachControlWritesItsOwnBytes()
{
    QFETCH(SubEdit, edit);
    auto* page = start<SubStreamPage>(kSub, {}, subRecords);
    QVERIFY(page);
    QCOMPARE(page->frameRate->count(), 5);
    QCOMPARE(page->bitrate->count(), 11);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestStreamPages::subFastChannelLowersTheOthers()
{
    // PAL, frame-rate mode 0: channel 2 at 8 lowers 10 to 5 on channels 1
    // and 3; channel 4 at 5 keeps it.
    auto* page = start<SubStreamPage>(kSub, recorderOfType(0), [](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        // Channels 1 and 3 are above 5 frames, which is allowed until channel 2 is raised above 5
        // as well. Channel 4 sits exactly on 5 and shows that the limit itself is not lowered.
        static const int codes[] = {10, 3, 10, 5};
        r[14] = char(codes[item]);
        RecordBytes::write(r, 8, 4, quint8(r[21]) % 11);
    });
    QVERIFY(page);
    QCOMPARE(page->frameRate->count(), 25);
    page->channels->setCurrentIndex(1);
    // The list starts at 1 frame, so index 7 is 8 frames.
    pagetest::choose(page->frameRate, 7);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(int(lastWrite(526, 0)[14]), 5);
    QCOMPARE(int(lastWrite(526, 1)[14]), 8);
    QCOMPARE(int(lastWrite(526, 2)[14]), 5);
    QCOMPARE(int(lastWrite(526, 3)[14]), 5);
    // Lowering another channel touches its frame rate byte alone; the bitrate and the rest of the
    // record stay.
    QCOMPARE(pagetest::differences(m_trip->seededItem(ParamType::SubStream, 0), lastWrite(526, 0), {{14, 1}}), QString());
}

void TestStreamPages::subBudgetSendsNothing()
{
    // Eight channels at 12 frames: 96 above the budget of 80. Save says so,
    // sends nothing and keeps the edit.
    const Configure eight = [](devsim::DeviceConfig& c) {
        recorderOfType(0)(c);
        // More channels are needed to pass the limit: 8 x 12 = 96, and 80 - 96 gives the -16 in
        // the message. The budgets of 65535 set by recorderOfType do not raise this 80.
        c.profile.channels = 8;
        c.profile.analogChannels = 8;
    };
    auto* page = start<SubStreamPage>(kSub, eight, [](ParamType, RecordBinder::Part part, int, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        r[14] = 12;
        RecordBytes::write(r, 8, 4, 1);
    });
    QVERIFY(page);
    const int edited = 1 - page->switchBox->currentIndex();
    pagetest::choose(page->switchBox, edited);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    const size_t before = writesOf(526);
    AnsweredPages answered(body());
    body()->saveButton()->click();
    QVERIFY(settled(body()));
    QCOMPARE(answered.answers.asked(), QStringList{QStringLiteral("tell t28380\nt284-16 | t1631")});
    QCOMPARE(writesOf(526), before);
    QCOMPARE(page->switchBox->currentIndex(), edited);
}

void TestStreamPages::subCopyAboveTheMaximumReloads()
{
    // The one-resolution recorder allows 5 frames; channel 3 holds 10. A
    // copy leaves it above: the message, and the records read again.
    auto* page = start<SubStreamPage>(kSub, {}, [](ParamType t, RecordBinder::Part part, int item, QByteArray& r) {
        subRecords(t, part, item, r);
        if (part == RecordBinder::Part::Item && item == 2)
            r[14] = 10;
    });
    QVERIFY(page);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    // Channel 1 is copied to channel 2, both within the limit. Channel 3 takes no part, yet its 10
    // frames bring up the message, so the check after a copy covers all records.
    copy->channelBoxes[1]->setChecked(true);
    AnsweredPages answered(body());
    copy->okButton->click();
    QVERIFY(settled(body()));
    QCOMPARE(answered.answers.asked(), QStringList{QStringLiteral("tell t712 | t713")});
    const ParamRecords& records = page->recordSets().front();
    QCOMPARE(records.count(), 4);
    // Every record is the device's again: the copy to channel 2 is gone, and channel 3 still holds
    // its 10 frames.
    for (int n = 0; n < 4; ++n)
        QCOMPARE(*records.item(n), m_trip->seededItem(ParamType::SubStream, n));
}

void TestStreamPages::subHybridListsAnalogChannels()
{
    // A page without a dialog or device. The channel count is 8, but the box must list 4, so the
    // reply's bytes decide and not setChannelCount. The page is given a pointer to `info`, which
    // is declared first and so outlives it.
    tqtest::LoginRspBuilder b = deviceReply(0x54510000, 0x00040100, 8);
    b.byteAt(0xF4, 0x01);
    b.byteAt(0xF5, 4);
    _SERVER_INFO_ info;
    info.rsp = replyOf(b);
    SubStreamPage page(nullptr);
    page.setChannelCount(8);
    page.SetServerInfo(&info);
    page.OnInitDlg();
    QCOMPARE(page.channels->count(), 4);
    QCOMPARE(page.channels->itemText(3), QStringLiteral("t14874"));
}

// ---- the stream tabs page and the mobile stream page -------------------------------------------

void TestStreamPages::editsMarkTheOlderPagesIndex_data()
{
    QTest::addColumn<bool>("mobile");
    QTest::addColumn<quint32>("high");
    QTest::addColumn<bool>("markedBefore");
    QTest::addColumn<bool>("marked");
    // On a network recorder (class 3) the indices are its newer pages': an
    // edit offers Save but leaves the index's mark at 0, even one set before.
    QTest::newRow("main, class 0") << false << 0x54510000u << false << true;
    QTest::newRow("main, class 1") << false << 0x54510100u << false << true;
    QTest::newRow("main, network recorder") << false << 0x54510300u << false << false;
    QTest::newRow("main, network recorder, marked before") << false << 0x54510300u << true << false;
    QTest::newRow("mobile, class 0") << true << 0x54510000u << false << true;
    QTest::newRow("mobile, camera") << true << 0x54510400u << false << true;
    QTest::newRow("mobile, network recorder") << true << 0x54510300u << false << false;
    QTest::newRow("mobile, network recorder, marked before") << true << 0x54510300u << true << false;
}

void TestStreamPages::editsMarkTheOlderPagesIndex()
{
    QFETCH(bool, mobile);
    QFETCH(quint32, high);
    QFETCH(bool, markedBefore);
    QFETCH(bool, marked);
    _SERVER_INFO_ info;
    info.rsp = replyOf(deviceReply(high, 0x00040100, 4));
    BodyStandIn body;
    ParamDlg* page = mobile ? static_cast<ParamDlg*>(new MobileStreamPage(&body)) : new MainStreamPage(&body);
    const int index = mobile ? 9 : kMain;
    DialogEdits edits(&body);
    page->setEdits(&edits);
    page->setPageIndex(index);
    page->setChannelCount(4);
    page->SetServerInfo(&info);
    page->OnInitDlg();
    // Set after OnInitDlg, so the mark is exactly what the row asks for when the edit event
    // arrives.
    edits.setEdited(index, markedBefore);
    // The event queue takes ownership of the event and deletes it, so it must come from new.
    QCoreApplication::postEvent(page, new QEvent(DialogEdits::PageEditedEvent));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(edits.edited(index), marked);
    // Save is offered exactly once in every row, also where the index ends up unmarked.
    QCOMPARE(body.saveEnables, 1);
}

void TestStreamPages::tabsHoldTheThreePages()
{
    start<MainStreamPage>(-1, {}, {});
    QVERIFY(m_trip->dialog());
    auto& log = m_trip->sim().log();
    // Counting from here leaves out the requests made while the dialog started.
    const size_t logStart = log.size();
    // The catalogue places no button for the tabs page; it is there to click.
    body()->pageButton(kTabs)->click();
    QVERIFY(settled(body()));
    auto* tabs = qobject_cast<VideoStreamSet*>(body()->page(kTabs));
    QVERIFY(tabs);
    auto* main = qobject_cast<MainStreamPage*>(body()->page(kMain));
    auto* sub = qobject_cast<SubStreamPage*>(body()->page(kSub));
    auto* mobile = qobject_cast<MobileStreamPage*>(body()->page(9));
    QVERIFY(main && sub && mobile);
    for (int index : {kMain, kSub, 9})
        QCOMPARE(body()->holderOf(index), tabs);
    // The main stream page comes up first, without a click on its own button.
    QCOMPARE(tabs->stack->currentWidget(), main);
    QCOMPARE(tabs->infoLabel->text(), QStringLiteral("t253"));
    QCOMPARE(tabs->subButton->text(), QStringLiteral("SubStream"));
    QVERIFY(main->isEnabled());

    tabs->subButton->click();
    QVERIFY(settled(body()));
    QCOMPARE(tabs->infoLabel->text(), QStringLiteral("t703"));
    QCOMPARE(tabs->stack->currentWidget(), sub);
    // The current index is the held page's and not the tabs page's, which is why Save below writes
    // the sub stream records.
    QCOMPARE(body()->currentIndex(), kSub);
    QCOMPARE(log.count(devsim::RequestLog::ofType(211, 526), logStart), size_t(1));
    // An edit on a held page offers Save, which writes that page's records.
    pagetest::choose(sub->switchBox, 1 - sub->switchBox->currentIndex());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    QVERIFY(body()->saveButton()->isEnabled());
    const size_t subWrites = writesOf(526);
    body()->saveButton()->click();
    QVERIFY(settled(body()));
    QCOMPARE(writesOf(526), subWrites + 1);
    // The save did not make the page query its records again.
    QCOMPARE(log.count(devsim::RequestLog::ofType(211, 526), logStart), size_t(1));
    // Shown again: not queried again.
    tabs->mainButton->click();
    QVERIFY(settled(body()));
    tabs->subButton->click();
    QVERIFY(settled(body()));
    QCOMPARE(log.count(devsim::RequestLog::ofType(211, 526), logStart), size_t(1));

    tabs->mobileButton->click();
    QVERIFY(settled(body()));
    QCOMPARE(tabs->infoLabel->text(), QStringLiteral("t315"));
    QCOMPARE(tabs->stack->currentWidget(), mobile);
    QCOMPARE(log.count(devsim::RequestLog::ofType(211, 545), logStart), size_t(1));
    QCOMPARE(mobile->frameRate->currentText(), QStringLiteral("3"));
    // Index 4 is 5 frames, the value checked in byte 14 of the write.
    pagetest::choose(mobile->frameRate, 4);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    body()->saveButton()->click();
    QVERIFY(settled(body()));
    QCOMPARE(int(lastWrite(545, 0)[14]), 5);
    QCOMPARE(lastWrite(545, 1), pagetest::toBytes(m_trip->sim().params().current(545).items[1]));

    // The dialog goes with the pages the tabs page made.
    m_trip->closeDialog();
}

void TestStreamPages::mobileCopyLeavingTwoFastChannelsReloads()
{
    start<MainStreamPage>(-1, recorderOfType(0), {});
    QVERIFY(m_trip->dialog());
    devsim::ParamSeed mobileSeed = m_trip->sim().params().current(545);
    // The device's record is changed before the mobile page is first shown, so its first query
    // already brings 10 frames for channel 1.
    mobileSeed.items[0][14] = 10;
    m_trip->sim().params().set(mobileSeed);
    body()->pageButton(kTabs)->click();
    QVERIFY(settled(body()));
    auto* tabs = qobject_cast<VideoStreamSet*>(body()->page(kTabs));
    QVERIFY(tabs);
    tabs->mobileButton->click();
    QVERIFY(settled(body()));
    auto* mobile = qobject_cast<MobileStreamPage*>(body()->page(9));
    QVERIFY(mobile);
    QCOMPARE(mobile->frameRate->currentText(), QStringLiteral("10"));
    mobile->copyButton->click();
    CopyWidget* copy = mobile->copyDialog().widget();
    QVERIFY(copy);
    // The copy would give channel 2 the 10 frames of channel 1, two fast channels where one is
    // allowed. The records read again put channel 2 back to 3, while channel 1 keeps its 10.
    copy->channelBoxes[1]->setChecked(true);
    AnsweredPages answered(body());
    copy->okButton->click();
    QVERIFY(settled(body()));
    QCOMPARE(answered.answers.asked(), QStringList{QStringLiteral("tell t322 | t323")});
    const ParamRecords& records = mobile->recordSets().front();
    QCOMPARE(int(quint8((*records.item(1))[14])), 3);
    QCOMPARE(int(quint8((*records.item(0))[14])), 10);
}

void TestStreamPages::demoRecorderShowsFullLists()
{
    // The demo recorder of scripts/run: its main and sub stream pages with
    // their lists full and the records varied.
    devsim::SimFile file;
    std::string error;
    QVERIFY2(devsim::ConfigLoader::loadFile(DEVSIM_DEMO_CONF, file, &error), error.c_str());
    const devsim::DeviceConfig demo = file.devices.front();
    // Only the profile and the parameters are taken over; everything else in the configuration
    // stays as PageRoundTrip set it up. The copy of the demo device is captured by value.
    start<MainStreamPage>(-1, [demo](devsim::DeviceConfig& c) {
        c.profile = demo.profile;
        c.params = demo.params;
    }, {});
    QVERIFY(m_trip->dialog());
    body()->pageButton(kMain)->click();
    QVERIFY(settled(body()));
    auto* main = qobject_cast<MainStreamPage*>(body()->page(kMain));
    QVERIFY(main && main->isEnabled());
    QCOMPARE(main->resolution->count(), 4);
    QCOMPARE(main->frameRate->currentText(), QStringLiteral("25"));
    QCOMPARE(main->bitrate->currentText(), QStringLiteral("1280"));
    QCOMPARE(main->bitrate->count(), 7);
    // Changing the channel must move all three lists to the fourth record: last resolution, 15
    // frames and a bitrate shown as a text instead of a number.
    main->channels->setCurrentIndex(3);
    QCOMPARE(main->resolution->currentIndex(), 3);
    QCOMPARE(main->frameRate->currentText(), QStringLiteral("15"));
    QCOMPARE(main->bitrate->currentText(), QStringLiteral("t267"));
    body()->pageButton(kSub)->click();
    QVERIFY(settled(body()));
    auto* sub = qobject_cast<SubStreamPage*>(body()->page(kSub));
    QVERIFY(sub && sub->isEnabled());
    QCOMPARE(sub->frameRate->count(), 25);
    QCOMPARE(sub->frameRate->currentText(), QStringLiteral("10"));
}

// QTEST_MAIN supplies main() and the application object the widgets need. The moc file is included
// after it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestStreamPages)
#include "tst_stream_pages.moc"
