// The alarm input page of recorders: its edition and count rules as
// tables, and against simulated recorders through the real adapter each
// control's own bytes, the single output's two bytes by class, inputs past
// the channel count, the channel words, the delay list's coding and the
// copy to other inputs.
#include <AlarmPage.h>
#include <AlarmPages.h>

#include <ChangeControls.h>
#include <CopyWidget.h>
#include <Model_ServiceLocator.h>
#include <PageRoundTrip.h>
#include <ParamType.h>
#include <RecScheduleBox.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TqComboBox.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Tests that call start() use this number as it stands or add 1 to 5, so each test function works
// on its own set of seeded records.
constexpr quint32 kSeed = 6931;
// The page's number for opening it, not the parameter type on the wire, which throughTheDialog()
// checks as 518.
constexpr int kAlarmIn = 16;

using Configure = std::function<void(devsim::DeviceConfig&)>;
using Edit = std::function<QVector<const QWidget*>(AlarmPage*)>;

// Gives the simulated recorder its counts. A channel count of 0 leaves the preset's channels
// alone, while inputs and outputs are set in any case, so counts(0, 4, 1) means the preset's
// channels, four inputs and one output.
Configure counts(int channels, int inputs, int outputs)
{
    return [=](devsim::DeviceConfig& c) {
        if (channels > 0) {
            c.profile.channels = uint8_t(channels);
            c.profile.analogChannels = uint8_t(channels);
        }
        // The input and output counts go in as raw profile bytes and are narrowed to 8 bits, so
        // 255 is the largest count a row can ask for.
        c.profile.pokes[168] = uint8_t(inputs);
        c.profile.pokes[169] = uint8_t(outputs);
    };
}

// The pointer to member lets a table row name a control before any page exists; it is resolved
// when the row runs. The returned list tells onlyChanged() which widgets the edit was allowed to
// touch.
Edit chooseNext(ComboBox* AlarmPage::*control)
{
    return [control](AlarmPage* p) -> QVector<const QWidget*> {
        pagetest::chooseNext(p->*control);
        return {p->*control};
    };
}

Edit clickBox(CheckBox* AlarmPage::*control)
{
    // The control is captured by value because the row's function runs long after clickBox() has
    // returned.
    return [control](AlarmPage* p) -> QVector<const QWidget*> {
        pagetest::click(p->*control);
        return {p->*control};
    };
}

// The seeds' delay bytes made values the list has (0 shows its first entry).
void alarmInFix(ParamType type, RecordBinder::Part, int, QByteArray& record)
{
    // The fix is handed records of other types too, so the type is checked before byte 10 is
    // overwritten.
    if (type == ParamType::AlarmIn)
        record[10] = 0;
}

// The arguments come in the order of the tables' edition columns; as three plain bools, swapped
// ones would still compile.
Editions alarmEditions(bool juq, bool tavol, bool pelma)
{
    Editions e;
    e.juq = juq;
    e.tavol = tavol;
    e.pelma = pelma;
    return e;
}

} // namespace

// The test tables carry their columns through Qt's meta-type system. The macro specialises a
// global template, so it has to stand outside the unnamed namespace that holds the aliases.
Q_DECLARE_METATYPE(Configure)
Q_DECLARE_METATYPE(Edit)

class TestAlarmInputPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void variantCoding_data();
    void variantCoding();
    void recordEntries_data();
    void recordEntries();
    void recordsExchanged_data();
    void recordsExchanged();

    void eachControlWritesItsOwnBytes_data();
    void eachControlWritesItsOwnBytes();
    void singleOutputByClass_data();
    void singleOutputByClass();
    void inputsPastTheChannelCount();
    void channel40ClearsBit7OfTheHighWord();
    void variantDelayCoding_data();
    void variantDelayCoding();
    void copyKeepsTheTargetsOwnLowChannels();
    void throughTheDialog();

private:
    // A fix passed here replaces alarmInFix instead of adding to it, so a test with its own fix
    // has to set the delay byte 10 itself.
    AlarmPage* start(const QString& preset, quint32 seed, Configure configure = {},
                     pagetest::PageRoundTrip::Fix fix = alarmInFix);

    // Declared before m_trip so that it is destroyed after it, since members go in reverse order
    // of declaration.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    // Holds the simulated recorder and the page of the running row. It is replaced by start() and
    // dropped by cleanup(), so page pointers must not be kept from one row to the next.
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

