// The exception events, camera alarm input and alarm block pages against
// simulated devices through the real adapter: each control's own bytes, the
// events' wire order and their output rows by output count, the coding of
// the delay list, the record rows that follow their boxes, and the
// dialog's paths (Save in the store, Default, a refused query).
#include <AlarmBlock.h>
#include <AlarmLinkage.h>
#include <AlarmPages.h>
#include <EventsPage.h>
#include <NewIPCAlarmPage.h>

#include <ChangeControls.h>
#include <Model_ServiceLocator.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TqComboBox.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

// QFETCH can carry a type of our own only once it is declared to the meta-type system, and the
// macro has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(pagetest::PageRoundTrip::Shape)

namespace {

// Tests that lay seeded records add their own small offset to this, so they work on different
// record contents while a failure stays repeatable.
constexpr quint32 kSeed = 6901;
constexpr int kAlarmIn = 16;
constexpr int kEvents = 28;
constexpr int kBlock = 41;
constexpr int kOutputsByte = 169;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(RecordPage*)>;

// Returns a configuration step that sets the simulated device's output count: outputs(4) puts 4
// into profile byte 169. The count is captured by value, because the step runs later, when the
// device is set up.
Configure outputs(int n)
{
    return [n](devsim::DeviceConfig& c) { c.profile.pokes[kOutputsByte] = uint8_t(n); };
}

// The output bytes made what the row can show: 0 or 1, alternating.
void eventOutputsFix(ParamType type, RecordBinder::Part, int, QByteArray& record)
{
    // The same fix is offered records of other types too, and those must keep their seeded bytes.
    if (type != ParamType::Events)
        return;
    // Byte 13 holds the delay, and 0 is the first entry's value in both codings, so the delay list
    // has an entry to show.
    record[13] = 0;
    // Bytes 16 to 31 become 0, 1, 0, 1 and so on, so an odd output such as the fourth, byte 19,
    // starts at 1.
    for (int k = 0; k < 16; ++k)
        record[16 + k] = char(k % 2);
}

// Makes an edit that moves one list to another entry and reports that list as the changed control.
// It keeps a pointer to member rather than a control, since the data rows are built before any
// page exists; the row's page index must therefore lead to a page of type Page.
template <class Page>
Edit chooseNext(ComboBox* Page::*control)
{
    return [control](RecordPage* p) -> QVector<const QWidget*> {
        auto* page = qobject_cast<Page*>(p);
        pagetest::chooseNext(page->*control);
        return {page->*control};
    };
}

// The check box counterpart of chooseNext: the member is looked up on the live page when the edit
// runs, then clicked and reported as changed.
template <class Page>
Edit clickBox(CheckBox* Page::*control)
{
    return [control](RecordPage* p) -> QVector<const QWidget*> {
        auto* page = qobject_cast<Page*>(p);
        pagetest::click(page->*control);
        return {page->*control};
    };
}

// Whatever the seeds held, the events page's delay list shows an entry:
// the value of its first entry.
void eventsFix(ParamType type, RecordBinder::Part, int, QByteArray& record)
{
    if (type == ParamType::Events)
        record[13] = 0;
}

} // namespace

// Both aliases name std::function types used as data columns, so they are declared before the
// first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestAlarmPages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void eventsWireOrder();
    void eventOutputs_data();
    void eventOutputs();
    void delayCoding_data();
    void delayCoding();
    void delayOffered_data();
    void delayOffered();
    void recordRowFollowsItsBox_data();
    void recordRowFollowsItsBox();
    void cameraBoxesByIpcInfo_data();
    void cameraBoxesByIpcInfo();
    void valueBeyondTheListGoesBackAsRead_data();
    void valueBeyondTheListGoesBackAsRead();
    void throughTheDialog_data();
    void throughTheDialog();
    void noSaveWithoutLoadedRecords();
    void cameraAlarmItemsPastItsSlot_data();
    void cameraAlarmItemsPastItsSlot();

private:
    // sd: the camera's SD-card page value, which the pages take as IPC info.
    RecordPage* start(const QString& preset, int index, quint32 seed, Configure configure = {},
                      pagetest::PageRoundTrip::Fix fix = {}, int sd = -1);

    // Members are destroyed in reverse order, so the trip goes before the environment it runs in.
    // The environment lasts for the whole test class, while a trip belongs to one test row or one
    // pass within it.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

