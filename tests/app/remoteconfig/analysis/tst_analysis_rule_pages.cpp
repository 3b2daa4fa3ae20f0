// The perimeter intrusion (55), stationary object (56) and line crossing
// (57) pages against
// simulated recorders and cameras through the real adapter, the preview
// through a fake: each control's own bytes, a rule drawn with the mouse, the
// rule lists' masks, the Save rule of the enable byte, records that come
// back untouched, the copy, the preview's stream and the overlay's text
// items, and the dialog's buttons.
#include "FakePreviewAdapter.h"
#include "HeadEdits.h"
#include "PreviewMouse.h"

#include <AnalysisPages.h>
#include <AnalysisRecordHead.h>
#include <LineCrossing.h>
#include <PerimeterIntrusion.h>
#include <StationaryObject.h>

#include <ChangeControls.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Edits the rule pages as an operator would, saves, and compares the bytes the simulated device
// received with those it was seeded with. Most tests call start(), which builds the fake preview,
// then the device, then shows the page on records adjusted to values its controls can hold. The
// test then acts on the returned page and reads the last write through writtenItem() or the round
// trip. Preview, round trip and page layout are members shared by these steps, and cleanup() takes
// the first two down after every test. Tests add their own number to the seed, so each works on
// its own records.
constexpr quint32 kSeed = 7030;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edits = HeadEdits<AnalysisRulePage>;
using Edit = Edits::Edit;

// Where a page keeps its rule fields. index is the page number used to show it and to look up its
// edited mark; the other integers are byte offsets into the record. Region slots take 16 bytes
// each, so the second one starts at 32 + 16 = 48 on the perimeter page and at 40 + 16 = 56 on the
// stationary page.
struct PageOf
{
    int index;
    ParamType type;
    int firstSlot; // the first region slot
    int list1424;
    int list348;
    int ruleBits;
};
const PageOf kPerimeter{55, ParamType::PerimeterIntrusion, 32, 27, 28, 29};
const PageOf kStationary{56, ParamType::Osc, 40, 26, 27, 28};
const PageOf kLines{57, ParamType::Pea, 32, 27, 28, 29};

const PageOf& pageOf(int index)
{
    // Every index other than 55 and 56 yields the line crossing layout, so a new page needs its
    // own case here.
    return index == 55 ? kPerimeter : index == 56 ? kStationary : kLines;
}

// Builds a setup step for the simulated device. Without bit 0x08 at 416 the pages' buttons stay
// hidden, and 169 carries the number of outputs that the output row is built from.
Configure analysisDevice(int outputs)
{
    return [outputs](devsim::DeviceConfig& c) {
        c.profile.pokes[416] = 0x08;
        c.profile.pokes[169] = uint8_t(outputs);
    };
}

QByteArray toBytes(const std::vector<uint8_t>& b)
{
    return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size()));
}

// A square drawn as rule 2 (slot 1) in view pixels, and its grid corners.
const QVector<QPoint> kDrawn{{200, 40}, {300, 40}, {300, 120}, {200, 120}};
// The view is 375 x 300 and the grid 704 x 576, with fractions cut: x 200 becomes 375.5, so 375,
// and 300 becomes 563; y 40 becomes 76.8, so 76, and 120 becomes 230.
const QVector<int> kDrawnGrid{375, 76, 563, 76, 563, 230, 375, 230};

// The cast is unchecked. Call this only for a page whose editor holds regions, not for line
// crossing, whose editor is a LineEditor.
const RegionEditor& regions(AnalysisRulePage* p)
{
    return static_cast<const RegionEditor&>(p->editor());
}

// Reads eight 16-bit values, x and y in turn, from byte offset at. The cast to a signed type makes
// 0xFFFF read as -1, the empty value on recorders.
QVector<int> slotValues(const QByteArray& r, int at)
{
    QVector<int> v;
    for (int c = 0; c < 8; ++c)
        v << int(int16_t(RecordBytes::u16(r, at + 2 * c)));
    return v;
}

} // namespace