// QtTest calls this once before the first test. The environment and the installed pages are shared
// by all rows; just the trip is built anew.
void TestAlarmInputPage::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    AlarmPages::install();
}

// QtTest calls this after every row, also after one that failed, so the settings are put back even
// when a check returned early.
void TestAlarmInputPage::cleanup()
{
    // The trip goes first, while the edition flags still have the values its page was built with.
    // The flags are global, and one left on would change the pages of later rows.
    m_trip.reset();
    Model_ServiceLocator::getSettings()->bool_support_company_JUQ = false;
    Model_ServiceLocator::getSettings()->bool_support_company_Tavol = false;
}

// Edition flags have to be set before this call, as the page is built and filled within it.
// Callers check the result with QVERIFY before they use it.
AlarmPage* TestAlarmInputPage::start(const QString& preset, quint32 seed, Configure configure,
                                     pagetest::PageRoundTrip::Fix fix)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    return m_trip->startAndShowRefreshed<AlarmPage>(kAlarmIn, seed, std::move(fix));
}

// The rule depends on edition and class together: JUQ has the variant at class 3, Tavol has it at
// classes 0 and 6 but not at 3.
void TestAlarmInputPage::variantCoding_data()
{
    QTest::addColumn<bool>("juq");
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<bool>("variant");
    QTest::newRow("no edition") << false << false << 0 << false;
    QTest::newRow("JUQ, class 3") << true << false << 3 << true;
    QTest::newRow("Tavol, class 0") << false << true << 0 << true;
    QTest::newRow("Tavol, class 6") << false << true << 6 << true;
    QTest::newRow("Tavol, class 3") << false << true << 3 << false;
}

void TestAlarmInputPage::variantCoding()
{
    QFETCH(bool, juq);
    QFETCH(bool, tavol);
    QFETCH(int, deviceClass);
    QFETCH(bool, variant);
    // PELMA is passed as false throughout, so this table says nothing about that edition.
    QCOMPARE(AlarmPage::variantCoding(alarmEditions(juq, tavol, false), deviceClass), variant);
}

// The expected numbers are text numbers in list order, and the comparison covers the order too.
// The short list holds four of the long list's eight entries; Tavol at class 0 gets the short list
// with 1507 put in front.
void TestAlarmInputPage::recordEntries_data()
{
    QTest::addColumn<bool>("juq");
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<bool>("pelma");
    QTest::addColumn<int>("classNibble");
    QTest::addColumn<QVector<int>>("texts");
    const QVector<int> longList{1505, 1507, 2192, 1508, 1509, 1512, 1513, 1515};
    const QVector<int> shortList{1509, 1512, 1513, 1515};
    QTest::newRow("class 3, JUQ") << true << false << false << 3 << longList;
    QTest::newRow("class 6, PELMA (6 is not 0 here)") << false << false << true << 6 << longList;
    QTest::newRow("class 1, Tavol") << false << true << false << 1 << shortList;
    QTest::newRow("class 0, Tavol") << false << true << false << 0 << QVector<int>{1507, 1509, 1512, 1513, 1515};
    QTest::newRow("class 0, PELMA") << false << false << true << 0 << longList;
    QTest::newRow("class 0, no edition") << false << false << false << 0 << shortList;
}

void TestAlarmInputPage::recordEntries()
{
    QFETCH(bool, juq);
    QFETCH(bool, tavol);
    QFETCH(bool, pelma);
    QFETCH(int, classNibble);
    QFETCH(QVector<int>, texts);
    QCOMPARE(AlarmPage::recordEntries(alarmEditions(juq, tavol, pelma), classNibble), texts);
}

// The count is the larger of channels and inputs, limited to 64: 16 and 4 give 16, 200 and 255
// give 64, and two zeros give 0.
void TestAlarmInputPage::recordsExchanged_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("inputs");
    QTest::addColumn<int>("records");
    QTest::newRow("more channels") << 16 << 4 << 16;
    QTest::newRow("more inputs") << 4 << 16 << 16;
    QTest::newRow("counts past the 64 slots") << 200 << 255 << 64;
    QTest::newRow("none") << 0 << 0 << 0;
}