// Runs once before the first test: the environment is set up and the alarm pages are installed
// before any trip starts a dialog.
void TestAlarmPages::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AlarmPages::install();
}

// Runs after each data row, also after one that failed, because a failing check returns from the
// test early. The Tavol setting belongs to the shared settings object, so it is put back here to
// keep it from reaching the next row.
void TestAlarmPages::cleanup()
{
    m_trip.reset();
    Model_ServiceLocator::getSettings()->bool_support_company_Tavol = false;
}

// Starts a new simulated device and dialog, then returns the page at index filled from freshly
// seeded records. On failure it logs the reason and returns null, so callers check the page before
// using it. The trip stays in m_trip, where the test saves and compares through it.
RecordPage* TestAlarmPages::start(const QString& preset, int index, quint32 seed, Configure configure,
                                  pagetest::PageRoundTrip::Fix fix, int sd)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // Set after start(), which brings the device up, and before the refresh below, so the page is
    // filled with this value in place.
    m_trip->device()->m_sdcardPageShow = sd;
    // The dialog may have opened on this page before the seeds were laid:
    // Refresh reads them, as the operator's Refresh would.
    RecordPage* page = m_trip->showRefreshed(index, seed, &why, std::move(fix));
    if (!page)
        qWarning() << why;
    return page;
}

// A row names the device preset, the page's index, an optional change to the device and the edit
// to make. The edit returns the controls whose bytes may differ after the Save; the byte numbers
// in the titles are for the reader and are not checked by themselves.
void TestAlarmPages::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<Edit>("edit");
    const Edit eventSwitch([](RecordPage* p) -> QVector<const QWidget*> {
        auto* page = qobject_cast<EventsPage*>(p);
        pagetest::click(page->enable);
        return {page->enable};
    });
    QTest::newRow("events: switch, byte 8") << "dvr" << kEvents << Configure() << eventSwitch;
    QTest::newRow("events: text 1477, byte 9") << "dvr" << kEvents << Configure() << chooseNext(&EventsPage::duration);
    QTest::newRow("events: text 1475, byte 10") << "dvr" << kEvents << Configure() << clickBox(&EventsPage::box1475);
    QTest::newRow("events: text 1476, byte 11") << "dvr" << kEvents << Configure() << clickBox(&EventsPage::box1476);
    // One output is configured because the delay list is hidden on a device without outputs, as
    // eventOutputs shows.
    QTest::newRow("events: text 1478, byte 13") << "dvr" << kEvents << outputs(1) << chooseNext(&EventsPage::delay);
    // One control that owns two bytes: the choice is written to byte 12 and again to the first
    // output's byte, 16.
    QTest::newRow("events: single output, bytes 12 and 16")
        << "dvr" << kEvents << outputs(1) << chooseNext(&EventsPage::output);
    // Cells count from 0, so cell 1 is the second output and its byte is 16 + 1 = 17.
    QTest::newRow("events: output 2 of 4, byte 17")
        << "dvr" << kEvents << outputs(4) << Edit([](RecordPage* p) -> QVector<const QWidget*> {
               auto* page = qobject_cast<EventsPage*>(p);
               pagetest::pressCell(page->outputRow, 1);
               return {page->outputRow};
           });
    // Entry 2 is text 73, whose record is the first on the wire. Moving the selector only changes
    // what is shown, so the selector is not among the changed controls and the edit must land in
    // that record.
    QTest::newRow("events: text 73's switch") << "dvr" << kEvents << Configure()
                                             << Edit([](RecordPage* p) -> QVector<const QWidget*> {
                                                    auto* page = qobject_cast<EventsPage*>(p);
                                                    page->events->setCurrentIndex(2); // no edit
                                                    pagetest::click(page->box1475);
                                                    return {page->box1475};
                                                });
    QTest::newRow("block: text 1935, byte 9") << "camera" << kBlock << Configure() << clickBox(&AlarmBlock::box1935);
    QTest::newRow("block: text 1936, byte 10") << "camera" << kBlock << Configure() << clickBox(&AlarmBlock::box1936);
    // The list is shown only while its box is checked, and the seed may have left the box off.
    // Checking it first can change byte 17 as well as byte 16, so both controls are reported.
    QTest::newRow("block: record list, byte 16")
        << "camera" << kBlock << Configure() << Edit([](RecordPage* p) -> QVector<const QWidget*> {
               auto* page = qobject_cast<AlarmBlock*>(p);
               if (!page->recordBox->isChecked())
                   pagetest::click(page->recordBox);
               pagetest::chooseNext(page->recordList);
               return {page->recordList, page->recordBox};
           });
    QTest::newRow("block: record box, byte 17") << "camera" << kBlock << Configure() << clickBox(&AlarmBlock::recordBox);
    QTest::newRow("block: text 1473, byte 18") << "camera" << kBlock << Configure() << clickBox(&AlarmBlock::box1473);
    QTest::newRow("camera alarm: text 1989, byte 8")
        << "camera" << kAlarmIn << Configure() << chooseNext(&NewIPCAlarmPage::list1989);
    QTest::newRow("camera alarm: text 1473, byte 9")
        << "camera" << kAlarmIn << Configure() << clickBox(&NewIPCAlarmPage::box1473);
    QTest::newRow("camera alarm: text 1478, byte 10")
        << "camera" << kAlarmIn << Configure() << chooseNext(&NewIPCAlarmPage::list1478);
    QTest::newRow("camera alarm: text 1476, byte 18")
        << "camera" << kAlarmIn << Configure() << clickBox(&NewIPCAlarmPage::box1476);
    QTest::newRow("camera alarm: record box, byte 36")
        << "camera" << kAlarmIn << Configure() << clickBox(&NewIPCAlarmPage::recordBox);
    // As on the block page, the box may have to be checked first; here its byte is 36, away from
    // the list's byte 16.
    QTest::newRow("camera alarm: record list, byte 16")
        << "camera" << kAlarmIn << Configure() << Edit([](RecordPage* p) -> QVector<const QWidget*> {
               auto* page = qobject_cast<NewIPCAlarmPage*>(p);
               if (!page->recordBox->isChecked())
                   pagetest::click(page->recordBox);
               pagetest::chooseNext(page->recordList);
               return {page->recordList, page->recordBox};
           });
}