// Both types are columns of test tables, which Qt stores as QVariant, so they must be known to the
// meta type system. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestAnalysisRulePages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void rules_data();
    void rules();
    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void drawnRuleWritesItsSlotOnly_data();
    void drawnRuleWritesItsSlotOnly();
    void ruleListsSetTheirBits();
    void enableRuleOnSaveNotOnChannelChange();
    void untouchedSavedTwiceGivesTheRecordsBack_data();
    void untouchedSavedTwiceGivesTheRecordsBack();
    void copyKeepsEachTargetsChannels();
    void mouseNeedsTheEnableBoxAndOneEditUntilSave();
    void cameraHidesRowsAndKeepsZeroAsEmpty();
    void previewStreamByDevice_data();
    void previewStreamByDevice();
    void overlayTextsOnlyWhenTheyChange();
    void failedQueryDisablesThePage();
    void drawnLineWritesItsSlotOnly();
    void ruleTypeStopsDrawingAndSetsItsBit();
    void opensFromItsButton_data();
    void opensFromItsButton();
    void browsingChannelsIsNoEdit_data();
    void browsingChannelsIsNoEdit();

private:
    AnalysisRulePage* start(const PageOf& p, quint32 seed, Configure configure = analysisDevice(2),
                          const QString& preset = "dvr");
    QByteArray writtenItem(int n) const;
    bool settled();

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<FakePreviewAdapter> m_preview;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
    // The layout start() was last given, so that a test run for several pages can find its
    // offsets.
    PageOf m_page = kPerimeter;
};

void TestAnalysisRulePages::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AnalysisPages::install();
}

// The round trip goes first, since its dialog holds the pages that use the preview. After that no
// preview may still be running, which catches a page that starts one and does not stop it. A test
// that never made a preview skips the check.
void TestAnalysisRulePages::cleanup()
{
    m_trip.reset();
    if (m_preview)
        QCOMPARE(m_preview->live, 0);
    m_preview.reset();
}

// Waits until the dialog has no request outstanding and returns false if that takes more than 30
// seconds.
bool TestAnalysisRulePages::settled()
{
    return QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, 30000);
}

// Returns null after logging the reason when the device or the page does not come up, so callers
// check the result first. The fake preview has to exist before the page is shown, because showing
// the page already starts a preview.
AnalysisRulePage* TestAnalysisRulePages::start(const PageOf& p, quint32 seed, Configure configure, const QString& preset)
{
    m_page = p;
    m_preview = std::make_unique<FakePreviewAdapter>();
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // Cameras mark an unused coordinate with 0, recorders with -1. The empty slots below have to
    // follow this.
    const bool camera = preset == "camera" || preset == "ipc";
    // The fields at the values the page writes: channel 1 analysed and no
    // other, lists and boxes within their controls, slot 1 a valid region,
    // the other slots empty.
    auto fix = [p, camera](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        // Save turns this byte off on every channel but the one shown, so only item 0 may have it
        // on if an untouched save is to give the records back.
        RecordBytes::write(r, 8, 1, item == 0 ? 1 : 0);
        RecordBytes::write(r, 9, 1, quint32(item % 5));
        RecordBytes::write(r, 10, 1, 1);
        RecordBytes::write(r, 11, 1, 2);
        for (int i = 12; i < 16; ++i)
            RecordBytes::write(r, i, 1, quint32(i % 2));
        // Neighbouring items get opposite patterns, 0,1,0,1 for item 0 and 1,0,1,0 for item 1, so
        // bytes stored under the wrong channel show up.
        for (int i = 20; i < 24; ++i)
            RecordBytes::write(r, i, 1, quint32((i + item) % 2));
        RecordBytes::write(r, p.list1424, 1, 1);
        RecordBytes::write(r, p.list348, 1, 2);
        if (p.index == 57) {
            // One line in slot 1, the rest of the slots zero as written.
            for (int i = 32; i < 288; ++i)
                r[i] = 0;
            const QVector<int> line{187, 96, 401, 300};
            for (int c = 0; c < 4; ++c)
                RecordBytes::write(r, 32 + 2 * c, 2, quint16(line[c] + 10 * item));
            // A set bit here stops the mouse from drawing that rule, so all are cleared to let the
            // drawing tests start from drawable rules.
            RecordBytes::write(r, 25, 1, 0);
            return;
        }
        // These corners do not survive a trip through view pixels: x 187 becomes 99 in the view
        // and 185 back on the grid. A page that saved converted corners instead of the device's
        // own would be caught. Each channel's region is shifted by 10 more, so item 3 starts at x
        // 217.
        const QVector<int> region{187, 96, 400, 97, 401, 300, 188, 301};
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 8; ++c)
                RecordBytes::write(r, p.firstSlot + 16 * k + 2 * c, 2,
                                   quint16(k == 0 ? region[c] + 10 * item : (camera ? 0 : -1)));
    };
    auto* page = qobject_cast<AnalysisRulePage*>(m_trip->show(p.index, seed, &why, fix));
    if (!page) {
        qWarning() << why;
        return nullptr;
    }
    return page;
}

