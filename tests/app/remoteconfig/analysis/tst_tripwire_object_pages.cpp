// The tripwire and perimeter (30) and object left and removed (32) pages
// against simulated recorders and cameras through the real adapter, made by
// the dialog from the registry behind their hidden buttons, the preview
// through a fake: each control's own bytes, a rule or area drawn with the
// mouse, the rule lists' bits, records that come back untouched, the copy,
// the preview's stream and what the overlay draws.
#include "FakePreviewAdapter.h"
#include "HeadEdits.h"
#include "PreviewMouse.h"
#include "RecordingPainter.h"

#include <AnalysisPages.h>
#include <AnalysisRecordHead.h>
#include <AreaEditor.h>
#include <LineCrossing.h>
#include <OSCPage.h>
#include <PEAPage.h>
#include <PerimeterIntrusion.h>
#include <StationaryObject.h>
#include <TripwireEditor.h>

#include <ChangeControls.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

constexpr quint32 kTripSeed = 5660;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edits = HeadEdits<AnalysisRulePage>;
using Edit = Edits::Edit;

Configure tripDevice(int outputs)
{
    return [outputs](devsim::DeviceConfig& c) {
        c.profile.pokes[169] = uint8_t(outputs);
    };
}

} // namespace

Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestTripwireObjectPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void untouchedSavedTwiceGivesTheRecordsBack_data();
    void untouchedSavedTwiceGivesTheRecordsBack();
    void drawnLineAndPerimeterWriteTheirSlots();
    void tripwireRuleListsSetTheirBits();
    void drawnAndClearedAreasWriteTheirWords();
    void objectRuleListsSetTheirBits();
    void cameraSceneIsTheChannelWideList();
    void copyKeepsEachTargetsChannels();
    void enableRuleOnSave();
    void previewStream_data();
    void previewStream();
    void overlayDrawsTheRules();
    void refusedQueryDisablesThePage_data();
    void refusedQueryDisablesThePage();
    void ruleListBeforeTheFirstLoad();

private:
    AnalysisRulePage* start(int page, quint32 seed, Configure configure = tripDevice(2),
                            const QString& preset = "dvr");
    QByteArray written(int n) const { return m_trip->writtenItem(n); }

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<FakePreviewAdapter> m_preview;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestTripwireObjectPages::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AnalysisPages::install();
}

void TestTripwireObjectPages::cleanup()
{
    // The dialog goes with its pages: no preview may outlive them.
    m_trip.reset();
    if (m_preview)
        QCOMPARE(m_preview->live, 0);
    m_preview.reset();
    QVERIFY(!PEAPage::picture && !OSCPage::picture);
}