// Loads seeded records, makes the row's single edit, saves through the dialog and lets the trip
// compare what was written with what was seeded. eventsFix is passed for every row because it
// leaves other types alone. onlyChanged answers with an empty string when it is content, so a
// failure prints its explanation.
void TestAlarmPages::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(int, index);
    QFETCH(Configure, configure);
    QFETCH(Edit, edit);
    RecordPage* page = start(preset, index, kSeed, configure, eventsFix);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

void TestAlarmPages::eventsWireOrder()
{
    // The selector lists text 71 first, which is the last record on the
    // wire; each entry shows its own record's switch.
    auto* page = qobject_cast<EventsPage*>(start("dvr", kEvents, kSeed + 1));
    QVERIFY(page);
    QCOMPARE(page->events->count(), 3);
    QCOMPARE(page->events->currentIndex(), 0);
    // Selector entry and record index run against each other: entry 0 is record 2, entry 1 is
    // record 1 and entry 2 is record 0.
    QCOMPARE(page->shownChannel(), 2);
    for (int entry = 0; entry < 3; ++entry) {
        page->events->setCurrentIndex(entry);
        QCOMPARE(page->events->currentText(), QStringLiteral("t%1").arg(71 + entry));
        QCOMPARE(page->shownChannel(), 2 - entry);
        // The expectation comes from the seeded bytes, not from the page, so showing the right
        // text over the wrong record's values fails here: byte 8 is the switch and byte 10 the
        // box.
        const QByteArray seeded = m_trip->seededItem(ParamType::Events, 2 - entry);
        QCOMPARE(page->enable->isChecked(), seeded[8] != 0);
        QCOMPARE(page->box1475->isChecked(), seeded[10] != 0);
    }
}

// The single list and the button row exclude each other: one output brings the list, several bring
// the row, and none hides both along with the delay. The count of 40 checks that the row is held
// to what a record can store.
void TestAlarmPages::eventOutputs_data()
{
    QTest::addColumn<int>("outputs");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<bool>("rowShown");
    QTest::addColumn<bool>("delayShown");
    QTest::newRow("no output") << 0 << false << false << false;
    QTest::newRow("one output") << 1 << true << false << true;
    QTest::newRow("four outputs") << 4 << false << true << true;
    QTest::newRow("more than the record's 16 bytes") << 40 << false << true << true;
}