// Item n, counted from 0, of the latest write the device received. It is empty when nothing was
// written or the write has fewer items.
QByteArray TestAnalysisRulePages::writtenItem(int n) const
{
    const auto writes = m_trip->sim().params().writes();
    if (writes.empty() || size_t(n) >= writes.back().items.size())
        return {};
    return toBytes(writes.back().items[size_t(n)]);
}

void TestAnalysisRulePages::rules_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("offered");
    QTest::newRow("divisor 2 of 16") << 16 << 2 << 8;
    QTest::newRow("divisor 0 counts as 1") << 16 << 0 << 16;
    QTest::newRow("more than 64 channels stop at 64") << 128 << 1 << 64;
}

void TestAnalysisRulePages::rules()
{
    QFETCH(int, channels);
    QFETCH(int, divisor);
    QFETCH(int, offered);
    QCOMPARE(AnalysisRecordHead::analysisChannels(channels, divisor), offered);

    // Outputs: one byte each, never past byte 15.
    QByteArray r = ParamRecords::emptyRecord(328);
    // The pattern in bytes 16 to 19 is a guard: five outputs are stored, but only bytes 12 to 15
    // belong to them, and a fifth byte would land on the guard.
    RecordBytes::write(r, 16, 4, 0xA5A5A5A5u);
    AnalysisRecordHead::storeOutputs(r, 5, 0x1F);
    QCOMPARE(r.mid(12, 4), QByteArray(4, '\1'));
    QCOMPARE(RecordBytes::u32(r, 16), 0xA5A5A5A5u);
    // All four bytes are 1, yet asking for three outputs gives bits 0 to 2 only, which is 7.
    QCOMPARE(AnalysisRecordHead::outputWord(r, 3), 7);
}

void TestAnalysisRulePages::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<Edit>("edit");
    const auto choice = &Edits::choice;
    const auto check = &Edits::click<CheckBox>;
    const Edit outputRow = Edits::outputRow();
    const Edit channelRow = Edits::channelRow();
    for (int index : {55, 56, 57}) {
        const QByteArray name = index == 55 ? "perimeter " : index == 56 ? "stationary " : "line crossing ";
        QTest::newRow(name + "list 1477") << index << 2 << choice(&AnalysisRecordHead::list1477);
        QTest::newRow(name + "list 1478") << index << 2 << choice(&AnalysisRecordHead::list1478);
        QTest::newRow(name + "list 1470") << index << 2 << choice(&AnalysisRecordHead::list1470);
        QTest::newRow(name + "output list") << index << 1 << choice(&AnalysisRecordHead::outputList);
        QTest::newRow(name + "output row of two") << index << 2 << outputRow;
        // Five outputs exceed the four bytes kept for them, so the row must stop at four cells and
        // the fifth output must not disturb the record.
        QTest::newRow(name + "output row of five holds four") << index << 5 << outputRow;
        QTest::newRow(name + "check 1469") << index << 2 << check(&AnalysisRecordHead::check1469);
        QTest::newRow(name + "check 1475") << index << 2 << check(&AnalysisRecordHead::check1475);
        QTest::newRow(name + "check 1476") << index << 2 << check(&AnalysisRecordHead::check1476);
        QTest::newRow(name + "check 1472") << index << 2 << check(&AnalysisRecordHead::check1472);
        QTest::newRow(name + "channel row") << index << 2 << channelRow;
        QTest::newRow(name + "list 348") << index << 2 << Edits::next(&AnalysisRulePage::list348);
        QTest::newRow(name + "list 1424") << index << 2 << Edits::next(&AnalysisRulePage::list1424);
        QTest::newRow(name + "enable box") << index << 2 << Edits::click(&AnalysisRecordHead::enable);
    }
}