void TestAlarmInputPage::recordsExchanged()
{
    QFETCH(int, channels);
    QFETCH(int, inputs);
    QFETCH(int, records);
    QCOMPARE(AlarmPage::recordsExchanged(channels, inputs), records);
}

// The byte numbers in the row names are labels for the reader. What is checked is that the saved
// records differ from the seeded ones just where the widgets returned by the edit account for it.
void TestAlarmInputPage::eachControlWritesItsOwnBytes_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<Configure>("configure");
    QTest::addColumn<Edit>("edit");
    QTest::newRow("text 5, byte 8") << "dvr" << Configure() << chooseNext(&AlarmPage::alarmType);
    QTest::newRow("text 1478, byte 10") << "dvr" << Configure() << chooseNext(&AlarmPage::delay);
    QTest::newRow("text 1477, byte 11") << "dvr" << Configure() << chooseNext(&AlarmPage::duration);
    QTest::newRow("record list, byte 16") << "dvr" << Configure() << chooseNext(&AlarmPage::recordList);
    QTest::newRow("text 1475, byte 17") << "dvr" << Configure() << clickBox(&AlarmPage::box1475);
    QTest::newRow("text 1476, byte 18") << "dvr" << Configure() << clickBox(&AlarmPage::box1476);
    QTest::newRow("text 1472 box, byte 19") << "dvr" << Configure() << clickBox(&AlarmPage::box1472);
    // One output makes the page show the single box in place of the output row, so this row needs
    // its own counts.
    QTest::newRow("single output, bytes 9 and 20") << "dvr" << counts(0, 4, 1) << clickBox(&AlarmPage::singleOutput);
    // The cells count from zero and the outputs' bytes start at 20, so output 2 is cell 1 and byte
    // 20 + 1 = 21.
    QTest::newRow("output 2 of 4, byte 21") << "dvr" << counts(0, 4, 4) << Edit([](AlarmPage* p) -> QVector<const QWidget*> {
        pagetest::pressCell(p->outputRow, 1);
        return {p->outputRow};
    });
    QTest::newRow("record box, byte 36") << "dvr" << Configure() << clickBox(&AlarmPage::recordBox);
    // Channel 3 is box 2. The record box is turned on first if the seed left it off, and is listed
    // with the channel box because the edit may have changed it as well.
    QTest::newRow("channel 3, word 12") << "dvr" << Configure() << Edit([](AlarmPage* p) -> QVector<const QWidget*> {
        if (!p->recordBox->isChecked())
            pagetest::click(p->recordBox);
        pagetest::click(p->channelBoxes[2]);
        return {p->channelBoxes[2], p->recordBox};
    });
    // The other rows edit the input shown at the start; this one moves to the third input first,
    // so the edit has to land in that input's record and not in the first one.
    QTest::newRow("another input's text 1476") << "nvr" << Configure() << Edit([](AlarmPage* p) -> QVector<const QWidget*> {
        p->inputs->setCurrentIndex(2); // no edit
        pagetest::click(p->box1476);
        return {p->box1476};
    });
}

// Runs one row as a full round trip: seeded records are read into the page, one control is edited,
// Save writes the records back and the result is compared with the seeds.
void TestAlarmInputPage::eachControlWritesItsOwnBytes()
{
    QFETCH(QString, preset);
    QFETCH(Configure, configure);
    QFETCH(Edit, edit);
    AlarmPage* page = start(preset, kSeed, configure);
    QVERIFY(page);
    const QVector<const QWidget*> changed = edit(page);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // onlyChanged() answers with an empty string when nothing else changed; otherwise the failed
    // comparison prints its text.
    QCOMPARE(m_trip->onlyChanged(changed), QString());
}

// The preset decides which byte the box is read from: byte 9 for the dvr, byte 20 for the nvr.
void TestAlarmInputPage::singleOutputByClass_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<int>("readAt");
    QTest::newRow("dvr reads byte 9") << "dvr" << 9;
    QTest::newRow("nvr reads byte 20") << "nvr" << 20;
}