AnalysisRulePage* TestTripwireObjectPages::start(int page, quint32 seed, Configure configure, const QString& preset)
{
    m_preview = std::make_unique<FakePreviewAdapter>();
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // The dialog never offers these pages: their buttons stay hidden, and a
    // click on one makes the page from the registry and shows it.
    if (!m_trip->body()->pageButton(page)->isHidden()) {
        qWarning() << "page" << page << "is offered";
        return nullptr;
    }
    // The fields at the values the pages write: channel 1 analysed and no
    // other, lists within their entries but list 1478 of channel 1 past
    // them (it shows no entry), output bytes 0 or 1; on 30 a line in slot 1
    // and a perimeter in slot 3, the rest 0xFF; on 32 areas of rule 1 and
    // 3 (not in use), the others 0xFFFF.
    auto fix = [page](ParamType, RecordBinder::Part part, int item, QByteArray& r) {
        if (part != RecordBinder::Part::Item)
            return;
        RecordBytes::write(r, 8, 1, item == 0 ? 1 : 0);
        RecordBytes::write(r, 9, 1, quint32(item % 5));
        RecordBytes::write(r, 10, 1, item == 0 ? 9 : 1);
        RecordBytes::write(r, 11, 1, 2);
        for (int i = 12; i < 16; ++i)
            RecordBytes::write(r, i, 1, quint32(i % 2));
        for (int i = 20; i < 24; ++i)
            RecordBytes::write(r, i, 1, quint32((i + item) % 2));
        if (page == 30) {
            for (int i = 32; i < 288; ++i)
                r[i] = char(0xFF);
            const QVector<int> line{187, 96, 401, 300};
            for (int c = 0; c < 4; ++c)
                RecordBytes::write(r, 32 + 2 * c, 2, quint16(line[c] + 10 * item));
            for (int c = 0; c < 16; ++c)
                RecordBytes::write(r, 96 + 2 * c, 2, quint16(300 + 20 * c + item));
            RecordBytes::write(r, 25, 1, 0x04);
            return;
        }
        RecordBytes::write(r, 27, 1, 3);
        for (int i = 32; i < 40; ++i)
            r[i] = 0;
        for (int i = 40; i < 296; ++i)
            r[i] = char(0xFF);
        const QVector<int> area{80, 60, 300, 260};
        for (int c = 0; c < 4; ++c) {
            RecordBytes::write(r, 40 + 2 * c, 2, quint16(area[c] + item));
            RecordBytes::write(r, 40 + 64 + 8 + 2 * c, 2, quint16(area[c] + 300));
        }
    };
    auto* p = qobject_cast<AnalysisRulePage*>(m_trip->show(page, seed, &why, fix));
    if (!p)
        qWarning() << why;
    return p;
}

void TestTripwireObjectPages::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Edit>("edit");
    const auto choice = &Edits::choice;
    const auto check = &Edits::click<CheckBox>;
    const Edit outputRow = Edits::outputRow();
    const Edit channelRow = Edits::channelRow();
    for (int index : {30, 32}) {
        const QByteArray name = index == 30 ? "tripwire " : "object ";
        QTest::newRow(name + "list 1477") << index << 2 << "dvr" << choice(&AnalysisRecordHead::list1477);
        QTest::newRow(name + "list 1478 from no entry") << index << 2 << "dvr" << choice(&AnalysisRecordHead::list1478);
        QTest::newRow(name + "list 1470") << index << 2 << "dvr" << choice(&AnalysisRecordHead::list1470);
        QTest::newRow(name + "output list") << index << 1 << "dvr" << choice(&AnalysisRecordHead::outputList);
        QTest::newRow(name + "output row of two") << index << 2 << "dvr" << outputRow;
        QTest::newRow(name + "output row of five holds four") << index << 5 << "dvr" << outputRow;
        QTest::newRow(name + "check 1469") << index << 2 << "dvr" << check(&AnalysisRecordHead::check1469);
        QTest::newRow(name + "check 1475") << index << 2 << "dvr" << check(&AnalysisRecordHead::check1475);
        QTest::newRow(name + "check 1476") << index << 2 << "dvr" << check(&AnalysisRecordHead::check1476);
        QTest::newRow(name + "check 1472") << index << 2 << "dvr" << check(&AnalysisRecordHead::check1472);
        QTest::newRow(name + "channel row") << index << 2 << "dvr" << channelRow;
        QTest::newRow(name + "enable box") << index << 2 << "dvr" << Edits::click(&AnalysisRecordHead::enable);
    }
    // The tripwire page hides nothing on cameras.
    QTest::newRow("tripwire on a camera, list 1477") << 30 << 2 << "camera" << choice(&AnalysisRecordHead::list1477);
    QTest::newRow("tripwire on a camera, check 1475") << 30 << 2 << "camera" << check(&AnalysisRecordHead::check1475);
    QTest::newRow("object list 348") << 32 << 2 << "dvr" << Edits::next(&AnalysisRulePage::list348);
}