void TestAnalysisRulePages::eachControlWritesItsOwnBytes()
{
    QFETCH(int, page);
    QFETCH(int, outputs);
    QFETCH(Edit, edit);
    AnalysisRulePage* p = start(pageOf(page), kSeed, analysisDevice(outputs));
    QVERIFY(p);
    QCOMPARE(p->head.outputRow->count(), std::min(outputs, 4));
    // The edit names the controls it touched. onlyChanged() then reports any byte that moved
    // outside theirs, and empty text means there was none.
    const QVector<const QWidget*> changed = edit(p);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestAnalysisRulePages::drawnRuleWritesItsSlotOnly_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("perimeter, slot 2 at 48") << 55;
    QTest::newRow("stationary, slot 2 at 56") << 56;
}

void TestAnalysisRulePages::drawnRuleWritesItsSlotOnly()
{
    QFETCH(int, page);
    AnalysisRulePage* p = start(pageOf(page), kSeed + 1);
    QVERIFY(p);
    // Clicks draw the rule chosen in this list, so the choice has to come before them. The fourth
    // click completes the region.
    pagetest::choose(p->ruleNumber, 1);
    for (const QPoint& corner : kDrawn)
        previewmouse::click(p->previewArea, corner);
    QVERIFY(p->editor().complete(1));
    QVERIFY(m_trip->save());
    const QByteArray written = writtenItem(0);
    const int at = m_page.firstSlot + 16;
    QCOMPARE(slotValues(written, at), kDrawnGrid);
    // The last argument lists ranges, as offset and length, that may differ. Here that is the 16
    // bytes of the drawn slot and nothing else.
    QCOMPARE(pagetest::differences(m_trip->seededItem(m_page.type, 0), written, {{at, 16}}), QString());
}

void TestAnalysisRulePages::ruleListsSetTheirBits()
{
    // Rule 2 switched on sets bit 1 of byte 24; "B->A" for rule 3 sets bits
    // 4-5 of the direction byte to 1. Loading rule 1 on, rule 2 off while
    // the list shows rule 2 leaves rule 2 off.
    AnalysisRulePage* p = start(kPerimeter, kSeed + 2);
    QVERIFY(p);
    const QByteArray seeded = m_trip->seededItem(ParamType::PerimeterIntrusion, 0);
    QCOMPARE(p->ruleNumber->currentIndex(), 0);
    // The switch and the direction list act on the rule chosen here, so each change of rule has to
    // come before the settings meant for it.
    pagetest::choose(p->ruleNumber, 1);
    pagetest::choose(p->ruleSwitch, 1);
    pagetest::choose(p->ruleNumber, 2);
    pagetest::choose(p->ruleSwitch, 1);
    pagetest::choose(p->ruleBitsList, 1);
    QVERIFY(m_trip->save());
    const QByteArray written = writtenItem(0);
    // Rules 2 and 3 were switched on, which is 0x02 and 0x04. The other rules' bits stay as
    // seeded.
    QCOMPARE(RecordBytes::u8(written, 24), quint8(RecordBytes::u8(seeded, 24) | 0x06));
    // Each rule has two bits, so rule 3 sits at shift 2 * 2 = 4.
    QCOMPARE((RecordBytes::u8(written, 29) >> 4) & 3, 1);
    QCOMPARE(pagetest::differences(seeded, written, {{24, 1}, {29, 1}}), QString());
}

