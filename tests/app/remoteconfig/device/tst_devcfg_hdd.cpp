// The disk page: the overwrite list, disk numbers, sizes and the format's
// mask and replies as tables; against simulated devices, the disk table,
// the fresh header a Save sends, and the format with its password,
// question, progress and result, also when the connection is lost.
#include "DeviceQuestions.h"

#include <DevicePages.h>
#include <HDDPage.h>
#include <HddRules.h>
#include <PageRoundTrip.h>

#include <QTQAdapter.h>
#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQDevice.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

constexpr int kHdd = 17;
// Upper limit in milliseconds for a wait on the device. The waits poll and return as soon as their
// condition holds, so a passing run does not spend this time.
constexpr int kAnswerMs = 30000;

devsim::Bytes hddBytes(const QByteArray& b)
{
    return devsim::Bytes(b.begin(), b.end());
}

// Builds a disk record on emptyRecord's base: the mask at 4, the 64-bit state at 8 and the first
// size at 16, both low half first, the second size at 24 and the count at 32. The last two are
// written as 32 bits, so a larger size24 or count would be cut here before the page sees it.
QByteArray hddDisk(quint32 mask, quint64 state, quint64 size16 = 0, quint64 size24 = 0, quint64 count = 0)
{
    QByteArray d = ParamRecords::emptyRecord(HddRules::DiskSize);
    RecordBytes::write(d, 4, 4, mask);
    RecordBytes::write(d, 8, 4, quint32(state));
    RecordBytes::write(d, 12, 4, quint32(state >> 32));
    RecordBytes::write(d, 16, 4, quint32(size16));
    RecordBytes::write(d, 20, 4, quint32(size16 >> 32));
    RecordBytes::write(d, 24, 4, quint32(size24));
    RecordBytes::write(d, 32, 4, quint32(count));
    return d;
}

// A header of the device's with bytes the page does not own set.
QByteArray hddHeader(int overwrite, int numbering)
{
    // The 0x5A filler makes any byte that a Save copies from the received header stand out. Only
    // the size word, byte 4 (the overwrite entry) and byte 6 (numbering) get real values.
    QByteArray h(HddRules::HeaderSize, char(0x5A));
    RecordBytes::write(h, 0, 4, HddRules::HeaderSize);
    h[4] = char(overwrite);
    h[6] = char(numbering);
    return h;
}

devsim::ParamSeed hddSeed(const QByteArray& header, const QVector<QByteArray>& disks)
{
    devsim::ParamSeed s;
    // Header and disks share type 503: the header is the block, the disks are the items. The items
    // keep the order of the list, and the table's rows follow it.
    s.paramType = 503;
    s.block = hddBytes(header);
    for (const QByteArray& d : disks)
        s.items.push_back(hddBytes(d));
    return s;
}

// The disk byte counts from 0, while the page and the parsed reply count from 1, so
// formatAnswer(3, 40, 1) speaks of disk 4 at 40 percent. State 1 is running, 0 finished and 2
// failed.
QByteArray formatAnswer(int disk, int percent, int state)
{
    QByteArray a(16, '\0');
    a[0] = char(disk);
    a[1] = char(percent);
    a[2] = char(state);
    return a;
}

} // namespace

// The table tests call HddRules alone. The others go through open(), which keeps the dialog and
// its simulated device in m_trip until cleanup() drops them.
class TestDeviceHdd : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void overwriteList_data();
    void overwriteList();
    void diskCells_data();
    void diskCells();
    void formatMask_data();
    void formatMask();
    void formatReplies_data();
    void formatReplies();

    void tableListsTheDisksInUse();
    void saveSendsAFreshHeader_data();
    void saveSendsAFreshHeader();
    void formatRunsWithProgress();
    void formatDeclinedOrEmpty_data();
    void formatDeclinedOrEmpty();
    void refreshClearsThePicks();
    void lostConnectionFailsTheFormat();

private:
    HDDPage* open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {});
    QByteArray lastHeader() const;
    int rowOfDisk(HDDPage* page, const QString& number) const;
    void pick(HDDPage* page, int row);

    // Made once in initTestCase and shared, while m_trip is renewed by each open(). Being declared
    // first, it is destroyed last, so a trip never outlives its environment.
    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
};

