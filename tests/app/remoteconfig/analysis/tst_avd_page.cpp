// The abnormal video detection page (31) against simulated devices through
// the real adapter. The dialog never offers its button, so the page is made
// by the registry from the hidden button as the dialog makes any page: each
// control's own bytes, the condition word, the outputs' four bytes, the
// channel row's one word, values outside the controls, the copy, at most 64
// channels, a refused query, and the device's own records edited and stored.
#include "HeadEdits.h"

#include <AVDPage.h>
#include <AnalysisPages.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>
#include <Slider.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Each test that calls start() passes this or adds its own offset of 1 to 8, so no two of them ask
// for the same seed.
constexpr quint32 kSeed = 5670;
constexpr int kPage = 31;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edits = HeadEdits<AVDPage>;
using Edit = Edits::Edit;
using Fix = pagetest::PageRoundTrip::Fix;

// Returns a closure that the round trip applies to the simulated device's configuration. Poke 169
// carries the output count: with 1 the page shows a list, from 2 on a row of buttons. Leaving
// channels at 0 keeps the preset's own channel count. Both numbers are narrowed to one byte, so
// they must stay below 256.
Configure avdDevice(int outputs, int channels = 0)
{
    return [=](devsim::DeviceConfig& c) {
        c.profile.pokes[416] = 0x08;
        c.profile.pokes[169] = uint8_t(outputs);
        if (channels > 0)
            c.profile.channels = uint8_t(channels);
    };
}

} // namespace

// Edit is a data column of eachControlWritesItsOwnBytes, and QTest::addColumn takes only types
// known to Qt's meta type system. The macro specialises a template of Qt's, so it has to stand
// outside the unnamed namespace.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestAvdPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void conditionWord_data();
    void conditionWord();
    void outputsHoldFourBytesAtMost_data();
    void outputsHoldFourBytesAtMost();
    void channelRowHoldsItsWord_data();
    void channelRowHoldsItsWord();
    void untouchedSavedTwiceGivesTheRecordsBack_data();
    void untouchedSavedTwiceGivesTheRecordsBack();
    void valuesOutsideTheControlsGoBackAsLoaded();
    void copyKeepsEachTargetsChannelWord();
    void channelsAtMost64_data();
    void channelsAtMost64();
    void refusedQueryDisablesUntilALaterOneLoads();
    void hiddenButtonOpensTheDevicesRecords();

private:
    // Builds m_trip and opens the page on it. Returns null on failure after logging the reason, so
    // callers check the pointer before using it.
    AVDPage* start(quint32 seed, Configure configure, const QString& preset = "dvr", Fix extra = {});
    // The record as the device sent it, and below it the record as the page wrote it. Both count
    // from 0: channel 1 is item 0 and channel 40 is item 39.
    QByteArray seeded(int n) const { return m_trip->seededItem(ParamType::Avd, n); }
    QByteArray written(int n) const { return m_trip->writtenItem(n); }

    // Built once for the whole run, while m_trip is made anew for each row. It is declared first
    // so that it is destroyed after the trip.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

// The registry has to know the analysis pages before any trip asks for a page by its number, so
// they are installed once here, after the environment exists.
void TestAvdPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AnalysisPages::install();
}

// QtTest calls this after each row, also when a failed check has left the test early, so a trip
// never lives on into the next row.
void TestAvdPage::cleanup()
{
    m_trip.reset();
}

// Works in two steps, each of which can fail: the trip is started with the preset and the
// configured device, then page 31 is shown with seeded records that have passed through the fix
// below.
AVDPage* TestAvdPage::start(quint32 seed, Configure configure, const QString& preset, Fix extra)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // The fields at the values the page writes: the condition word's bits
    // past the boxes clear, one 0/1 byte per output.
    auto fix = [extra](ParamType type, RecordBinder::Part part, int item, QByteArray& r) {
        // Only the per-channel items hold the fields set here. Every other part of the data keeps
        // its seeded bytes.
        if (part != RecordBinder::Part::Item)
            return;
        // Bytes 1 to 3 of the word hold bits 8-31, which the page clears on saving. Left at seeded
        // values they would differ after any edit of the record, and tests that allow one
        // control's bytes to change would fail. Byte 0 stays as seeded because the eight boxes
        // cover it.
        RecordBytes::write(r, AVDPage::ConditionWord + 1, 3, 0);
        // Neighbouring outputs and neighbouring channels get opposite values: item 0 holds 0,1,0,1
        // and item 1 holds 1,0,1,0. A byte taken from the wrong output or the next channel
        // therefore shows up.
        for (int i = 0; i < 4; ++i)
            RecordBytes::write(r, AVDPage::Outputs + i, 1, quint32((i + item) % 2));
        // Runs last, so a test can put back values that the lines above have just normalised, as
        // conditionWord does with bits 8-31.
        if (extra)
            extra(type, part, item, r);
    };
    auto* page = m_trip->show<AVDPage>(kPage, seed, &why, fix);
    if (!page)
        qWarning() << why;
    return page;
}