void TestAnalysisRulePages::enableRuleOnSaveNotOnChannelChange()
{
    // Channel 1 comes analysed; showing channel 3 keeps it, Save there with
    // the box on turns it off: one analysed channel.
    AnalysisRulePage* p = start(kPerimeter, kSeed + 3);
    QVERIFY(p);
    QVERIFY(p->head.enable->isChecked());
    p->channels->setCurrentIndex(2);
    // Changing the channel does not count as an edit, so a box is clicked to give Save something
    // to write.
    pagetest::click(p->head.check1476);
    QVERIFY(m_trip->save());
    QCOMPARE(RecordBytes::u8(writtenItem(0), 8), quint8(0));
    QCOMPARE(RecordBytes::u8(writtenItem(2), 8), quint8(1));
}

void TestAnalysisRulePages::untouchedSavedTwiceGivesTheRecordsBack_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("preset");
    QTest::newRow("perimeter on a recorder") << 55 << "dvr";
    QTest::newRow("stationary on a recorder") << 56 << "dvr";
    QTest::newRow("perimeter on a camera") << 55 << "camera";
    QTest::newRow("line crossing on a recorder") << 57 << "dvr";
}

void TestAnalysisRulePages::untouchedSavedTwiceGivesTheRecordsBack()
{
    // Regions whose trip through view pixels would move them stay on the
    // device's own coordinates however often the page saves.
    QFETCH(int, page);
    QFETCH(QString, preset);
    AnalysisRulePage* p = start(pageOf(page), kSeed + 4, analysisDevice(2), preset);
    QVERIFY(p);
    for (int round = 0; round < 2; ++round) {
        // Nothing was edited, so the button is enabled by hand to force a write. The second round
        // shows that the first save did not alter what the page holds.
        m_trip->body()->saveButton()->setEnabled(true);
        m_trip->body()->saveButton()->click();
        QVERIFY(settled());
        QCOMPARE(m_trip->unchanged(), QString());
    }
}

void TestAnalysisRulePages::copyKeepsEachTargetsChannels()
{
    AnalysisRulePage* p = start(kStationary, kSeed + 5);
    QVERIFY(p);
    pagetest::click(p->head.check1476);
    QVERIFY(pagetest::copyTo(p->copyButton, p->copyDialog(), {3}));
    QVERIFY(m_trip->save());
    const QByteArray from = writtenItem(0);
    const QByteArray to = writtenItem(3);
    const QByteArray seededTo = m_trip->seededItem(ParamType::Osc, 3);
    // What a copy moves: bytes 9 to 15 and everything from 20 on come from the source, while bytes
    // 0 to 7 and the word at 16 stay the target's own. Bytes 20 to 23 were seeded with opposite
    // patterns in items 0 and 3, so equality here cannot come from the seed.
    QCOMPARE(to.mid(20), from.mid(20));
    // The copied enable byte too, which Save then turns off but on the
    // channel shown.
    QCOMPARE(to.mid(9, 7), from.mid(9, 7));
    QCOMPARE(RecordBytes::u8(to, 8), quint8(0));
    QCOMPARE(RecordBytes::u32(to, 16), RecordBytes::u32(seededTo, 16));
    QCOMPARE(to.left(8), seededTo.left(8));
    // Channel 3 was not checked: as the device has it.
    QCOMPARE(pagetest::differences(m_trip->seededItem(ParamType::Osc, 2), writtenItem(2), {}), QString());
}