void TestDeviceHdd::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
}

// QtTest runs this after each test and each data row, also after a failed one. The edition flags
// live in one process-wide object, so a flag left set would change the page the next test opens.
// The trip goes first, so its dialog is gone before the flags change.
void TestDeviceHdd::cleanup()
{
    m_trip.reset();
    TQAppSettings* s = TQAppSettings::instance();
    s->bool_support_company_ZUBRAVENK = false;
    s->bool_support_company_Tavol = false;
    s->bool_support_company_JUQ = false;
}

// The order of the texts matters as much as the choice, because an entry's position is the value
// the header stores: in the plain list, value 2 is text 1520. Class 3 goes by bit 0x20 even with
// the tavol flag set, and class 4 gets its two entries whatever the flag and the bit say.
void TestDeviceHdd::overwriteList_data()
{
    QTest::addColumn<int>("deviceClass");
    QTest::addColumn<quint32>("capability");
    QTest::addColumn<bool>("tavol");
    QTest::addColumn<bool>("juq");
    QTest::addColumn<QVector<int>>("texts");
    QTest::newRow("Tavol recorder with the variant") << 0 << 0x20u << true << false
                                                     << QVector<int>{1492, 162, 1525, 1526, 1527, 1528, 1530, 163};
    QTest::newRow("Tavol recorder without") << 0 << 0u << true << false
                                            << QVector<int>{1492, 162, 1525, 1527, 1528, 1529, 1530, 1531};
    QTest::newRow("Tavol IP-channel recorder goes by the bit") << 3 << 0u << true << false
                                                             << QVector<int>{1492, 162, 1520, 1522, 1525, 1528, 1530, 1531};
    QTest::newRow("JUQ") << 0 << 0x20u << false << true << QVector<int>{1492, 162, 1525, 1526, 1527, 1528, 1530, 163};
    QTest::newRow("the variant bit") << 3 << 0x20u << false << false
                                     << QVector<int>{1492, 162, 1525, 1527, 1528, 1529, 1530, 1531};
    QTest::newRow("plain") << 0 << 0u << false << false << QVector<int>{1492, 162, 1520, 1522, 1525, 1528, 1530, 1531};
    QTest::newRow("camera") << 4 << 0x20u << true << false << QVector<int>{1497, 162};
}

void TestDeviceHdd::overwriteList()
{
    QFETCH(int, deviceClass);
    QFETCH(quint32, capability);
    QFETCH(bool, tavol);
    QFETCH(bool, juq);
    QFETCH(QVector<int>, texts);
    // The braces fill the rule's input by position. The last two are both bool, so swapping them
    // would compile and silently test the wrong edition.
    QCOMPARE(HddRules::overwriteTexts({deviceClass, capability, tavol, juq}), texts);
}

// Without numbering the lowest set bit gives the number: 0x6 has bits 1 and 2 set, bit 1 is the
// lowest, so the disk is 2. With numbering the mask is ignored and the number is position + 1. A
// result of 0 means the disk has no number.
void TestDeviceHdd::diskCells_data()
{
    QTest::addColumn<quint32>("mask");
    QTest::addColumn<bool>("numbering");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("number");
    QTest::newRow("mask 0x8 is disk 4") << 0x8u << false << 0 << 4;
    QTest::newRow("lowest bit counts") << 0x6u << false << 3 << 2;
    QTest::newRow("mask 0 has no number") << 0u << false << 1 << 0;
    QTest::newRow("numbering by position") << 0x8u << true << 2 << 3;
    QTest::newRow("numbering with mask 0") << 0u << true << 0 << 1;
}

void TestDeviceHdd::diskCells()
{
    QFETCH(quint32, mask);
    QFETCH(bool, numbering);
    QFETCH(int, position);
    QFETCH(int, number);
    QCOMPARE(HddRules::diskNumber(mask, numbering, position), number);
    // Sizes are divided by 1048576 without rounding up: one unit less still reads 0M. The third
    // value, 3 shifted by 40, gives 3 * 2^20 = 3145728 and would be lost in 32-bit arithmetic.
    QCOMPARE(HddRules::sizeText(1048575), QStringLiteral("0M"));
    QCOMPARE(HddRules::sizeText(1048576), QStringLiteral("1G"));
    QCOMPARE(HddRules::sizeText(quint64(3) << 40), QStringLiteral("3145728G"));
    QCOMPARE(HddRules::stateText(1), 170);
    QCOMPARE(HddRules::stateText(5), 1798);
    QCOMPARE(HddRules::stateText(9), 0);
    // The whole 64-bit state counts. Cut to 32 bits this value would be 1 and would wrongly give
    // text 170.
    QCOMPARE(HddRules::stateText(quint64(1) << 32 | 1), 0);
}