// Each row holds an Edit: a function that does one user action on the page and returns the widgets
// it touched. The test then lets only the bytes of those widgets differ.
void TestAvdPage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("outputs");
    QTest::addColumn<Edit>("edit");
    // These helpers take pointers to members because no page exists yet when the rows are built.
    // The member is looked up on the real page once the Edit runs.
    const auto choice = &Edits::choice;
    const auto check = &Edits::click<CheckBox>;
    // The boxes sit in an array, which a pointer to a member cannot index, so the bit is captured
    // instead. It is captured by value because the Edit outlives this call.
    auto condition = [](int bit) {
        return Edit([bit](AVDPage* p) -> QVector<const QWidget*> {
            pagetest::click(p->conditions[bit]);
            return {p->conditions[bit]};
        });
    };
    const Edit sensitivity([](AVDPage* p) -> QVector<const QWidget*> {
        // Ends on a different value from 1 to 5 whatever was loaded: 3 goes to 4, and 5 wraps
        // round to 1. Sliding to a fixed value could hit the loaded one and change nothing.
        pagetest::slide(p->sensitivity, p->sensitivity->value() % 5 + 1);
        return {p->sensitivity};
    });
    const Edit outputRow = Edits::outputRow();
    const Edit channelRow = Edits::channelRow();
    QTest::newRow("enable box") << "dvr" << 2 << Edits::click(&AnalysisRecordHead::enable);
    QTest::newRow("sensitivity") << "dvr" << 2 << sensitivity;
    QTest::newRow("list 1477 at 10") << "dvr" << 2 << choice(&AnalysisRecordHead::list1477);
    QTest::newRow("list 1478 at 11") << "dvr" << 2 << choice(&AnalysisRecordHead::list1478);
    QTest::newRow("list 1470 at 25") << "dvr" << 2 << choice(&AnalysisRecordHead::list1470);
    QTest::newRow("condition of bit 0") << "dvr" << 2 << condition(0);
    QTest::newRow("condition of bit 3") << "dvr" << 2 << condition(3);
    // The dvr preset shows only four boxes, so the box of bit 7 needs a preset that shows all
    // eight.
    QTest::newRow("condition of bit 7 on a network recorder") << "nvr" << 2 << condition(7);
    // One output, because with two or more the page hides this list and shows the row of buttons
    // instead.
    QTest::newRow("output list at 16") << "dvr" << 1 << choice(&AnalysisRecordHead::outputList);
    QTest::newRow("output row") << "dvr" << 2 << outputRow;
    QTest::newRow("channel row at 20") << "dvr" << 2 << channelRow;
    QTest::newRow("check 1469 at 24") << "dvr" << 2 << check(&AnalysisRecordHead::check1469);
    QTest::newRow("check 1475 at 26") << "dvr" << 2 << check(&AnalysisRecordHead::check1475);
    QTest::newRow("check 1476 at 27") << "dvr" << 2 << check(&AnalysisRecordHead::check1476);
    QTest::newRow("check 1472 at 28") << "dvr" << 2 << check(&AnalysisRecordHead::check1472);
    QTest::newRow("camera, condition of bit 5") << "camera" << 1 << condition(5);
    QTest::newRow("camera, list 1478") << "camera" << 1 << choice(&AnalysisRecordHead::list1478);
}

