// The live display page of NVR-class devices: its grid conversions and name
// cut as tables, and against simulated recorders and cameras through the
// real adapter (the preview through a fake) each control's own bytes, label
// drags, the clock switch of hybrid recorders, the copy, the preview's
// channel and stream, and the dialog's paths.
#include "FakePreviewAdapter.h"

#include <DisplayPages.h>
#include <NewNVRLivePage.h>
#include <NewNVRLiveVideoWidget.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <PreviewPageTrip.h>
#include <RemoteSetWidget.h>
#include <Slider.h>

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Base of the random record contents: each test that calls start() adds its own small number to
// it, from 0 to 8, so no two of them work on the same seed and a failing one can be run again with
// the same bytes.
constexpr quint32 kSeed = 5730;
constexpr int kLive = 0;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(NewNVRLivePage*)>;

void click(QCheckBox* box)
{
    pagetest::click(box);
}

// The hybrid preset with four connected IP cameras after its four analog
// channels, all able to edit the live display.
void fourIpCameras(devsim::DeviceConfig& c)
{
    // Eight entries, one per channel, the analog ones included. Later tests take single bits out
    // of 0x0DCF: 0x02 for the sub stream and 0x08 for editing the display. Both are set here.
    c.ipChannels.assign(8, devsim::IpChannelInfo{1, 0, 0x0DCF});
}

// Drags by sending press, move and release straight to the label, so the whole drag is handled
// before this returns. Positions are in the label's own coordinates, as Qt delivers them: a grab
// at (4, 4) moved by (-40, 30) arrives as (-36, 34).
void dragLabel(QLabel* label, QPoint by)
{
    const QPoint grab(4, 4);
    auto send = [label](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, QPointF(at), label->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(label, &e);
    };
    send(QEvent::MouseButtonPress, grab, Qt::LeftButton);
    send(QEvent::MouseMove, grab + by, Qt::LeftButton);
    // Qt leaves the released button out of the pressed set, hence NoButton here while the move
    // before it still reports the left one.
    send(QEvent::MouseButtonRelease, grab + by, Qt::NoButton);
}

} // namespace

// Needed by the _data functions: QTest::addColumn and QFETCH store a column's values by metatype,
// and a std::function has none until it is declared.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestNewNvrLivePage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once per row,
    // so the two names must be changed together.
    void gridConversions_data();
    void gridConversions();
    void nameCut_data();
    void nameCut();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void labelDragWritesItsPlaceOnly_data();
    void labelDragWritesItsPlaceOnly();
    void untouchedSavedTwiceGivesTheRecordsBack_data();
    void untouchedSavedTwiceGivesTheRecordsBack();
    void hybridRowsAndClockSwitch();
    void clockVariantKeepsTheSwitchAt63();
    void thirdChoiceOfTwoKeepsTheTwo();
    void copyLeavesNameAndTransparency();
    void previewFollowsTheChannel();
    void recorderRefusesAChannelWithoutTheAbility();
    void throughTheDialog_data();
    void throughTheDialog();

private:
    NewNVRLivePage* start(const QString& preset, quint32 seed, Configure configure = {});

    // Declared before m_live, so it is destroyed after it: whatever trip is still there goes while
    // the environment stands.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    pagetest::PreviewPageTrip m_live;
};

void TestNewNvrLivePage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DisplayPages::install();
}

// Runs after every test and every table row, also after a failed one and after the conversion
// tables that never make a trip, so end() has to give 0 in those cases too.
void TestNewNvrLivePage::cleanup()
{
    // The page went with its dialog: no stream of it is left.
    QCOMPARE(m_live.end(), 0);
}