void TestAlarmPages::eventOutputs()
{
    // The output controls by count; their edits reach only their bytes:
    // the single output goes into 12 and 16, output row button k into
    // 16 + k, and nothing past the row (an events record ends at 31).
    QFETCH(int, outputs);
    QFETCH(bool, listShown);
    QFETCH(bool, rowShown);
    QFETCH(bool, delayShown);
    // The fetched variable outputs hides the function of the same name, hence the leading ::. The
    // fix gives the output bytes plain 0 or 1 values, which the toggling below relies on.
    auto* page = qobject_cast<EventsPage*>(start("dvr", kEvents, kSeed + 2, ::outputs(outputs), eventOutputsFix));
    QVERIFY(page);
    QCOMPARE(page->output->isVisibleTo(page), listShown);
    QCOMPARE(page->outputRow->isVisibleTo(page), rowShown);
    QCOMPARE(page->delay->isVisibleTo(page), delayShown);
    if (rowShown)
        QCOMPARE(page->outputRow->count(), AlarmLinkage::boundedOutputs(outputs));
    // Record 2 is the one the page shows at first, since the selector's first entry is the last
    // record on the wire.
    const QByteArray seeded = m_trip->seededItem(ParamType::Events, 2);
    QByteArray expected = seeded;
    if (outputs == 1) {
        // Takes whichever entry is not shown, so the choice is a real change whatever the seed
        // held. The delay must be enabled just when the output was switched on.
        const int on = page->output->currentIndex() == 0 ? 1 : 0;
        pagetest::choose(page->output, on);
        QCOMPARE(page->delay->isEnabled(), on == 1);
        expected[12] = char(on);
        expected[16] = char(on);
    } else if (outputs > 1) {
        // The last button is the one closest to the record's end. With four outputs it is button
        // 3, byte 19, which the fix set to 1, so the press is expected to write 0.
        const int last = page->outputRow->count() - 1;
        pagetest::pressCell(page->outputRow, last);
        expected[16 + last] = char(seeded[16 + last] != 0 ? 0 : 1);
    } else {
        // Without outputs there is no output control to use, so an ordinary box supplies the edit,
        // and the output bytes must come back as seeded.
        pagetest::click(page->box1476);
        expected[11] = char(page->box1476->isChecked() ? 1 : 0);
    }
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // Whole records are compared, so a stray byte anywhere fails the test; as hex text, a mismatch
    // can be read in the log.
    QCOMPARE(m_trip->writtenItem(2).toHex(' '), expected.toHex(' '));
    QCOMPARE(m_trip->writtenItem(2).size(), EventsPage::RecordSize);
}

// The variant coding needs both the Tavol setting and a suitable device class: class 3 stays with
// the plain coding even when the setting is on.
void TestAlarmPages::delayCoding_data()
{
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<bool>("variant");
    QTest::newRow("plain edition, class 0") << false << 0 << false;
    QTest::newRow("Tavol, class 0") << true << 0 << true;
    QTest::newRow("Tavol, class 1 (coding decides)") << true << 1 << true;
    QTest::newRow("Tavol, class 3") << true << 3 << false;
}

// Checks two plain functions without a device: which coding applies, and which texts and values
// that coding lists.
void TestAlarmPages::delayCoding()
{
    QFETCH(bool, tavol);
    QFETCH(int, deviceClass);
    QFETCH(bool, variant);
    QCOMPARE(EventsPage::variantCoding(tavol, deviceClass), variant);
    QVector<int> values;
    QVector<int> texts;
    for (const auto& [text, value] : AlarmLinkage::delayEntries(variant)) {
        texts << text;
        values << value;
    }
    // Position and value agree in the plain coding alone. In the variant the second entry stands
    // for 4, not 1, so a delay must be stored by its entry's value and not by its position.
    QCOMPARE(values, variant ? QVector<int>({0, 4, 5, 6}) : QVector<int>({0, 1, 2, 3}));
    QCOMPARE(texts, variant ? QVector<int>({1507, 1509, 1512, 1513}) : QVector<int>({1507, 1508, 1510, 1511}));
}

// An output of -1 means there is no single output list to consult, so the event's switch decides
// alone. With the list present, both the event and the output must be on.
void TestAlarmPages::delayOffered_data()
{
    QTest::addColumn<bool>("eventOn");
    QTest::addColumn<int>("output"); // the single output list's entry, -1 none
    QTest::addColumn<bool>("offered");
    QTest::newRow("on, output on") << true << 1 << true;
    QTest::newRow("on, output off") << true << 0 << false;
    QTest::newRow("on, no single output list") << true << -1 << true;
    QTest::newRow("off, output on") << false << 1 << false;
    QTest::newRow("off, no single output list") << false << -1 << false;
}