void TestAnalysisRulePages::mouseNeedsTheEnableBoxAndOneEditUntilSave()
{
    AnalysisRulePage* p = start(kPerimeter, kSeed + 6);
    QVERIFY(p);
    // Box off: the mouse draws nothing.
    pagetest::click(p->head.enable);
    QVERIFY(!p->head.enable->isChecked());
    pagetest::choose(p->ruleNumber, 1);
    previewmouse::click(p->previewArea, QPoint(200, 40));
    previewmouse::click(p->previewArea, QPoint(300, 40));
    // The slot was seeded with -1, so a negative x means that neither click placed a corner.
    QVERIFY(regions(p).corners(1)[0].x() < 0);
    pagetest::click(p->head.enable);
    QVERIFY(m_trip->save());

    // With the box on, drawing marks the page once until Save.
    m_trip->body()->edits().setEdited(55, false);
    previewmouse::click(p->previewArea, QPoint(200, 40));
    QTRY_VERIFY(m_trip->body()->edits().edited(55));
    // Only the dialog's mark is cleared, without a save. The page still counts itself as having
    // reported an edit, so the next click must not report another.
    m_trip->body()->edits().setEdited(55, false);
    previewmouse::click(p->previewArea, QPoint(300, 40));
    // A mark may arrive through the event loop, so pending events are run before its absence is
    // checked.
    QCoreApplication::processEvents();
    QVERIFY(!m_trip->body()->edits().edited(55));
}

void TestAnalysisRulePages::cameraHidesRowsAndKeepsZeroAsEmpty()
{
    AnalysisRulePage* p = start(kPerimeter, kSeed + 7, analysisDevice(1), "camera");
    QVERIFY(p);
    QVERIFY(p->channels->isHidden());
    QVERIFY(p->copyButton->isHidden());
    QVERIFY(p->head.channelRow->isHidden());
    QVERIFY(p->head.list1477->isHidden());
    QVERIFY(p->ruleType->isHidden());
    QCOMPARE(p->editor().emptyValue(), 0);
    QVERIFY(p->editor().complete(0));
    QVERIFY(!p->editor().complete(1));
    // A half-drawn rule goes back as the camera's empty value.
    pagetest::choose(p->ruleNumber, 1);
    previewmouse::click(p->previewArea, QPoint(200, 40));
    previewmouse::click(p->previewArea, QPoint(300, 40));
    QVERIFY(m_trip->save());
    // Two corners do not make a region, so all eight values of slot 2, at 32 + 16 = 48, are
    // written as 0 and the half-drawn points are dropped.
    QCOMPARE(slotValues(writtenItem(0), 48), QVector<int>(8, 0));
}

void TestAnalysisRulePages::previewStreamByDevice_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("mode");
    QTest::newRow("older recorder: sub stream, mode 3") << "dvr" << analysisDevice(2) << 1 << 3;
    QTest::newRow("nvr channel without a sub stream: main, mode 7")
        << "nvr" << Configure([](devsim::DeviceConfig& c) {
               analysisDevice(2)(c);
               // The two nvr rows differ only in the last value: 0x01 offers the main stream
               // alone, 0x03 the sub stream too, and that moves the preview from stream 0 to
               // stream 1.
               c.ipChannels.assign(4, devsim::IpChannelInfo{1, 0, 0x01});
           })
        << 0 << 7;
    QTest::newRow("nvr channel with a sub stream: mode 8") << "nvr" << Configure([](devsim::DeviceConfig& c) {
        analysisDevice(2)(c);
        c.ipChannels.assign(4, devsim::IpChannelInfo{1, 0, 0x03});
    }) << 1 << 8;
}

void TestAnalysisRulePages::previewStreamByDevice()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(int, stream);
    QFETCH(int, mode);
    AnalysisRulePage* p = start(kPerimeter, kSeed + 8, configure, preset);
    QVERIFY(p);
    QVERIFY(p->previewRunning());
    // The page's static picture is set while its preview runs, and closing the dialog must clear
    // it again.
    QVERIFY(PerimeterIntrusion::picture);
    QCOMPARE(int(m_preview->starts.back().net.type), stream);
    QCOMPARE(int(m_preview->starts.back().net.previewMode), mode);
    QCOMPARE(int(m_preview->starts.back().net.channel), 0);
    // Another channel: the preview moves with it.
    p->channels->setCurrentIndex(1);
    QCOMPARE(int(m_preview->starts.back().net.channel), 1);
    // One live preview means that the one for the former channel was stopped and not left running
    // beside the new one.
    QCOMPARE(m_preview->live, 1);
}