void TestAlarmInputPage::singleOutputByClass()
{
    // With one output the box shows one byte by class and writes both.
    QFETCH(QString, preset);
    QFETCH(int, readAt);
    // Just the byte this class reads is set to 1 and the other to 0, so a page that looked at the
    // wrong byte would show the box unchecked.
    AlarmPage* page = start(preset, kSeed + 1, counts(0, 4, 1), [readAt](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::AlarmIn)
            return;
        r[10] = 0;
        r[9] = char(readAt == 9 ? 1 : 0);
        r[20] = char(readAt == 20 ? 1 : 0);
    });
    QVERIFY(page);
    QVERIFY(page->singleOutput->isChecked());
    // isVisibleTo() answers for the page's own layout and does not need the window to be on the
    // screen.
    QVERIFY(!page->outputRow->isVisibleTo(page));
    pagetest::click(page->singleOutput);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // Unticking the box has to leave 0 in both bytes, whichever of them it was read from.
    QCOMPARE(int(m_trip->writtenItem(0)[9]), 0);
    QCOMPARE(int(m_trip->writtenItem(0)[20]), 0);
}

void TestAlarmInputPage::inputsPastTheChannelCount()
{
    // Four channels, eight inputs: eight records go each way, and the
    // edits of input 7 reach its own record.
    AlarmPage* page = start("dvr", kSeed + 2, counts(4, 8, 0));
    QVERIFY(page);
    QCOMPARE(page->inputs->count(), 8);
    // Reading and showing the page must not write anything by itself.
    QCOMPARE(m_trip->sim().params().writes().size(), size_t(0));
    // Index 6 is input 7, which lies beyond the four channels; its controls have to be enabled all
    // the same.
    page->inputs->setCurrentIndex(6);
    QCOMPARE(page->shownChannel(), 6);
    QVERIFY(page->alarmType->isEnabled());
    pagetest::chooseNext(page->alarmType);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // Save sends the larger of the two counts, here max(4, 8) = 8 records, in one write.
    QCOMPARE(m_trip->sim().params().writes().back().items.size(), size_t(8));
    QCOMPARE(m_trip->onlyChanged(page->alarmType), QString());
}

// The high word starts at byte 40 with channel 33, so channel 40 is bit 39 - 32 = 7 of that byte.
// Clearing it turns 0xFF into 0x7F.
void TestAlarmInputPage::channel40ClearsBit7OfTheHighWord()
{
    AlarmPage* page = start("dvr", kSeed + 3, counts(48, 4, 0), [](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type != ParamType::AlarmIn)
            return;
        r[10] = 0;
        // Byte 36 belongs to the record box; with it on, the channel boxes can be clicked.
        r[36] = 1;
        r[40] = char(0xFF);
    });
    QVERIFY(page);
    QVERIFY(page->channelBoxes[39]->isVisibleTo(page));
    // There are more boxes than this recorder has channels: box 48 would be channel 49 and has to
    // stay hidden.
    QVERIFY(!page->channelBoxes[48]->isVisibleTo(page));
    QVERIFY(page->channelBoxes[39]->isChecked());
    pagetest::click(page->channelBoxes[39]);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(quint8(m_trip->writtenItem(0)[40]), quint8(0x7F));
    QCOMPARE(m_trip->onlyChanged(page->channelBoxes[39]), QString());
}

// A chosen or shown index of -1 means no entry. The rows give the coding: entry 0 is value 0 and
// entries 1 to 3 are values 4 to 6, so choosing entry 2 sends 5 while the values 1 and 3 have no
// entry.
void TestAlarmInputPage::variantDelayCoding_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("shown");
    QTest::addColumn<int>("chosen");
    QTest::addColumn<int>("sent");
    QTest::newRow("0 shows the first entry") << 0 << 0 << 2 << 5;
    QTest::newRow("6 shows the fourth entry") << 6 << 3 << 1 << 4;
    QTest::newRow("3 matches no entry and goes back") << 3 << -1 << -1 << 3;
    QTest::newRow("1 matches no entry and goes back") << 1 << -1 << -1 << 1;
}