// Makes a trip for the preset, seeds the records from the number given, repairs the few fields
// that random bytes would make unusable, and returns the page refreshed from them. QVERIFY cannot
// be used here because it returns from a void function, so callers check the pointer before they
// touch the page.
NewNVRLivePage* TestNewNvrLivePage::start(const QString& preset, quint32 seed, Configure configure)
{
    m_live.make(preset, std::move(configure));
    // Places on the grid and formats the controls can show.
    auto fix = [](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        // The header keeps its random bytes; only channel records have the fields written below.
        if (part != RecordBinder::Part::Item)
            return;
        // The name label's x differs from channel to channel: 100 on channel index 0, 137 on 1,
        // 211 on 3. A place saved into the wrong record therefore shows up as a difference.
        RecordBytes::write(r, 8, 2, quint32(100 + 37 * item));
        RecordBytes::write(r, 10, 2, 96);
        RecordBytes::write(r, 12, 2, 352);
        RecordBytes::write(r, 14, 2, 288);
        // Two formats share byte 58, one in each nibble, the low one being the time format.
        // Channel index 5 gets 0x21: 5 % 3 = 2 in the high nibble and 5 % 2 = 1 in the low one.
        RecordBytes::write(r, 58, 1, quint32(((item % 3) << 4) | (item % 2)));
        // Channel 4 offers no text-1439 choice.
        RecordBytes::write(r, 59, 1, item == 3 ? 2u : quint32(item % 2));
    };
    return m_live.trip->startAndShowRefreshed<NewNVRLivePage>(kLive, seed, fix);
}

// The grid is 704 x 576. For (100, 50) the sums are 100 * 704 / 375 = 187.7 and 50 * 576 / 300 =
// 96, cut to (187, 96). Back again, 187 * 375 / 704 = 99.6 is cut to 99, one pixel short of the
// start.
void TestNewNvrLivePage::gridConversions_data()
{
    QTest::addColumn<QPoint>("view");
    QTest::addColumn<QPoint>("grid");
    QTest::addColumn<QPoint>("back");
    // In a 375 x 300 preview, truncated both ways.
    QTest::newRow("dragged to (100, 50)") << QPoint(100, 50) << QPoint(187, 96) << QPoint(99, 50);
    QTest::newRow("the top left") << QPoint(0, 0) << QPoint(0, 0) << QPoint(0, 0);
    // Truncating both ways moves a place up-left: why untouched places keep
    // the device's values.
    QTest::newRow("the clamped corner (275, 280)") << QPoint(275, 280) << QPoint(516, 537) << QPoint(274, 279);
}

void TestNewNvrLivePage::gridConversions()
{
    QFETCH(QPoint, view);
    QFETCH(QPoint, grid);
    QFETCH(QPoint, back);
    const QSize size(375, 300);
    QCOMPARE(NewNVRLivePage::toGrid(view, size), grid);
    // Converts the table's grid value and not the result of toGrid(), so each direction is checked
    // by itself.
    QCOMPARE(NewNVRLivePage::toView(grid, size), back);
    // The device's far corner shows the name label clamped inside.
    NewNVRLiveVideoWidget w(nullptr);
    w.setFixedSize(size);
    // The grid's far corner maps to (375, 300), just outside the preview. The widget pulls the
    // label back to (275, 280), which leaves 100 x 20 pixels for it.
    w.SetNamePos(NewNVRLivePage::toView(QPoint(704, 576), size));
    QCOMPARE(w.namePos(), QPoint(275, 280));
}

void TestNewNvrLivePage::nameCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QByteArray>("bytes");
    // A name below the limit comes back at its own length, 4 bytes here, without padding to 32.
    QTest::newRow("fits") << "Gate" << 32 << QByteArray("Gate");
    QTest::newRow("32 bytes of a longer name") << QString(40, 'x') << 32 << QByteArray(32, 'x');
    // 31 letters then a two-byte character: the character does not fit.
    QTest::newRow("whole characters only") << QString(31, 'a') + QString::fromUtf8("\xc3\xa9") << 32
                                           << QByteArray(31, 'a');
}

void TestNewNvrLivePage::nameCut()
{
    QFETCH(QString, name);
    QFETCH(int, limit);
    QFETCH(QByteArray, bytes);
    QCOMPARE(NewNVRLivePage::nameBytes(name, limit), bytes);
}