// Disk n is bit n - 1, so disks 1 and 32 give 0x1 | 0x80000000. Disk 33 must yield nothing, since
// shifting a 32-bit value by 32 is undefined in C++. In numbering mode the picks do not matter and
// the mask is 1.
void TestDeviceHdd::formatMask_data()
{
    QTest::addColumn<bool>("numbering");
    QTest::addColumn<QVector<int>>("picked");
    QTest::addColumn<quint32>("mask");
    QTest::newRow("disk 4") << false << QVector<int>{4} << 0x8u;
    QTest::newRow("disks 1 and 32") << false << QVector<int>{1, 32} << 0x80000001u;
    QTest::newRow("disk 33 has no bit") << false << QVector<int>{33} << 0u;
    QTest::newRow("nothing picked") << false << QVector<int>{} << 0u;
    QTest::newRow("numbering mode formats disk 1") << true << QVector<int>{} << 1u;
    QTest::newRow("numbering mode ignores picks") << true << QVector<int>{3} << 1u;
}

void TestDeviceHdd::formatMask()
{
    QFETCH(bool, numbering);
    QFETCH(QVector<int>, picked);
    QFETCH(quint32, mask);
    QCOMPARE(HddRules::formatMask(numbering, picked), mask);
    const QByteArray request = HddRules::formatRequest(mask);
    QCOMPARE(request.size(), HddRules::FormatRequestSize);
    QCOMPARE(RecordBytes::read(request, 0, 4), mask);
    // The mask fills the first four bytes and sixteen zero bytes follow, which makes the request
    // 20 bytes long.
    QCOMPARE(request.mid(4), QByteArray(16, '\0'));
}

// Three bytes are enough for a reply, and the disk comes out one higher than its byte. Anything
// shorter, down to no data at all, counts as a failure with disk 0 and percent 0, so a cut answer
// is never taken for a finished format.
void TestDeviceHdd::formatReplies_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("disk");
    QTest::addColumn<int>("percent");
    using R = HddRules::Reply;
    QTest::newRow("running") << formatAnswer(1, 40, 1) << int(R::Running) << 2 << 40;
    QTest::newRow("finished") << formatAnswer(0, 100, 0) << int(R::Finished) << 1 << 100;
    QTest::newRow("failed") << formatAnswer(0, 10, 2) << int(R::Failed) << 1 << 10;
    // The length is passed because the literal starts with a NUL; measured as a C string it would
    // be empty and would repeat the lost-connection row.
    QTest::newRow("three bytes") << QByteArray("\x00\x05\x00", 3) << int(R::Finished) << 1 << 5;
    QTest::newRow("no data: the connection was lost") << QByteArray() << int(R::Failed) << 0 << 0;
    QTest::newRow("two bytes") << QByteArray("\x00\x05", 2) << int(R::Failed) << 0 << 0;
}

void TestDeviceHdd::formatReplies()
{
    QFETCH(QByteArray, data);
    QFETCH(int, state);
    QFETCH(int, disk);
    QFETCH(int, percent);
    const HddRules::Reply r = HddRules::formatReply(data);
    QCOMPARE(int(r.state), state);
    QCOMPARE(r.disk, disk);
    QCOMPARE(r.percent, percent);
}

// Replaces any earlier trip, starts the dialog and then opens the disk page. On failure the reason
// is printed and null returned, so a caller must verify the pointer before using it.
HDDPage* TestDeviceHdd::open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
{
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    auto* page = qobject_cast<HDDPage*>(m_trip->open(kHdd, &why));
    if (!page)
        qWarning() << why;
    return page;
}