// The edit runs before the save and names its widgets, so each row carries both the action and the
// bytes it may touch. An empty text from onlyChanged() means nothing else differs; otherwise
// QCOMPARE prints that text.
void TestAvdPage::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(int, outputs);
    QFETCH(Edit, edit);
    AVDPage* p = start(kSeed, avdDevice(outputs), preset);
    QVERIFY(p);
    const QVector<const QWidget*> changed = edit(p);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestAvdPage::conditionWord_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("bit");
    // The expected word is 0xF0 with the clicked bit flipped: bit 0 was clear and gives 0xF1, bit
    // 7 was set and gives 0x70, bit 1 gives 0xF2.
    QTest::addColumn<quint32>("word");
    // The device sent 0xABCD12F0: boxes 4-7 checked, bits 8-31 set.
    QTest::newRow("older recorder: four boxes, bits 4-7 kept") << "dvr" << 4 << 0 << 0xF1u;
    QTest::newRow("network recorder: eight boxes") << "nvr" << 8 << 7 << 0x70u;
    QTest::newRow("camera: eight boxes") << "camera" << 8 << 1 << 0xF2u;
}

void TestAvdPage::conditionWord()
{
    // Whatever box changed, the word goes back with bits 8-31 clear; hidden
    // boxes still carry their bits.
    QFETCH(QString, preset);
    QFETCH(int, shown);
    QFETCH(int, bit);
    QFETCH(quint32, word);
    // This fix runs after the one in start() and sets bits 8-31 again in every record. Record 0
    // has to lose them on saving, while record 1, which the page never shows, has to keep them.
    AVDPage* p = start(kSeed + 1, avdDevice(2), preset, [](ParamType, RecordBinder::Part, int, QByteArray& r) {
        RecordBytes::write(r, AVDPage::ConditionWord, 4, 0xABCD12F0u);
    });
    QVERIFY(p);
    int visible = 0;
    // isHidden() tells whether the box itself was hidden. isVisible() would also depend on whether
    // the parent windows are on screen.
    for (CheckBox* box : p->conditions)
        visible += box->isHidden() ? 0 : 1;
    QCOMPARE(visible, shown);
    pagetest::click(p->conditions[bit]);
    QVERIFY(m_trip->save());
    QCOMPARE(RecordBytes::u32(written(0), AVDPage::ConditionWord), word);
    // The four bytes of the word are exempt here because the line above has compared them exactly.
    // The rest of the record has to match the seed.
    QCOMPARE(pagetest::differences(seeded(0), written(0), {{AVDPage::ConditionWord, 4}}), QString());
    // Channels never shown go back as they came.
    QCOMPARE(pagetest::differences(seeded(1), written(1), {}), QString());
}

void TestAvdPage::outputsHoldFourBytesAtMost_data()
{
    QTest::addColumn<int>("outputs");
    // The number of buttons expected in the row; 0 means that the page shows the list in its
    // place.
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("cell"); // the row's cell pressed; -1: the list's next entry
    QTest::newRow("one output: a list on byte 16") << 1 << 0 << -1;
    QTest::newRow("two outputs: bytes 16-17") << 2 << 2 << 1;
    QTest::newRow("three outputs: bytes 16-18") << 3 << 3 << 2;
    // The fifth output gets no button: bytes 16-19 are the last ones for outputs, and the channel
    // word starts at byte 20.
    QTest::newRow("five outputs: four buttons, bytes 16-19") << 5 << 4 << 3;
}

void TestAvdPage::outputsHoldFourBytesAtMost()
{
    QFETCH(int, outputs);
    QFETCH(int, buttons);
    QFETCH(int, cell);
    AVDPage* p = start(kSeed + 2, avdDevice(outputs));
    QVERIFY(p);
    // Exactly one of the two controls is in use, so the list is hidden whenever the row has
    // buttons and the other way round.
    QCOMPARE(p->head.outputList->isHidden(), buttons > 0);
    QCOMPARE(p->head.outputRow->isHidden(), buttons == 0);
    if (buttons > 0)
        QCOMPARE(p->head.outputRow->count(), buttons);
    // The list edits the same byte as cell 0, so its -1 is raised to 0. Cell 3 gives byte 19.
    const int byte = AVDPage::Outputs + std::max(cell, 0);
    if (cell < 0)
        pagetest::chooseNext(p->head.outputList);
    else
        pagetest::pressCell(p->head.outputRow, cell);
    QVERIFY(m_trip->save());
    // Flipping bit 0 is the whole change because start() has left 0 or 1 in these bytes. Record 0
    // holds 0,1,0,1, so cell 1 goes from 1 to 0 and cell 2 from 0 to 1. The cast is needed because
    // the exclusive or yields an int and QCOMPARE wants equal types.
    QCOMPARE(RecordBytes::u8(written(0), byte), quint8(RecordBytes::u8(seeded(0), byte) ^ 1));
    // The channel word after the output bytes is not theirs.
    QCOMPARE(pagetest::differences(seeded(0), written(0), {{byte, 1}}), QString());
}