void TestTripwireObjectPages::eachControlWritesItsOwnBytes()
{
    QFETCH(int, page);
    QFETCH(int, outputs);
    QFETCH(QString, preset);
    QFETCH(Edit, edit);
    AnalysisRulePage* p = start(page, kTripSeed, tripDevice(outputs), preset);
    QVERIFY(p);
    QCOMPARE(p->head.outputRow->count(), std::min(outputs, 4));
    QVERIFY(p->previewRunning());
    const QVector<const QWidget*> changed = edit(p);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestTripwireObjectPages::untouchedSavedTwiceGivesTheRecordsBack_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("preset");
    QTest::newRow("tripwire on a recorder") << 30 << "dvr";
    QTest::newRow("tripwire on a camera") << 30 << "camera";
    QTest::newRow("object on a recorder") << 32 << "dvr";
    QTest::newRow("object on a camera") << 32 << "camera";
}

void TestTripwireObjectPages::untouchedSavedTwiceGivesTheRecordsBack()
{
    // Rules and areas whose trip through view pixels would move them, a list
    // showing no entry: all as the device sent them, save after save.
    QFETCH(int, page);
    QFETCH(QString, preset);
    AnalysisRulePage* p = start(page, kTripSeed + 1, tripDevice(2), preset);
    QVERIFY(p);
    QCOMPARE(p->head.list1478->currentIndex(), -1);
    for (int round = 0; round < 2; ++round) {
        m_trip->body()->saveButton()->setEnabled(true);
        m_trip->body()->saveButton()->click();
        QVERIFY(m_trip->settled());
        QCOMPARE(m_trip->unchanged(), QString());
    }
}

void TestTripwireObjectPages::drawnLineAndPerimeterWriteTheirSlots()
{
    // Slot 1 holds a line, slot 3 a perimeter (type bit 2): a line drawn
    // takes slot 2; with slot 4 made a perimeter, eight presses fill it.
    auto* p = qobject_cast<PEAPage*>(start(30, kTripSeed + 2));
    QVERIFY(p);
    QVERIFY(p->tripwires().complete(0) && p->tripwires().perimeter(2));
    QVERIFY(!p->ruleTypeCaption->isHidden());
    previewmouse::click(p->previewArea, QPoint(200, 40));
    previewmouse::click(p->previewArea, QPoint(300, 120));
    QVERIFY(p->tripwires().complete(1));
    pagetest::choose(p->ruleNumber, 3);
    pagetest::choose(p->ruleSwitch, 1);
    pagetest::choose(p->ruleType, 1);
    const QVector<QPoint> vertices{{20, 200}, {60, 190}, {100, 200}, {140, 220},
                                   {140, 280}, {100, 290}, {60, 280}, {20, 260}};
    for (int v = 0; v < 7; ++v)
        previewmouse::click(p->previewArea, vertices[v]);
    QCOMPARE(p->tripwires().drawing(), 3);
    previewmouse::click(p->previewArea, vertices[7]);
    QVERIFY(p->tripwires().complete(3));
    // A fifth rule is not drawn.
    previewmouse::click(p->previewArea, QPoint(200, 250));
    previewmouse::click(p->previewArea, QPoint(300, 250));
    QVERIFY(m_trip->save());
    const QByteArray seeded = m_trip->seededItem(ParamType::Pea, 0);
    const QByteArray w = written(0);
    QCOMPARE(RecordBytes::u16(w, 64), quint16(375));
    QCOMPARE(RecordBytes::u16(w, 66), quint16(76));
    QCOMPARE(RecordBytes::u16(w, 68), quint16(563));
    QCOMPARE(RecordBytes::u16(w, 70), quint16(230));
    for (int v = 0; v < 8; ++v) {
        QCOMPARE(int(RecordBytes::u16(w, 128 + 4 * v)), int(vertices[v].x() * 704.0 / 375));
        QCOMPARE(int(RecordBytes::u16(w, 130 + 4 * v)), int(vertices[v].y() * 576.0 / 300));
    }
    QCOMPARE(RecordBytes::u8(w, 25), quint8(0x0C));
    QCOMPARE(RecordBytes::u8(w, 24), quint8(RecordBytes::u8(seeded, 24) | 0x08));
    QCOMPARE(pagetest::differences(seeded, w, {{24, 2}, {64, 8}, {128, 32}}), QString());
}