// Returns the block of the last write if it is a header write, that is type 503 without items.
// Otherwise the result is empty, which makes the comparison in the Save test fail rather than pass
// on an unrelated write. The bytes are copied, since the list of writes is local.
QByteArray TestDeviceHdd::lastHeader() const
{
    const auto writes = m_trip->sim().params().writes();
    if (writes.empty() || writes.back().paramType != 503 || !writes.back().items.empty())
        return QByteArray();
    return QByteArray(reinterpret_cast<const char*>(writes.back().block.data()), int(writes.back().block.size()));
}

// Looks the number up as column 1 shows it and returns -1 if no row has it. Each row needs an item
// in that column, as the pointer is used unchecked.
int TestDeviceHdd::rowOfDisk(HDDPage* page, const QString& number) const
{
    for (int row = 0; row < page->table->rowCount(); ++row)
        if (page->table->item(row, 1)->text() == number)
            return row;
    return -1;
}

void TestDeviceHdd::pick(HDDPage* page, int row)
{
    // The operator clicks the row: it is selected, and its box ticks.
    page->table->selectRow(row);
    // Selecting a row from code does not raise cellClicked, so the signal is emitted by hand;
    // without it the box would stay as it was.
    emit page->table->cellClicked(row, 2);
}

// Four disks are seeded and three rows expected: the one with state 0 is left out. The third row
// has mask 0 and so no number, and state 9 of the second row has no text.
void TestDeviceHdd::tableListsTheDisksInUse()
{
    HDDPage* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        c.params.push_back(hddSeed(hddHeader(2, 0), {hddDisk(0x1, 1, 1048576, 1048575, 7), hddDisk(0x2, 0),
                                                     hddDisk(0x8, 9, quint64(2) << 30, 0, 0), hddDisk(0, 2)}));
    });
    QVERIFY(page);
    QTableWidget* t = page->table;
    QCOMPARE(t->rowCount(), 3);
    // The empty first string stands for the box column, so that index c matches column c. Column 3
    // shows the size at offset 24 and column 4 the one at offset 16: the first disk has 1048575
    // and 1048576 there, hence 0M and 1G.
    const QStringList row0{QString(), "1", "t170", "0M", "1G", "7t171"};
    const QStringList row1{QString(), "4", QString(), "0M", "2048G", "0t171"};
    const QStringList row2{QString(), QString(), "t1495", "0M", "0M", "0t171"};
    for (int c = 1; c < 6; ++c) {
        QCOMPARE(t->item(0, c)->text(), row0[c]);
        QCOMPARE(t->item(1, c)->text(), row1[c]);
        QCOMPARE(t->item(2, c)->text(), row2[c]);
    }
    QCOMPARE(page->overwrite->currentIndex(), 2);
    QCOMPARE(page->overwrite->count(), 8);
    // The disk without a number cannot be picked.
    QVERIFY(!(t->item(2, 0)->flags() & Qt::ItemIsUserCheckable));
    pick(page, 2);
    QCOMPARE(t->item(2, 0)->checkState(), Qt::Unchecked);
    QVERIFY(page->pickedDisks().isEmpty());
    pick(page, 1);
    QCOMPARE(t->item(1, 0)->checkState(), Qt::Checked);
    // The picks are disk numbers and not rows: row 1 holds mask 0x8, which is disk 4.
    QCOMPARE(page->pickedDisks(), QVector<int>{4});
}

using HddEdit = std::function<void(HDDPage*, RemoteSetWidget*)>;
// Lets the function type travel in a QtTest data column. It has to stand before the first
// addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(HddEdit)

void TestDeviceHdd::saveSendsAFreshHeader_data()
{
    // A received value of -1 leaves the preset's own records in place; any other is seeded as the
    // header's overwrite byte. The sent column is the byte expected at offset 4 of the written
    // header.
    QTest::addColumn<int>("received");
    QTest::addColumn<HddEdit>("edit");
    QTest::addColumn<int>("sent");
    QTest::newRow("a chosen entry") << 2 << HddEdit([](HDDPage* p, RemoteSetWidget*) { pagetest::choose(p->overwrite, 5); })
                                    << 5;
    QTest::newRow("a value no entry names goes back") << 12 << HddEdit([](HDDPage* p, RemoteSetWidget* body) {
        // The list has fewer than 13 entries, so value 12 selects none, and Save must still send
        // 12 back. A failed check in here leaves only the lambda: the failure is recorded, but the
        // calling test runs on.
        QCOMPARE(p->overwrite->currentIndex(), -1);
        // Save without an edit, as Save All of an edited page does.
        body->paramSetSlot();
        QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    }) << 12;
    // The preset's records: overwrite 2, the factory's 1.
    QTest::newRow("the factory's") << -1 << HddEdit([](HDDPage*, RemoteSetWidget* body) {
        body->defaultParameter();
        QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    }) << 1;
}