void TestAlarmInputPage::variantDelayCoding()
{
    // In edition JUQ the delay list shows the entries of the values the
    // device takes; a value without an entry is written as it came.
    QFETCH(int, value);
    QFETCH(int, shown);
    QFETCH(int, chosen);
    QFETCH(int, sent);
    // Set before start(), since the page takes its edition while it is built; cleanup() turns it
    // off again.
    Model_ServiceLocator::getSettings()->bool_support_company_JUQ = true;
    AlarmPage* page = start("dvr", kSeed + 4, {}, [value](ParamType type, RecordBinder::Part, int, QByteArray& r) {
        if (type == ParamType::AlarmIn)
            r[10] = char(value);
    });
    QVERIFY(page);
    QCOMPARE(page->delay->itemText(1), QStringLiteral("t1509"));
    QCOMPARE(page->delay->currentIndex(), shown);
    // In this edition a list takes the place of the box for text 1472.
    QVERIFY(page->list1472->isVisibleTo(page));
    QVERIFY(!page->box1472->isVisibleTo(page));
    // Rows without an entry leave the delay list alone and edit the alarm type instead, so that
    // there is something to save and byte 10 can be seen going back as it came.
    if (chosen >= 0)
        pagetest::choose(page->delay, chosen);
    else
        pagetest::chooseNext(page->alarmType);
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    QCOMPARE(int(m_trip->writtenItem(0)[10]), sent);
}

void TestAlarmInputPage::copyKeepsTheTargetsOwnLowChannels()
{
    // Input 1 copied to inputs 2 and 3: they take bytes 8-71 but their own
    // channels 1-32 and bytes 0-7; one edit marks the page.
    AlarmPage* page = start("dvr", kSeed + 5);
    QVERIFY(page);
    // The click returns while the copy dialog is open, so the test can go on to fill it in.
    page->copyButton->click();
    CopyWidget* copy = page->copyDialog().widget();
    QVERIFY(copy);
    // The shown input is the source, so its own box cannot be ticked as a target.
    QVERIFY(!copy->channelBoxes[0]->isEnabled());
    copy->channelBoxes[1]->setChecked(true);
    copy->channelBoxes[2]->setChecked(true);
    copy->okButton->click();
    // Input 1 itself was not edited; the copy alone has to make the page offer Save.
    QVERIFY(m_trip->saveOffered());
    QString why;
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    const QByteArray source = m_trip->seededItem(ParamType::AlarmIn, 0);
    for (int n : {1, 2}) {
        const QByteArray own = m_trip->seededItem(ParamType::AlarmIn, n);
        // The expected record starts as the whole source, then gets back the target's own first
        // eight bytes and its word at 12. The word at byte 40, with channels 33 and up, therefore
        // comes from the source.
        QByteArray expected = source;
        expected.replace(0, 8, own.left(8));
        expected.replace(12, 4, own.mid(12, 4));
        QCOMPARE(m_trip->writtenItem(n).toHex(' '), expected.toHex(' '));
    }
    // Input 4 was not ticked and has to go back byte for byte, though it is sent in the same save.
    QCOMPARE(m_trip->writtenItem(3).toHex(' '), m_trip->seededItem(ParamType::AlarmIn, 3).toHex(' '));
}

void TestAlarmInputPage::throughTheDialog()
{
    // This test does without start(): it opens the page through the dialog and gives no seed or
    // fix, so it sees the simulated recorder's own first records.
    m_trip = std::make_unique<pagetest::PageRoundTrip>("dvr");
    QString why;
    QVERIFY2(m_trip->start(&why), qPrintable(why));
    RemoteSetWidget* body = m_trip->body();
    auto* page = qobject_cast<AlarmPage*>(m_trip->open(kAlarmIn, &why));
    QVERIFY2(page, qPrintable(why));
    QCOMPARE(page->inputs->count(), 4);
    QVERIFY(page->recordBox->isChecked());
    QVERIFY(page->box1476->isChecked()); // the seeds' first input
    pagetest::click(page->box1476);
    QVERIFY2(m_trip->save(&why), qPrintable(why));
    // A copy of the write list as it stands after this save; later traffic does not change it.
    const auto writes = m_trip->sim().params().writes();
    QCOMPARE(writes.back().paramType, uint16_t(518));
    // The box was checked on opening, so one click has to send 0 in byte 18.
    QCOMPARE(int(writes.back().items.at(0).at(18)), 0);

    // The defaults arrive in the page as an unsaved edit: the record box goes off and Save is
    // offered, but nothing has been stored yet.
    body->defaultButton()->click();
    QVERIFY(m_trip->settled());
    QVERIFY(m_trip->saveOffered());
    QVERIFY(!page->recordBox->isChecked());

    QCOMPARE(m_trip->refusedRefreshDisables(page), QString());
}

// Defines main() with a QApplication, which widgets need. The moc output is included below because
// the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAlarmInputPage)
#include "tst_alarminput_page.moc"