// Both counts lie above 32, the size of the row, so the last channel's own number has no button in
// it.
void TestAvdPage::channelRowHoldsItsWord_data()
{
    QTest::addColumn<int>("channels");
    QTest::newRow("33 channels") << 33;
    QTest::newRow("40 channels") << 40;
}

void TestAvdPage::channelRowHoldsItsWord()
{
    // A row of 32 buttons shows each channel's own word, also after another
    // channel's, and its last button is bit 31 of the shown channel's word.
    QFETCH(int, channels);
    AVDPage* p = start(kSeed + 3, avdDevice(2, channels));
    QVERIFY(p);
    QCOMPARE(p->channels->count(), channels);
    QCOMPARE(p->head.channelRow->count(), 32);
    // The first element of getData() holds the row's 32 buttons as a bit mask. The cast makes the
    // comparison unsigned, which matters once bit 31 is set.
    QCOMPARE(quint32(p->head.channelRow->getData()[0]), RecordBytes::u32(seeded(0), AVDPage::RecordChannels));
    // Choosing the channel loads its record into the controls, so the row now has to show that
    // record's word and not the first channel's.
    p->channels->setCurrentIndex(channels - 1);
    const quint32 word = RecordBytes::u32(seeded(channels - 1), AVDPage::RecordChannels);
    QCOMPARE(quint32(p->head.channelRow->getData()[0]), word);
    // Button 31 flips the top bit only: a word of 0x00000001 would be stored as 0x80000001.
    pagetest::pressCell(p->head.channelRow, 31);
    QVERIFY(m_trip->save());
    QCOMPARE(RecordBytes::u32(written(channels - 1), AVDPage::RecordChannels), word ^ 0x80000000u);
    QCOMPARE(m_trip->onlyChanged(p->head.channelRow), QString());
    QCOMPARE(pagetest::differences(seeded(0), written(0), {}), QString());
}

void TestAvdPage::untouchedSavedTwiceGivesTheRecordsBack_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("outputs");
    QTest::newRow("older recorder, two outputs") << "dvr" << 2;
    QTest::newRow("network recorder, one output") << "nvr" << 1;
    QTest::newRow("camera, four outputs") << "camera" << 4;
}

void TestAvdPage::untouchedSavedTwiceGivesTheRecordsBack()
{
    QFETCH(QString, preset);
    QFETCH(int, outputs);
    AVDPage* p = start(kSeed + 4, avdDevice(outputs), preset);
    QVERIFY(p);
    // The second round saves what the first one left in the page, so a value that shifts a little
    // with each save would show up.
    for (int round = 0; round < 2; ++round) {
        // click() does nothing on a disabled button, so it is enabled by hand to force a save of a
        // page without edits.
        m_trip->body()->saveButton()->setEnabled(true);
        m_trip->body()->saveButton()->click();
        QVERIFY(m_trip->settled());
        QCOMPARE(m_trip->unchanged(), QString());
    }
}