// Each row edits the page in its own way, then the last written header is compared whole with a
// fresh one.
void TestDeviceHdd::saveSendsAFreshHeader()
{
    QFETCH(int, received);
    QFETCH(HddEdit, edit);
    QFETCH(int, sent);
    HDDPage* page = open(QStringLiteral("dvr"), [received](devsim::DeviceConfig& c) {
        if (received >= 0)
            c.params.push_back(hddSeed(hddHeader(received, 1), {hddDisk(0x1, 1)}));
    });
    QVERIFY(page);
    QCOMPARE(page->numberingMode(), received >= 0);
    RemoteSetWidget* body = m_trip->body();
    // Taken before the edit, because some edits may write by themselves. If the count has grown
    // afterwards, the Save button is not pressed again.
    const size_t writes = m_trip->sim().params().writes().size();
    edit(page, body);
    // Delivers events the edit has posted, so that their effects are in before the writes are
    // counted.
    QCoreApplication::sendPostedEvents();
    if (m_trip->sim().params().writes().size() == writes) {
        QTRY_VERIFY(body->saveButton()->isEnabled());
        body->saveButton()->click();
    }
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    // Only byte 4 is set on the empty record. The received header's 0x5A filler and its numbering
    // byte 1 must therefore not reappear in what is sent.
    QByteArray expected = ParamRecords::emptyRecord(HddRules::HeaderSize);
    expected[4] = char(sent);
    QCOMPARE(lastHeader().toHex(), expected.toHex());
    // The disks stay as the device holds them.
    QCOMPARE(page->table->rowCount(), received >= 0 ? 1 : 2);
}

// Follows one format from the click to its end: the questions, the running answer at 40 percent,
// the finished one at 100, and the single request the device logged.
void TestDeviceHdd::formatRunsWithProgress()
{
    // Set before the page is opened, which must then show its format button; cleanup() takes the
    // flag back.
    TQAppSettings::instance()->bool_support_company_ZUBRAVENK = true;
    HDDPage* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        c.replies.push_back({HDDPage::FormatType, -1,
                             {{0, hddBytes(formatAnswer(3, 40, 1)), 300}, {0, hddBytes(formatAnswer(3, 100, 0)), 700}}});
    });
    QVERIFY(page);
    QVERIFY(!page->formatButton->isHidden());
    pick(page, rowOfDisk(page, QStringLiteral("4")));
    // The answers have to be in place before the click, since both questions are asked and
    // answered while click() runs. That is why asked() can be compared right after it.
    AnsweredPages answered(m_trip->body());
    answerPasswordThenQuestion(answered.answers, QStringLiteral("sim-pass"), 0);
    page->formatButton->click();
    QCOMPARE(answered.answers.asked(),
             (QStringList{QStringLiteral("password sim-pass | "), QStringLiteral("ask t2193 | ")}));
    RemoteSetWidget* body = m_trip->body();
    // The request goes out on the dialog's worker.
    QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("t2197"), kAnswerMs);
    QVERIFY(!page->progress->isHidden());
    QTRY_COMPARE_WITH_TIMEOUT(page->progress->value(), 40, kAnswerMs);
    QCOMPARE(page->progressLabel->text(), QStringLiteral("No:4"));
    // A running answer leaves the request pending, so a further one can still arrive; the finished
    // answer below ends it.
    QVERIFY(page->answer().pending);
    QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("t2195"), kAnswerMs);
    QCOMPARE(page->progress->value(), 100);
    QVERIFY(!page->answer().pending);
    const auto logged = m_trip->sim().log().find(devsim::RequestLog::ofType(HDDPage::FormatType));
    // Both answers belong to one request: progress comes without the page asking again. The logged
    // mask 0x8 is bit 3, disk 4.
    QCOMPARE(logged.size(), size_t(1));
    QCOMPARE(logged.front()["fields"]["diskMask"].asUInt(), 0x8u);
}