// Each row's edit changes the page as an operator would and returns the widgets it touched. That
// list is what the test later allows to differ, so an edit that touches another control must
// return that one as well.
void TestNewNvrLivePage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<Edit>("edit");
    // Takes a pointer to member because no page exists yet while the table is built; the control
    // is looked up on the page that the row's own run creates.
    auto choice = [](ComboBox* NewNVRLivePage::*control) {
        return Edit([control](NewNVRLivePage* p) -> QVector<const QWidget*> {
            pagetest::chooseNext(p->*control);
            return {p->*control};
        });
    };
    auto check = [](CheckBox* NewNVRLivePage::*control) {
        return Edit([control](NewNVRLivePage* p) -> QVector<const QWidget*> {
            click(p->*control);
            return {p->*control};
        });
    };
    const Edit name([](NewNVRLivePage* p) -> QVector<const QWidget*> {
        // The new name must differ from the one shown, otherwise nothing would change and the row
        // would prove nothing. The slider below picks between 90 and 91 for the same reason.
        pagetest::type(p->name, p->name->text() == "Gate" ? "Dock" : "Gate");
        return {p->name};
    });
    const Edit transparency([](NewNVRLivePage* p) -> QVector<const QWidget*> {
        pagetest::slide(p->transparency, p->transparency->value() == 90 ? 91 : 90);
        return {p->transparency};
    });
    QTest::newRow("nvr name switch") << "nvr" << Configure() << check(&NewNVRLivePage::nameSwitch);
    QTest::newRow("nvr clock switch") << "nvr" << Configure() << check(&NewNVRLivePage::clockSwitch);
    QTest::newRow("nvr name") << "nvr" << Configure() << name;
    QTest::newRow("nvr date format") << "nvr" << Configure() << choice(&NewNVRLivePage::dateFormat);
    QTest::newRow("nvr time format") << "nvr" << Configure() << choice(&NewNVRLivePage::timeFormat);
    QTest::newRow("nvr third choice") << "nvr" << Configure() << choice(&NewNVRLivePage::thirdChoice);
    QTest::newRow("hybrid fourth choice") << "hybrid" << Configure(fourIpCameras) << choice(&NewNVRLivePage::fourthChoice);
    QTest::newRow("ipc name") << "ipc" << Configure() << name;
    // The two camera presets keep the transparency at different bytes of the record, 62 and 60, so
    // each needs a row of its own.
    QTest::newRow("ipc transparency at 62") << "ipc" << Configure() << transparency;
    QTest::newRow("camera transparency at 60") << "camera" << Configure() << transparency;
    // Switches the channel before typing, so the row also covers leaving the first channel without
    // an edit and writing to a record other than the first.
    QTest::newRow("another channel's name") << "nvr" << Configure() << Edit([](NewNVRLivePage* p) -> QVector<const QWidget*> {
        p->channels->setCurrentIndex(2);
        pagetest::type(p->name, "Stair");
        return {p->name};
    });
}

void TestNewNvrLivePage::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(Edit, edit);
    NewNVRLivePage* page = start(preset, kSeed, configure);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    // onlyChanged() answers with a text of what differs and an empty one when all is as expected;
    // comparing with an empty string prints that text on failure.
    QCOMPARE(m_live.trip->onlyChanged(changed), QString());
}

void TestNewNvrLivePage::labelDragWritesItsPlaceOnly_data()
{
    QTest::addColumn<bool>("nameLabel");
    QTest::addColumn<int>("offset");
    QTest::newRow("name label, bytes 8 to 11") << true << 8;
    QTest::newRow("clock label, bytes 12 to 15") << false << 12;
}

void TestNewNvrLivePage::labelDragWritesItsPlaceOnly()
{
    // A drag posts no edit by itself: Save after another edit writes the
    // new place, and the other label's place stays as the device has it
    // (it does not fall on a preview pixel).
    QFETCH(bool, nameLabel);
    QFETCH(int, offset);
    NewNVRLivePage* page = start("nvr", kSeed + 1);
    QVERIFY(page);
    QLabel* label = nameLabel ? page->video->nameLabel() : page->video->timeLabel();
    // Putting the name label where it already stands must not count as a move. In the clock
    // label's row the name's place still has to come back as seeded, since only bytes 12 to 15 and
    // 56 may differ there.
    page->video->SetNamePos(page->video->namePos());
    dragLabel(label, QPoint(-40, 30));
    // Read from the label after the drag and not worked out from the offset, so that any clamping
    // by the widget is part of the expected place.
    const QPoint at = label->pos();
    // Supplies the edit that makes Save available; it changes byte 56, which the comparison at the
    // end allows for.
    click(page->nameSwitch);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const QByteArray seeded = m_live.trip->seededItem(ParamType::NewLiving, 0);
    const QByteArray written = m_live.trip->writtenItem(0);
    // Only the dragged label goes through this conversion. The untouched name place shows why: its
    // seeded x of 100 is pixel 53, and pixel 53 converts back to 99, so writing it from the screen
    // would alter the record.
    const QPoint grid = NewNVRLivePage::toGrid(at, QSize(375, 300));
    QCOMPARE(int(RecordBytes::u16(written, offset)), grid.x());
    QCOMPARE(int(RecordBytes::u16(written, offset + 2)), grid.y());
    QCOMPARE(pagetest::differences(seeded, written, {{offset, 4}, {56, 1}}), QString());
}