void TestAlarmPages::delayOffered()
{
    QFETCH(bool, eventOn);
    QFETCH(int, output);
    // QTEST compares the result with the row's column of that name, so that column needs no
    // QFETCH.
    QTEST(AlarmLinkage::delayOffered(eventOn, output), "offered");
}

void TestAlarmPages::recordRowFollowsItsBox_data()
{
    QTest::addColumn<int>("index");
    QTest::newRow("alarm block") << kBlock;
    QTest::newRow("camera alarm input") << kAlarmIn;
}

void TestAlarmPages::recordRowFollowsItsBox()
{
    // The record list shows while its box is checked; unchecking hides it,
    // and the list's entry still goes back.
    QFETCH(int, index);
    // IPC info 1 is passed because 0 would hide the record box this test works with.
    RecordPage* page = start("camera", index, kSeed + 3, {}, {}, 1);
    QVERIFY(page);
    CheckBox* box = index == kBlock ? qobject_cast<AlarmBlock*>(page)->recordBox
                                    : qobject_cast<NewIPCAlarmPage*>(page)->recordBox;
    ComboBox* list = index == kBlock ? qobject_cast<AlarmBlock*>(page)->recordList
                                     : qobject_cast<NewIPCAlarmPage*>(page)->recordList;
    QVERIFY(box->isVisibleTo(page));
    // The seed may leave the box either way. Checking it first makes the list visible for the
    // choice and makes the later click an uncheck.
    if (!box->isChecked())
        pagetest::click(box);
    QVERIFY(list->isVisibleTo(page));
    pagetest::choose(list, 2);
    pagetest::click(box);
    QVERIFY(!list->isVisibleTo(page));
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // The alarm block page keeps its values in the parameter's block, the camera alarm page in the
    // item of the first input, so they are fetched from different parts of the write.
    const QByteArray written = (index == kBlock ? m_trip->writtenBlock() : m_trip->writtenItem(0));
    const int boxByte = index == kBlock ? 17 : 36;
    QCOMPARE(int(written[boxByte]), 0);
    // The hidden list's entry 2 must still be written, although the box beside it now stores 0.
    QCOMPARE(int(written[16]), 2);
}

// Only 0 hides the boxes. A camera that reported nothing, -1, is treated like one that reported 1.
void TestAlarmPages::cameraBoxesByIpcInfo_data()
{
    QTest::addColumn<int>("sd");
    QTest::addColumn<bool>("shown");
    QTest::newRow("IPC info 0") << 0 << false;
    QTest::newRow("IPC info 1") << 1 << true;
    QTest::newRow("IPC info -1 (none reported)") << -1 << true;
}

void TestAlarmPages::cameraBoxesByIpcInfo()
{
    // IPC info 0 hides the record box on both camera pages (and the
    // text-1473 box of the block page); their bytes then go back as read.
    QFETCH(int, sd);
    QFETCH(bool, shown);
    for (int index : {kBlock, kAlarmIn}) {
        RecordPage* page = start("camera", index, kSeed + 4, {}, {}, sd);
        QVERIFY(page);
        if (auto* block = qobject_cast<AlarmBlock*>(page)) {
            QCOMPARE(block->recordBox->isVisibleTo(page), shown);
            QCOMPARE(block->box1473->isVisibleTo(page), shown);
            // The edit goes to a box that is visible for any IPC info, so there is something to
            // save while the controls under test stay untouched.
            pagetest::click(block->box1935);
        } else {
            auto* alarm = qobject_cast<NewIPCAlarmPage*>(page);
            QVERIFY(alarm);
            QCOMPARE(alarm->recordBox->isVisibleTo(page), shown);
            pagetest::click(alarm->box1476);
        }
        QString why;
        QVERIFY2(m_trip->save(&why), qPrintable(why));
        const QByteArray written = (index == kBlock ? m_trip->writtenBlock() : m_trip->writtenItem(0));
        const QByteArray seeded = index == kBlock ? m_trip->seededBlock(ParamType::AlarmBlock)
                                                  : m_trip->seededItem(ParamType::IpcAlarm, 0);
        // Bytes 17 and 18 belong to the block page's record box and text-1473 box, byte 36 to the
        // camera alarm's record box. They must match the seed whether the boxes were shown or
        // hidden.
        for (int at : index == kBlock ? QVector<int>{17, 18} : QVector<int>{36})
            QCOMPARE(written[at], seeded[at]);
        // Assigning a new trip in start() would construct it before the old one is destroyed.
        // Resetting here ends the first device and dialog before the second pass begins.
        m_trip.reset();
    }
}