// A null password means the password dialog is cancelled. For the question, 1 is its cancel and -1
// marks the rows in which it is not reached; the running test accepts with 0.
void TestDeviceHdd::formatDeclinedOrEmpty_data()
{
    QTest::addColumn<bool>("picked");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("answer");
    QTest::newRow("nothing picked") << false << QStringLiteral("sim-pass") << -1;
    QTest::newRow("password cancelled") << true << QString() << -1;
    QTest::newRow("question cancelled") << true << QStringLiteral("sim-pass") << 1;
}

void TestDeviceHdd::formatDeclinedOrEmpty()
{
    QFETCH(bool, picked);
    QFETCH(QString, password);
    QFETCH(int, answer);
    TQAppSettings::instance()->bool_support_company_ZUBRAVENK = true;
    HDDPage* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    if (picked)
        pick(page, 0);
    AnsweredPages answered(m_trip->body());
    answerPasswordThenQuestion(answered.answers, password, answer);
    page->formatButton->click();
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("t2196"));
    QVERIFY(page->progress->isHidden());
    // Gives the event loop one turn, so that work the click may have queued runs before the log is
    // searched for a request.
    QTest::qWait(0);
    QCOMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(HDDPage::FormatType)).size(), size_t(0));
}

// Reading the page again rebuilds its rows unticked. Picks that survived could format a disk the
// operator no longer sees ticked.
void TestDeviceHdd::refreshClearsThePicks()
{
    TQAppSettings::instance()->bool_support_company_ZUBRAVENK = true;
    HDDPage* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    pick(page, 0);
    pick(page, 1);
    QCOMPARE(page->pickedDisks().size(), 2);
    RemoteSetWidget* body = m_trip->body();
    body->brush();
    QVERIFY(QTest::qWaitFor([body] { return !body->waiting(); }, kAnswerMs));
    QCOMPARE(page->table->rowCount(), 2);
    QVERIFY(page->pickedDisks().isEmpty());
    AnsweredPages answered(body);
    // The password is supplied, so the ending t2196 cannot come from a cancelled password dialog.
    answerPasswordThenQuestion(answered.answers, QStringLiteral("sim-pass"), -1);
    page->formatButton->click();
    QCOMPARE(body->statusLabel()->text(), QStringLiteral("t2196"));
}

void TestDeviceHdd::lostConnectionFailsTheFormat()
{
    TQAppSettings::instance()->bool_support_company_ZUBRAVENK = true;
    HDDPage* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        c.replies.push_back({HDDPage::FormatType, -1, {{0, hddBytes(formatAnswer(0, 30, 1)), 0}}});
    });
    QVERIFY(page);
    pick(page, 0);
    AnsweredPages answered(m_trip->body());
    answerPasswordThenQuestion(answered.answers, QStringLiteral("sim-pass"), 0);
    page->formatButton->click();
    // Waits until the first answer is shown, so that the connection is cut in the middle of a
    // running format and not before it has begun.
    QTRY_COMPARE_WITH_TIMEOUT(page->progress->value(), 30, kAnswerMs);
    // The device goes while it formats: the adapter ends the test with an
    // answer of no data, which is no finished format. It stays away: a
    // device back at once would have the dialog show its page afresh, which
    // clears the status line.
    QVERIFY(m_trip->sim().setReachable(false));
    // Comes after the device has been made unreachable; in the other order a reconnect could slip
    // in between the two calls.
    m_trip->sim().dropConnections();
    RemoteSetWidget* body = m_trip->body();
    QTRY_COMPARE_WITH_TIMEOUT(body->statusLabel()->text(), QStringLiteral("t2194"), kAnswerMs);
    // The empty answer is parsed as a failure, although the last one with data said running at 30
    // percent.
    QCOMPARE(page->answer().formatResult, 1);
}

QTEST_MAIN(TestDeviceHdd)
#include "tst_devcfg_hdd.moc"