void TestTripwireObjectPages::tripwireRuleListsSetTheirBits()
{
    // Rule 2 two-way sets bit 1 of byte 26; rule 1 made a perimeter drops its
    // line, and with nothing drawn its slot goes back empty.
    auto* p = qobject_cast<PEAPage*>(start(30, kTripSeed + 3));
    QVERIFY(p);
    const QByteArray seeded = m_trip->seededItem(ParamType::Pea, 0);
    pagetest::choose(p->ruleNumber, 1);
    pagetest::choose(p->ruleSwitch, 1);
    QVERIFY(p->ruleBitsList->isEnabled());
    pagetest::choose(p->ruleBitsList, 1 - (RecordBytes::u8(seeded, 26) >> 1 & 1));
    pagetest::choose(p->ruleNumber, 0);
    pagetest::choose(p->ruleSwitch, 1);
    pagetest::choose(p->ruleType, 1);
    QVERIFY(!p->ruleBitsList->isEnabled());
    QVERIFY(!p->tripwires().holds(0));
    QVERIFY(m_trip->save());
    const QByteArray w = written(0);
    QCOMPARE(RecordBytes::u8(w, 26), quint8(RecordBytes::u8(seeded, 26) ^ 0x02));
    QCOMPARE(RecordBytes::u8(w, 25), quint8(0x05));
    QCOMPARE(RecordBytes::u8(w, 24), quint8(RecordBytes::u8(seeded, 24) | 0x03));
    QCOMPARE(w.mid(32, 32), QByteArray(32, char(0xFF)));
    QCOMPARE(pagetest::differences(seeded, w, {{24, 3}, {32, 8}}), QString());
}

void TestTripwireObjectPages::drawnAndClearedAreasWriteTheirWords()
{
    // Rule 1 has area 1; its boxes put areas 1 and 2 in use, a drag draws
    // area 2; area 1 selected and cleared goes back as 0xFFFF.
    auto* p = qobject_cast<OSCPage*>(start(32, kTripSeed + 4));
    QVERIFY(p);
    QVERIFY(p->areas().exists(0, 0));
    QVERIFY(p->deleteButton->isHidden());
    pagetest::click(p->areaBoxes[0]);
    pagetest::click(p->areaBoxes[1]);
    QCOMPARE(p->areas().flags(0), 0x03);
    previewmouse::drag(p->previewArea, QPoint(200, 150), QPoint(260, 200));
    QVERIFY(p->areas().exists(0, 1));
    const QRect first = p->areas().area(0, 0);
    previewmouse::click(p->previewArea, first.center());
    QVERIFY(p->areas().isSelected(0, 0));
    p->clearButton->click();
    QVERIFY(!p->areas().exists(0, 0));
    QVERIFY(m_trip->save());
    const QByteArray seeded = m_trip->seededItem(ParamType::Osc, 0);
    const QByteArray w = written(0);
    QCOMPARE(RecordBytes::u8(w, 32), quint8(0x03));
    for (int c = 0; c < 4; ++c)
        QCOMPARE(RecordBytes::u16(w, 40 + 2 * c), quint16(0xFFFF));
    // (200, 150) .. (260, 200) rounded to the grid.
    QCOMPARE(RecordBytes::u16(w, 48), quint16(375));
    QCOMPARE(RecordBytes::u16(w, 50), quint16(288));
    QCOMPARE(RecordBytes::u16(w, 52), quint16(488));
    QCOMPARE(RecordBytes::u16(w, 54), quint16(384));
    QCOMPARE(pagetest::differences(seeded, w, {{32, 1}, {40, 16}}), QString());
}