void TestAlarmPages::valueBeyondTheListGoesBackAsRead_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    QTest::newRow("block: record list, byte 16") << kBlock << 16;
    QTest::newRow("camera alarm: record list, byte 16") << kAlarmIn << 16;
    QTest::newRow("camera alarm: text 1989, byte 8") << kAlarmIn << 8;
}

// Lays a 9, which the lists have no entry for, into the byte under test, edits a different control
// and saves. The 9 has to come back: a list without a current entry has index -1, which cast to a
// byte would be 255.
void TestAlarmPages::valueBeyondTheListGoesBackAsRead()
{
    // A list showing no entry writes the byte it read, never 255.
    QFETCH(int, index);
    QFETCH(int, offset);
    RecordPage* page = start("camera", index, kSeed + 5, {},
                             [offset](ParamType type, RecordBinder::Part, int, QByteArray& record) {
                                 if (type == ParamType::AlarmBlock || type == ParamType::IpcAlarm)
                                     record[offset] = char(9);
                             },
                             1);
    QVERIFY(page);
    // The edit must stay away from the list under test, since choosing an entry there would
    // replace the 9. The camera alarm page therefore moves list1478, and the block page clicks
    // box1936.
    ComboBox* other = index == kBlock ? nullptr : qobject_cast<NewIPCAlarmPage*>(page)->list1478;
    if (other)
        pagetest::chooseNext(other);
    else
        pagetest::click(qobject_cast<AlarmBlock*>(page)->box1936);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(int((index == kBlock ? m_trip->writtenBlock() : m_trip->writtenItem(0))[offset]), 9);
}

// The type column is the parameter number expected on the wire after a Save. Only the events page
// is expected to have factory records for Default.
void TestAlarmPages::throughTheDialog_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("defaults");
    QTest::newRow("dvr events") << "dvr" << kEvents << 517 << true;
    QTest::newRow("camera alarm input") << "camera" << kAlarmIn << 531 << false;
    QTest::newRow("camera alarm block") << "camera" << kBlock << 582 << false;
}

void TestAlarmPages::throughTheDialog()
{
    // The button opens the page with the device's own records; an edit is
    // saved to the store; Default reads the factory records where the page
    // has them and does nothing elsewhere; a refused query disables it.
    QFETCH(QString, preset);
    QFETCH(int, index);
    QFETCH(int, type);
    QFETCH(bool, defaults);
    // Starts the trip directly instead of through start(), so no seeds are laid over the records
    // the simulated device brings itself.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset);
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    RecordPage* page = m_trip->open(index, &why);
    QVERIFY2(page, qPrintable(why));
    QVERIFY(page->isEnabled());

    // Each page has its own starting value to check and its own box to edit; box stays null if the
    // page is of none of these types, which the check below catches.
    CheckBox* box = nullptr;
    if (auto* events = qobject_cast<EventsPage*>(page)) {
        QVERIFY(events->enable->isChecked()); // the seeds' first kind is on
        box = events->box1475;
    } else if (auto* alarm = qobject_cast<NewIPCAlarmPage*>(page)) {
        QCOMPARE(alarm->recordList->currentIndex(), 3);
        box = alarm->box1476;
    } else if (auto* block = qobject_cast<AlarmBlock*>(page)) {
        QVERIFY(block->box1935->isChecked());
        box = block->box1936;
    }
    QVERIFY(box);
    const bool was = box->isChecked();
    pagetest::click(box);
    QVERIFY(m_trip->save(&why));
    const auto writes = m_trip->sim().params().writes();
    // The most recent write must carry this page's parameter type, which shows that the dialog's
    // Save reached the right record in the store.
    QCOMPARE(writes.back().paramType, uint16_t(type));

    // Counts the writes made so far. The comparison after the Default click shows that Default
    // loads values into the page but writes nothing to the device.
    const size_t queries = m_trip->sim().params().writes().size();
    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    // Factory values loaded into the page are unsaved, so Save becomes available. Without them the
    // page stays as saved: the button is off and the box keeps its edited state.
    QCOMPARE(body->saveButton()->isEnabled(), defaults);
    if (!defaults)
        QCOMPARE(box->isChecked(), !was);
    QCOMPARE(m_trip->sim().params().writes().size(), queries);

    // Comes last because it makes the page's query fail and leaves the page disabled. An empty
    // string means it found nothing wrong.
    QCOMPARE(m_trip->refusedRefreshDisables(page), QString());
}