void TestNewNvrLivePage::untouchedSavedTwiceGivesTheRecordsBack_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::newRow("nvr") << "nvr" << Configure();
    QTest::newRow("hybrid") << "hybrid" << Configure(fourIpCameras);
    QTest::newRow("ipc") << "ipc" << Configure();
}

void TestNewNvrLivePage::untouchedSavedTwiceGivesTheRecordsBack()
{
    // Places, names the field cannot hold and values outside the lists go
    // back as the device sent them, however often the page saves.
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    NewNVRLivePage* page = start(preset, kSeed + 2, configure);
    QVERIFY(page);
    // The second round catches drift that a single save could hide: an x of 100 taken through
    // pixels becomes 99, and that 99 taken through them again becomes 97.
    for (int round = 0; round < 2; ++round) {
        // An untouched page has no edit to save, and click() does nothing on a disabled button, so
        // the button is enabled by hand.
        m_live.trip->body()->saveButton()->setEnabled(true);
        m_live.trip->body()->saveButton()->click();
        QVERIFY(m_live.trip->settled());
        QCOMPARE(m_live.trip->unchanged(), QString());
    }
}

void TestNewNvrLivePage::hybridRowsAndClockSwitch()
{
    NewNVRLivePage* page = start("hybrid", kSeed + 3, fourIpCameras);
    QVERIFY(page);
    QStringList rows;
    for (int i = 0; i < page->channels->count(); ++i) {
        rows << page->channels->itemText(i);
        // The item data must equal the row number, because the page's records are addressed by
        // channel: the IP cameras' names start again at 1, but their channels go on from 4.
        QCOMPARE(page->channels->itemData(i).toInt(), i);
    }
    QCOMPARE(rows, QStringList({"t14871", "t14872", "t14873", "t14874", "t527 t14871", "t527 t14872", "t527 t14873",
                                "t527 t14874"}));
    // Analog channels print no date and time of their own.
    QVERIFY(page->dateFormat->isHidden() && page->timeFormat->isHidden() && page->thirdChoice->isHidden());
    // Row 5 is the second IP camera. The page is now on a different kind of channel from the one
    // it opened on, so the three choices have to appear.
    page->channels->setCurrentIndex(5);
    QVERIFY(!page->dateFormat->isHidden() && !page->timeFormat->isHidden() && !page->thirdChoice->isHidden());
    // The clock switch is the recorder's: it goes into every record.
    click(page->clockSwitch);
    // Read after the click, since the state before it came from random bytes and may have been
    // either.
    const int on = page->clockSwitch->isChecked() ? 1 : 0;
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    // Compares whole records: byte 57 takes the switch on all eight channels, analog and IP,
    // visited or not, and no other byte may move.
    for (int n = 0; n < 8; ++n) {
        QByteArray expected = m_live.trip->seededItem(ParamType::NewLiving, n);
        expected[57] = char(on);
        QCOMPARE(m_live.trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
}

// With 50 poked at 234 the page hides the fourth choice and reads the clock switch from byte 63.
// Saving puts the switch into both 57 and 63.
void TestNewNvrLivePage::clockVariantKeepsTheSwitchAt63()
{
    NewNVRLivePage* page = start("nvr", kSeed + 4, [](devsim::DeviceConfig& c) { c.profile.pokes[234] = 50; });
    QVERIFY(page);
    QVERIFY(page->fourthChoice->isHidden());
    const QByteArray seeded = m_live.trip->seededItem(ParamType::NewLiving, 0);
    // The seeded byte is random, so any value but 0 counts as on; what is written back is a plain
    // 0 or 1.
    QCOMPARE(page->clockSwitch->isChecked(), seeded[63] != 0);
    click(page->clockSwitch);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const QByteArray written = m_live.trip->writtenItem(0);
    const char on = page->clockSwitch->isChecked() ? 1 : 0;
    QCOMPARE(written[57], on);
    QCOMPARE(written[63], on);
    QCOMPARE(pagetest::differences(seeded, written, {{57, 1}, {63, 1}}), QString());
}

void TestNewNvrLivePage::thirdChoiceOfTwoKeepsTheTwo()
{
    // A 2 at byte 59 leaves the choice as it was and goes back as 2, unless
    // the operator picks an entry.
    NewNVRLivePage* page = start("nvr", kSeed + 5);
    QVERIFY(page);
    // Channel index 1 is seeded with 1 at byte 59. Coming from there matters: if the choice were
    // reset on channel index 3 it would no longer read 1, so keeping the old entry can be told
    // from clearing it.
    page->channels->setCurrentIndex(1);
    const int before = page->thirdChoice->currentIndex();
    QCOMPARE(before, 1);
    page->channels->setCurrentIndex(3);
    QCOMPARE(page->thirdChoice->currentIndex(), before);
    // An edit to another control makes the page save while the choice still shows 1. The record
    // must keep its 2 and not take the entry on screen.
    click(page->nameSwitch);
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    QCOMPARE(int(m_live.trip->writtenItem(3).at(59)), 2);
    // Now the operator picks an entry, and from here the choice's own index replaces the 2.
    pagetest::choose(page->thirdChoice, 0);
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    QCOMPARE(int(m_live.trip->writtenItem(3).at(59)), 0);
}

void TestNewNvrLivePage::copyLeavesNameAndTransparency()
{
    NewNVRLivePage* page = start("nvr", kSeed + 6);
    QVERIFY(page);
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    // The channel shown is the source, so its box cannot be ticked as a target.
    QVERIFY(!copy->channelBoxes[0]->isEnabled());
    copy->channelBoxes[2]->setChecked(true);
    copy->okButton->click();
    QString why;
    QVERIFY2(m_live.trip->save(&why), qPrintable(why));
    const QByteArray source = m_live.trip->seededItem(ParamType::NewLiving, 0);
    QByteArray expected = m_live.trip->seededItem(ParamType::NewLiving, 2);
    // The bytes the copy carries: both label places (8 to 15), the two switches (56, 57), the
    // formats and choices (58, 59) and bytes 61 and 63. The transparency bytes 60 and 62 and the
    // name are left out and must stay the target's own.
    for (int at : {8, 9, 10, 11, 12, 13, 14, 15, 56, 57, 58, 59, 61, 63})
        expected[at] = source[at];
    QCOMPARE(m_live.trip->writtenItem(2).toHex(' '), expected.toHex(' '));
    // A channel that was not ticked keeps its record, so the copy went to the chosen one alone.
    QCOMPARE(m_live.trip->writtenItem(1).toHex(' '), m_live.trip->seededItem(ParamType::NewLiving, 1).toHex(' '));
}

void TestNewNvrLivePage::previewFollowsTheChannel()
{
    // The nvr's channel 3 camera offers no sub stream: its main stream
    // previews with the shortest buffer.
    NewNVRLivePage* page = start("nvr", kSeed + 7, [](devsim::DeviceConfig& c) {
        c.ipChannels.assign(8, devsim::IpChannelInfo{1, 0, 0x0DCF});
        c.ipChannels[3].ability = 0x0DCF & ~0x02u;
    });
    QVERIFY(page);
    QVERIFY(page->previewRunning());
    QVERIFY(NewNVRLivePage::picture);
    QVERIFY(!m_live.preview->starts.empty());
    QCOMPARE(m_live.preview->starts.back().net.channel, 0u);
    // Type 1 is the sub stream, with preview mode 8. The camera without one is asked below for
    // type 0, the main stream, with mode 7.
    QCOMPARE(int(m_live.preview->starts.back().net.type), 1);
    QCOMPARE(m_live.preview->starts.back().net.previewMode, 8u);
    QCOMPARE(m_live.preview->starts.back().widget, page->video->videoArea());
    // Counted before the switch, so that exactly one stop is seen for it: the old channel's stream
    // ends as the new one starts.
    const size_t stops = m_live.preview->stops.size();
    page->channels->setCurrentIndex(3);
    QCOMPARE(m_live.preview->stops.size(), stops + 1);
    QCOMPARE(m_live.preview->starts.back().net.channel, 3u);
    QCOMPARE(int(m_live.preview->starts.back().net.type), 0);
    QCOMPARE(m_live.preview->starts.back().net.previewMode, 7u);
    // The overlay: both outlines and texts, sent once while nothing changes.
    m_live.preview->osd.clear();
    // The first draw sends two entries, name first and clock second. The second draw must add
    // none, so the size is 2 and not 4.
    m_live.preview->draw();
    m_live.preview->draw();
    QCOMPARE(m_live.preview->osd.size(), size_t(2));
    QCOMPARE(m_live.preview->osd[0].text(), page->video->nameLabel()->text());
    QCOMPARE(m_live.preview->osd[1].text(), page->video->timeLabel()->text());
    // Another page shown stops it; the page's destruction leaves none.
    page->stopPreview();
    QVERIFY(!NewNVRLivePage::picture);
}

void TestNewNvrLivePage::recorderRefusesAChannelWithoutTheAbility()
{
    // Channel 3's camera cannot edit its display: a network recorder lists
    // it but does not show it, nor offers it to the copy.
    NewNVRLivePage* page = start("nvr", kSeed + 8, [](devsim::DeviceConfig& c) {
        c.ipChannels.assign(8, devsim::IpChannelInfo{1, 0, 0x0DCF});
        // Clearing 0x08 leaves 0x0DC7, every other ability kept. Index 2 is the third channel, so
        // its bit in channelMask is 1 << 2.
        c.ipChannels[2].ability = 0x0DCF & ~0x08u;
    });
    QVERIFY(page);
    QVERIFY(!(page->channelMask & (1u << 2)));
    const size_t starts = m_live.preview->starts.size();
    // Choosing the refused row must put the list back on the channel shown and leave the preview
    // alone, which is why the number of starts is taken just before.
    pagetest::choose(page->channels, 2);
    QCOMPARE(page->shownChannel(), 0);
    QCOMPARE(page->channels->currentIndex(), 0);
    QCOMPARE(m_live.preview->starts.size(), starts);
}

void TestNewNvrLivePage::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::newRow("nvr") << "nvr" << Configure();
    QTest::newRow("hybrid") << "hybrid" << Configure(fourIpCameras);
    QTest::newRow("ipc") << "ipc" << Configure();
}

void TestNewNvrLivePage::throughTheDialog()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QString why;
    // Goes without start() and its seeds: the records are the simulated device's own, which is
    // where the name "Gate" comes from.
    QVERIFY2(m_live.start(preset, &why, configure), qPrintable(why));
    RemoteSetWidget* body = m_live.trip->body();
    // A network recorder opens on its camera list; the others on this page.
    if (!body->page(kLive))
        QVERIFY2(m_live.trip->open(kLive, &why), qPrintable(why));
    auto* page = qobject_cast<NewNVRLivePage*>(body->page(kLive));
    QVERIFY(page);
    QVERIFY(page->isEnabled());
    QCOMPARE(page->name->text(), QStringLiteral("Gate"));
    QVERIFY(page->previewRunning());

    pagetest::chooseNext(page->timeFormat);
    QVERIFY(m_live.trip->saveOffered());
    // The count is taken before the click so that the save can be shown to be one write and not
    // one per control or channel.
    const size_t before = m_live.trip->sim().params().writes().size();
    body->saveButton()->click();
    QVERIFY(m_live.trip->settled());
    const auto writes = m_live.trip->sim().params().writes();
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(writes.back().paramType, uint16_t(573));
    // Byte 58 also carries the other format in its high nibble, so only the low one is compared
    // with the entry picked.
    QCOMPARE(int(writes.back().items.at(0).at(58) & 0x0F), page->timeFormat->currentIndex());

    body->defaultButton()->click();
    QVERIFY(m_live.trip->settled());
    // Default puts its values on the page as an edit that still has to be saved, so Save must be
    // offered again after the write above.
    QVERIFY(m_live.trip->saveOffered());
    QCOMPARE(page->name->text(), QStringLiteral("CH1"));

    QCOMPARE(m_live.trip->refusedRefreshDisables(page), QString());
}

QTEST_MAIN(TestNewNvrLivePage)
#include "tst_newnvr_live_page.moc"