void TestAvdPage::valuesOutsideTheControlsGoBackAsLoaded()
{
    // Lists that show no entry, a slider below its range and an output byte
    // past the list's two entries keep the device's bytes.
    AVDPage* p = start(kSeed + 5, avdDevice(1), "dvr", [](ParamType, RecordBinder::Part, int, QByteArray& r) {
        RecordBytes::write(r, AVDPage::ListA, 1, 9);
        RecordBytes::write(r, AVDPage::ListB, 1, 200);
        RecordBytes::write(r, AVDPage::ListC, 1, 4);
        RecordBytes::write(r, AVDPage::Sensitivity, 1, 0);
        // With one output byte 16 belongs to the list, whose entries stand for 0 and 1. The 7
        // replaces the value that start() has written there.
        RecordBytes::write(r, AVDPage::Outputs, 1, 7);
    });
    QVERIFY(p);
    // An index of -1 means that no entry is chosen. Writing that index back would turn the byte
    // into 255, so the save has to keep the loaded byte.
    QCOMPARE(p->head.list1477->currentIndex(), -1);
    QCOMPARE(p->head.list1478->currentIndex(), -1);
    QCOMPARE(p->head.list1470->currentIndex(), -1);
    QCOMPARE(p->head.outputList->currentIndex(), -1);
    // An edit of another control in the same record gives the save something to write. The
    // comparison after it then shows that the odd values in the other five fields came through.
    pagetest::click(p->head.check1469);
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->onlyChanged(p->head.check1469), QString());
}

void TestAvdPage::copyKeepsEachTargetsChannelWord()
{
    // From channel 2 to channels 1 and 40 of a 64-channel recorder: records
    // 0 and 39 take bytes 8-39 but their own channel word, no other changes.
    AVDPage* p = start(kSeed + 6, avdDevice(2, 64));
    QVERIFY(p);
    p->channels->setCurrentIndex(1);
    // The edit is not saved before the copy, so the targets have to receive the value on the page
    // and not the one loaded from the device.
    pagetest::click(p->head.check1476);
    p->copyButton->click();
    CopyWidget* copy = p->copyDialog().widget();
    QVERIFY(copy);
    // The channel copied from cannot be chosen as its own target.
    QVERIFY(!copy->channelBoxes[1]->isEnabled());
    copy->channelBoxes[0]->setChecked(true);
    copy->channelBoxes[39]->setChecked(true);
    copy->okButton->click();
    QVERIFY(m_trip->save());
    const QByteArray from = written(1);
    // Any value but 0 counts as checked, so the click stores 0 for it, and 1 for a loaded 0.
    QCOMPARE(RecordBytes::u8(from, AVDPage::Check1476), quint8(RecordBytes::u8(seeded(1), AVDPage::Check1476) ? 0 : 1));
    for (int target : {0, 39}) {
        const QByteArray to = written(target);
        // The record is compared in four pieces: bytes 0-7 and 20-23 stay the target's own, while
        // bytes 8-19 and everything from 24 on come from the source.
        QCOMPARE(to.left(8), seeded(target).left(8));
        QCOMPARE(to.mid(8, 12), from.mid(8, 12));
        QCOMPARE(to.mid(20, 4), seeded(target).mid(20, 4));
        QCOMPARE(to.mid(24), from.mid(24));
    }
    // Records 0 and 39 are the targets and record 1 is the source. All others have to go back as
    // they came.
    for (int n = 2; n < 64; ++n)
        if (n != 39)
            QCOMPARE(pagetest::differences(seeded(n), written(n), {}), QString());
}

void TestAvdPage::channelsAtMost64_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("divisor");
    QTest::addColumn<int>("listed");
    QTest::addColumn<int>("records"); // queried, offered to the copy and written
    // The divisor shortens only the list of channels, 16 / 2 = 8. All 16 records are still
    // queried, offered and written.
    QTest::newRow("divisor 2 of 16 channels lists 8") << 16 << 2 << 8 << 16;
    QTest::newRow("80 channels stop at 64") << 80 << 1 << 64 << 64;
}

void TestAvdPage::channelsAtMost64()
{
    QFETCH(int, channels);
    QFETCH(int, divisor);
    QFETCH(int, listed);
    QFETCH(int, records);
    Configure device = [channels, divisor](devsim::DeviceConfig& c) {
        // Starts from the usual device and adds the divisor, so both tests describe their outputs
        // and channels the same way.
        avdDevice(2, channels)(c);
        c.profile.pokes[235] = uint8_t(divisor);
    };
    AVDPage* p = start(kSeed + 7, device);
    QVERIFY(p);
    QCOMPARE(p->channels->count(), listed);
    // The last listed channel is index 7 in the first row and 63 in the second, so the edit lands
    // at the far end of the list.
    p->channels->setCurrentIndex(listed - 1);
    pagetest::click(p->head.check1472);
    p->copyButton->click();
    QVERIFY(p->copyDialog().widget());
    QCOMPARE(p->copyDialog().widget()->itemCount, records);
    // Closed without copying, so that the edited box stays the only change in the write.
    p->copyDialog().close();
    QVERIFY(m_trip->save());
    QCOMPARE(m_trip->sim().params().writes().back().items.size(), size_t(records));
    QCOMPARE(m_trip->onlyChanged(p->head.check1472), QString());
}