void TestAlarmPages::noSaveWithoutLoadedRecords()
{
    // A page whose first query was refused holds no records: Save writes
    // nothing rather than cleared records.
    m_trip = std::make_unique<pagetest::PageRoundTrip>(
        "dvr", [](devsim::DeviceConfig& c) { c.faults.refuse[211] = 1; });
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    m_trip->body()->pageButton(kEvents)->click();
    QVERIFY(m_trip->settled());
    auto* page = qobject_cast<EventsPage*>(m_trip->body()->page(kEvents));
    QVERIFY(page);
    QVERIFY(!page->isEnabled());
    const size_t before = m_trip->sim().params().writes().size();
    // Calls the page's own save rather than the dialog's button, so the page itself has to hold
    // back. The outcome passed to the callback is ignored, and the unchanged number of writes is
    // the proof.
    page->startSave([](PageResult) {});
    QVERIFY(m_trip->settled());
    QCOMPARE(m_trip->sim().params().writes().size(), before);
}

// Items of equal size can go back together even when shorter than the full record. Items of
// differing sizes cannot, and the Save must then be refused as a whole.
void TestAlarmPages::cameraAlarmItemsPastItsSlot_data()
{
    QTest::addColumn<pagetest::PageRoundTrip::Shape>("shape");
    QTest::addColumn<bool>("saved");
    QTest::newRow("all at half their size: saved as they came") << pagetest::PageRoundTrip::Shape::Half << true;
    QTest::newRow("of unlike sizes: refused, saying why") << pagetest::PageRoundTrip::Shape::Unlike << false;
}

void TestAlarmPages::cameraAlarmItemsPastItsSlot()
{
    // The camera's page shows its first alarm input; the device's others go
    // back with it as they came, which items of unlike sizes cannot.
    QFETCH(pagetest::PageRoundTrip::Shape, shape);
    QFETCH(bool, saved);
    m_trip = std::make_unique<pagetest::PageRoundTrip>(QStringLiteral("camera"));
    // Three items and their shape are set before start(), so the device already has them when the
    // dialog first reads it.
    m_trip->setAllListsCount(3);
    m_trip->setShape(shape);
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    auto* page = m_trip->showRefreshed<NewIPCAlarmPage>(kAlarmIn, kSeed, &why);
    QVERIFY2(page, qPrintable(why));
    const size_t before = m_trip->sim().params().writes().size();
    pagetest::click(page->box1473);
    QVERIFY(m_trip->saveOffered());
    // Clicks the dialog's Save directly, because one row expects a refusal and its reason has to
    // be read from the status line.
    m_trip->body()->saveButton()->click();
    QVERIFY(m_trip->settled());
    const QString status = m_trip->body()->statusLabel()->text();
    if (!saved) {
        // Texts appear as t and their number, as in eventsWireOrder, so this is three texts
        // followed by 531, the camera alarm's parameter type. Nothing may have been written, not
        // even the shown item.
        QCOMPARE(status, QStringLiteral("t613 t650 t4860 531"));
        QCOMPARE(m_trip->sim().params().writes().size(), before);
        return;
    }
    QVERIFY2(status.contains(QStringLiteral("t651")), qPrintable(status));
    const auto writes = m_trip->sim().params().writes();
    // One write carries all three items. Items 1 and 2, which the page does not show, must equal
    // the seed byte for byte.
    QCOMPARE(writes.size(), before + 1);
    QCOMPARE(writes.back().items.size(), size_t(3));
    for (size_t n = 1; n < 3; ++n)
        QCOMPARE(pagetest::toBytes(writes.back().items[n]), m_trip->seededItem(ParamType::IpcAlarm, int(n)));
    // The edited item keeps the half size it arrived with and is not padded to the full record.
    QCOMPARE(int(writes.back().items[0].size()), NewIPCAlarmPage::RecordSize / 2);
}

// Supplies main(), which creates the application object and runs the private slots as tests. The
// .moc include that follows is needed because the Q_OBJECT class is defined in a source file
// rather than a header.
QTEST_MAIN(TestAlarmPages)
#include "tst_alarm_pages.moc"