void TestAnalysisRulePages::overlayTextsOnlyWhenTheyChange()
{
    AnalysisRulePage* p = start(kPerimeter, kSeed + 9);
    QVERIFY(p);
    m_preview->draw();
    // Rule 1 of the seed: its number and eight side letters.
    QStringList shown;
    for (const auto& o : m_preview->osd)
        if (!o.removed)
            shown << o.text();
    QCOMPARE(shown.size(), 9);
    QCOMPARE(shown.front(), QStringLiteral("1"));
    const size_t after = m_preview->osd.size();
    m_preview->draw();
    // Drawing again with nothing changed must send no text item, so the log keeps its length.
    QCOMPARE(m_preview->osd.size(), after);
    // Deleted: its items leave the picture.
    const QRect label = p->editor().labelBox(0);
    // Clicking the number badge selects the rule, which Delete needs. The box is read beforehand
    // because deleting the rule takes the badge away.
    previewmouse::click(p->previewArea, label.center());
    p->deleteButton->click();
    m_preview->draw();
    int removed = 0;
    // Counting starts after the items of the first drawing, so only removals caused by Delete are
    // seen: the number and the eight letters.
    for (size_t i = after; i < m_preview->osd.size(); ++i)
        removed += m_preview->osd[i].removed ? 1 : 0;
    QCOMPARE(removed, 9);
    QTRY_VERIFY(m_trip->body()->edits().edited(55));
}

void TestAnalysisRulePages::failedQueryDisablesThePage()
{
    AnalysisRulePage* p = start(kStationary, kSeed + 10);
    QVERIFY(p);
    // The refusal is set only once the page has loaded, so it is the refresh that fails. The page
    // must then be disabled instead of offering its old values for editing.
    m_trip->sim().faults().setRefusal(211, 1);
    m_trip->body()->refreshButton()->click();
    QVERIFY(settled());
    QVERIFY(!p->isEnabled());
}

void TestAnalysisRulePages::opensFromItsButton_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("analysisBit");
    QTest::newRow("recorder, perimeter") << "dvr" << 55 << true;
    QTest::newRow("recorder, stationary") << "dvr" << 56 << true;
    QTest::newRow("camera, stationary") << "camera" << 56 << true;
    QTest::newRow("recorder, line crossing") << "dvr" << 57 << true;
    QTest::newRow("recorder without the analysis bit") << "dvr" << 55 << false;
}

// Uses open() and not start(), so the records are not adjusted and the page has to cope with what
// the device holds by default. The page's button must be visible exactly when the analysis bit is
// set, and without it there is nothing further to open.
void TestAnalysisRulePages::opensFromItsButton()
{
    // As a new user opens it: the device's own records, its first rule a
    // complete region, the preview running.
    QFETCH(QString, preset);
    QFETCH(int, page);
    QFETCH(bool, analysisBit);
    m_preview = std::make_unique<FakePreviewAdapter>();
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, [analysisBit](devsim::DeviceConfig& c) {
        if (analysisBit)
            c.profile.pokes[416] = 0x08;
    });
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    QCOMPARE(!m_trip->body()->pageButton(page)->isHidden(), analysisBit);
    if (!analysisBit)
        return;
    auto* p = qobject_cast<AnalysisRulePage*>(m_trip->open(page, &why));
    QVERIFY2(p, qPrintable(why));
    QVERIFY(p->isEnabled());
    QVERIFY(p->editor().complete(0));
    QVERIFY(p->previewRunning());
    m_trip->closeDialog();
    QVERIFY(!PerimeterIntrusion::picture && !StationaryObject::picture && !LineCrossing::picture);
}

void TestAnalysisRulePages::browsingChannelsIsNoEdit_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("perimeter") << 55;
    QTest::newRow("stationary") << 56;
    QTest::newRow("line crossing") << 57;
}