void TestAvdPage::refusedQueryDisablesUntilALaterOneLoads()
{
    AVDPage* p = start(kSeed + 8, avdDevice(2));
    QVERIFY(p);
    // A refusal of 1 makes the device turn the request down, and 0 further down lifts it again.
    m_trip->sim().faults().setRefusal(211, 1);
    m_trip->body()->refreshButton()->click();
    QVERIFY(m_trip->settled());
    // The page object stays and is only disabled; the same pointer is used after the later
    // refresh.
    QVERIFY(!p->isEnabled());
    m_trip->sim().faults().setRefusal(211, 0);
    QString why;
    QVERIFY2(m_trip->refresh(kPage, &why), qPrintable(why));
    QVERIFY(p->isEnabled());
    // Being enabled is not enough: the controls also have to show the first channel's record
    // again.
    QCOMPARE(p->sensitivity->value(), int(RecordBytes::u8(seeded(0), AVDPage::Sensitivity)));
}

// Goes past start(), so nothing is seeded or normalised. The expected values come from the
// simulator's own records, read before and after the edit.
void TestAvdPage::hiddenButtonOpensTheDevicesRecords()
{
    // As a new user opens it: the button is never offered, yet the page is
    // made from it and shows, edits and stores the device's own records.
    m_trip = std::make_unique<pagetest::PageRoundTrip>("dvr", avdDevice(2));
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    QVERIFY(body->pageButton(kPage)->isHidden());
    // A page that is offered, as a contrast: page 31 is hidden on its own and not because the
    // whole dialog is.
    QVERIFY(!body->pageButton(55)->isHidden());
    // click() works on a hidden button as long as it is enabled, which is how the page can be made
    // here at all.
    body->pageButton(kPage)->click();
    QVERIFY(m_trip->settled());
    auto* p = qobject_cast<AVDPage*>(body->page(kPage));
    QVERIFY(p);
    QVERIFY(p->isEnabled());
    QCOMPARE(p->infoLabel->text(), QStringLiteral("t1405"));
    p->channels->setCurrentIndex(1);
    // A copy taken before the edit. Item 1 is channel 2, and the byte numbers below are written
    // out: 8 the enable box, 9 the sensitivity, 16 and 17 the two outputs, 24 the box 1469.
    const devsim::ParamSeed before = m_trip->sim().params().current(567);
    QCOMPARE(p->sensitivity->value(), int(before.items.at(1).at(9)));
    QCOMPARE(p->head.enable->isChecked(), before.items.at(1).at(8) != 0);
    // Output 2 as the device has it; the row follows the record box.
    QCOMPARE(p->head.outputRow->getData()[0], before.items.at(1).at(16) | before.items.at(1).at(17) << 1);
    pagetest::click(p->head.check1469);
    // The click may check or clear the box, depending on the record, so the row is compared with
    // the box's state and not with a fixed value.
    QCOMPARE(p->head.outputRow->isEnabled(), p->head.check1469->isChecked());
    pagetest::slide(p->sensitivity, 5);
    // Checked before the click, since a click on a disabled save button would do nothing and the
    // comparisons below would then fail for a less clear reason.
    QVERIFY(m_trip->saveOffered());
    body->saveButton()->click();
    QVERIFY(m_trip->settled());
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t613 %1 t651, t652").arg(p->pageName()));
    const devsim::ParamSeed after = m_trip->sim().params().current(567);
    QCOMPARE(int(after.items.at(1).at(9)), 5);
    QCOMPARE(after.items.at(1).at(24), uint8_t(p->head.check1469->isChecked() ? 1 : 0));
    // Channel 1 was never edited, so its whole record has to be the same in the device after the
    // save.
    QCOMPARE(after.items.at(0), before.items.at(0));
}

// Builds a QApplication, which the dialog's widgets need.
QTEST_MAIN(TestAvdPage)
#include "tst_avd_page.moc"