void TestTripwireObjectPages::objectRuleListsSetTheirBits()
{
    // Rule 3: switch on, type "removed", scene "outdoor": bit 2 of bytes 24,
    // 25 and 26; the type and scene lists follow the switch alone.
    auto* p = start(32, kTripSeed + 5);
    QVERIFY(p);
    QVERIFY(p->list1424->isHidden());
    const QByteArray seeded = m_trip->seededItem(ParamType::Osc, 0);
    pagetest::choose(p->ruleNumber, 2);
    pagetest::choose(p->ruleSwitch, 0);
    QVERIFY(!p->ruleType->isEnabled() && !p->ruleBitsList->isEnabled());
    pagetest::choose(p->ruleSwitch, 1);
    pagetest::choose(p->ruleType, 1);
    QVERIFY(p->ruleBitsList->isEnabled());
    pagetest::choose(p->ruleBitsList, 1);
    QVERIFY(m_trip->save());
    const QByteArray w = written(0);
    for (int at : {24, 25, 26})
        QCOMPARE(RecordBytes::u8(w, at), quint8(RecordBytes::u8(seeded, at) | 0x04));
    QCOMPARE(pagetest::differences(seeded, w, {{24, 3}}), QString());
}

void TestTripwireObjectPages::cameraSceneIsTheChannelWideList()
{
    // On a camera byte 26 is the channel-wide list's index; the rows naming
    // other channels and the per-rule scene list go.
    auto* p = start(32, kTripSeed + 6, tripDevice(1), "camera");
    QVERIFY(p);
    QVERIFY(!p->list1424->isHidden());
    QVERIFY(p->ruleBitsList->isHidden());
    QVERIFY(p->channels->isHidden() && p->head.channelRow->isHidden() && p->head.list1477->isHidden());
    QVERIFY(!p->ruleType->isHidden());
    pagetest::chooseNext(p->list1424);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(p->list1424), QString());
    QCOMPARE(RecordBytes::u8(written(0), 26), quint8(p->list1424->currentIndex()));
}

void TestTripwireObjectPages::copyKeepsEachTargetsChannels()
{
    auto* p = start(30, kTripSeed + 7);
    QVERIFY(p);
    pagetest::click(p->head.check1476);
    QVERIFY(pagetest::copyTo(p->copyButton, p->copyDialog(), {2}));
    QVERIFY(m_trip->save());
    const QByteArray from = written(0);
    const QByteArray to = written(2);
    const QByteArray seededTo = m_trip->seededItem(ParamType::Pea, 2);
    QCOMPARE(to.mid(20), from.mid(20));
    QCOMPARE(to.mid(9, 7), from.mid(9, 7));
    QCOMPARE(RecordBytes::u8(to, 8), quint8(0));
    QCOMPARE(RecordBytes::u32(to, 16), RecordBytes::u32(seededTo, 16));
    QCOMPARE(pagetest::differences(m_trip->seededItem(ParamType::Pea, 1), written(1), {}), QString());
}

void TestTripwireObjectPages::enableRuleOnSave()
{
    // Channel 1 comes analysed; Save with channel 3 shown leaves channel 3
    // alone analysed.
    auto* p = start(32, kTripSeed + 8);
    QVERIFY(p);
    QVERIFY(p->head.enable->isChecked());
    p->channels->setCurrentIndex(2);
    pagetest::click(p->head.check1476);
    QVERIFY(m_trip->save());
    QCOMPARE(RecordBytes::u8(written(0), 8), quint8(0));
    QCOMPARE(RecordBytes::u8(written(2), 8), quint8(1));
}

void TestTripwireObjectPages::previewStream_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("stream");
    QTest::addColumn<int>("mode");
    // A hybrid recorder is no recorder with IP channels to the tripwire page.
    QTest::newRow("tripwire, hybrid recorder: sub stream, mode 3") << 30 << "hybrid" << 1 << 3;
    QTest::newRow("object, hybrid recorder: by its channel") << 32 << "hybrid" << 0 << 7;
    QTest::newRow("tripwire, older recorder: mode 3") << 30 << "dvr" << 1 << 3;
}