void TestAnalysisRulePages::browsingChannelsIsNoEdit()
{
    // The operator steps through the channels with the arrow key on the
    // channel list and leaves: nothing was edited, so neither Save nor Save
    // All is offered and the device gets no write (a Save would switch the
    // analysis off on every channel but the one shown).
    QFETCH(int, page);
    m_preview = std::make_unique<FakePreviewAdapter>();
    m_trip = std::make_unique<pagetest::PageRoundTrip>("dvr", analysisDevice(2));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    auto* p = qobject_cast<AnalysisRulePage*>(m_trip->open(page, &why));
    QVERIFY2(p, qPrintable(why));
    // Counted after opening, so that the comparison at the end covers only what browsing and the
    // click on Save All cause.
    const size_t writes = m_trip->sim().params().writes().size();
    p->channels->setFocus();
    QTest::keyClick(p->channels, Qt::Key_Down);
    QTest::keyClick(p->channels, Qt::Key_Down);
    QCOMPARE(p->channels->currentIndex(), 2);
    QCOMPARE(p->shownChannel(), 2);
    QVERIFY(!m_trip->saveOffered());
    QVERIFY(!m_trip->body()->saveAllButton()->isEnabled());
    // A click on a disabled button should do nothing. Waiting afterwards gives a wrongly started
    // write time to reach the device before the count is compared.
    QTest::mouseClick(m_trip->body()->saveAllButton(), Qt::LeftButton);
    QVERIFY(settled());
    QCOMPARE(m_trip->sim().params().writes().size(), writes);
}

void TestAnalysisRulePages::drawnLineWritesItsSlotOnly()
{
    AnalysisRulePage* p = start(kLines, kSeed + 11);
    QVERIFY(p);
    pagetest::choose(p->ruleNumber, 1);
    // One drag sets both ends of a line, where a region takes four clicks.
    previewmouse::drag(p->previewArea, QPoint(200, 40), QPoint(300, 120));
    QVERIFY(p->editor().complete(1));
    QVERIFY(m_trip->save());
    const QByteArray written = writtenItem(0);
    // Line slots lie 32 bytes apart, so rule 2 starts at 32 + 32 = 64. The ends (200, 40) and
    // (300, 120) become (375, 76) and (563, 230), four values of two bytes, so only 8 bytes may
    // change.
    QCOMPARE(slotValues(written, 64).mid(0, 4), (QVector<int>{375, 76, 563, 230}));
    QCOMPARE(pagetest::differences(m_trip->seededItem(ParamType::Pea, 0), written, {{64, 8}}), QString());
}

void TestAnalysisRulePages::ruleTypeStopsDrawingAndSetsItsBit()
{
    AnalysisRulePage* p = start(kLines, kSeed + 12);
    QVERIFY(p);
    pagetest::choose(p->ruleNumber, 1);
    pagetest::choose(p->ruleSwitch, 1);
    pagetest::choose(p->ruleType, 1);
    QVERIFY(!p->ruleBitsList->isEnabled());
    previewmouse::drag(p->previewArea, QPoint(200, 40), QPoint(300, 120));
    // The drag must leave no line behind, because rule 2 now has the type that is not drawn.
    QVERIFY(!p->editor().complete(1));
    QVERIFY(m_trip->save());
    const QByteArray seeded = m_trip->seededItem(ParamType::Pea, 0);
    const QByteArray written = writtenItem(0);
    // The types were seeded as 0, so bit 1, for rule 2, is the only one set.
    QCOMPARE(RecordBytes::u8(written, 25), quint8(0x02));
    QCOMPARE(RecordBytes::u8(written, 24), quint8(RecordBytes::u8(seeded, 24) | 0x02));
    // The range covers bytes 24 and 25, the switch and the type. The slot at 64 lies outside it
    // and so must still be as seeded, despite the drag.
    QCOMPARE(pagetest::differences(seeded, written, {{24, 2}}), QString());
}

QTEST_MAIN(TestAnalysisRulePages)
#include "tst_analysis_rule_pages.moc"