void TestTripwireObjectPages::previewStream()
{
    QFETCH(int, page);
    QFETCH(QString, preset);
    QFETCH(int, stream);
    QFETCH(int, mode);
    AnalysisRulePage* p = start(page, kTripSeed + 9, tripDevice(2), preset);
    QVERIFY(p);
    QVERIFY(p->previewRunning());
    QVERIFY(page == 30 ? PEAPage::picture : OSCPage::picture);
    QCOMPARE(int(m_preview->starts.back().net.type), stream);
    QCOMPARE(int(m_preview->starts.back().net.previewMode), mode);
    p->channels->setCurrentIndex(1);
    QCOMPARE(int(m_preview->starts.back().net.channel), 1);
    QCOMPARE(m_preview->live, 1);
}

void TestTripwireObjectPages::overlayDrawsTheRules()
{
    {
        // The tripwire page: the line yellow with its ends and one-way mark,
        // the perimeter closed; no text items.
        auto* p = qobject_cast<PEAPage*>(start(30, kTripSeed + 10));
        QVERIFY(p);
        RecordingPainter painter;
        p->paintRules(painter);
        QCOMPARE(painter.matching("line").size(), 2 + 8);
        QCOMPARE(painter.matching("line").first().section(' ', -1), QStringLiteral("255,255,0"));
        QCOMPARE(painter.matching("text").size(), 0);
        m_preview->draw();
        QVERIFY(m_preview->osd.empty());
        cleanup();
    }
    // The object page: areas in use only, blue, those of the rule chosen
    // last red. Rule 3's area 2, grid (380, 360), shows at (202, 188).
    auto* p = qobject_cast<OSCPage*>(start(32, kTripSeed + 11));
    QVERIFY(p);
    pagetest::choose(p->ruleNumber, 2);
    pagetest::click(p->areaBoxes[1]);
    RecordingPainter chosen;
    p->paintRules(chosen);
    pagetest::choose(p->ruleNumber, 0);
    RecordingPainter other;
    p->paintRules(other);
    QCOMPARE(chosen.calls, QStringList{"outline 202,188 4 255,0,0"});
    QCOMPARE(other.calls, QStringList{"outline 202,188 4 0,0,255"});
}

void TestTripwireObjectPages::refusedQueryDisablesThePage_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("tripwire") << 30;
    QTest::newRow("object") << 32;
}

void TestTripwireObjectPages::refusedQueryDisablesThePage()
{
    // Refresh refused: the page is disabled and its mouse draws nothing; the
    // next query that answers gives it back.
    QFETCH(int, page);
    AnalysisRulePage* p = start(page, kTripSeed + 12);
    QVERIFY(p);
    m_trip->sim().faults().setRefusal(211, 1);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(!p->isEnabled());
    m_trip->sim().faults().setRefusal(211, 0);
    QString why;
    QVERIFY2(m_trip->refresh(page, &why), qPrintable(why));
    QVERIFY(p->isEnabled());
    QVERIFY(p->editor().complete(0));
}

void TestTripwireObjectPages::ruleListBeforeTheFirstLoad()
{
    // Until a channel is loaded the rule-number list shows rule 2 on the
    // region pages and rule 1 elsewhere.
    QCOMPARE(PEAPage(nullptr, 4).ruleNumber->currentText(), QStringLiteral("1"));
    QCOMPARE(OSCPage(nullptr, 4).ruleNumber->currentText(), QStringLiteral("1"));
    QCOMPARE(LineCrossing(nullptr, 4).ruleNumber->currentText(), QStringLiteral("1"));
    QCOMPARE(PerimeterIntrusion(nullptr, 4).ruleNumber->currentText(), QStringLiteral("2"));
    QCOMPARE(StationaryObject(nullptr, 4).ruleNumber->currentText(), QStringLiteral("2"));
}

QTEST_MAIN(TestTripwireObjectPages)
#include "tst_tripwire_object_pages.moc"
