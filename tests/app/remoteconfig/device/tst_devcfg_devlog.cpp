// The device log query page: packed times, the query record, the type
// lists, the detail codes and how answers read (never past their length)
// as tables; against simulated devices, searches that fill the table and
// write a report file or say that nothing was found, the refused span, the
// 4000-entry note, an answer too long to carry, a refused query, device text
// shown as text, and the report folder opened as a local file.
#include <DevLogRules.h>
#include <DevicePages.h>
#include <NewIPCDevLog.h>
#include <PageRoundTrip.h>

#include <RemoteConfigDialogBase.h>
#include <RemoteSetWidget.h>
#include <TQAppSettings.h>
#include <TQClock.h>
#include <TQSeam.h>
#include <UrlOpener.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <memory>

namespace {

// The number the dialog knows the log page by, used for its button and for the page itself.
constexpr int kDevLog = 39;
constexpr int kAnswerMs = 30000;

// Turns a text number into "t" and that number, 2008 into "t2008", so that expectations name the
// text chosen and do not depend on a language.
QString logText(int n)
{
    return QStringLiteral("t%1").arg(n);
}

// An entry of size bytes at the given time, of a main type and detail code.
QByteArray logEntry(const QDateTime& when, int mainType, int code, int size = 64)
{
    QByteArray e(size, '\0');
    e.replace(0, 8, DevLogRules::packedTime(when.date(), when.time()));
    e[9] = char(mainType);
    e[12] = char(code);
    return e;
}

// Builds an answer as the device sends it: the entry count and the entry size as little-endian
// 32-bit numbers, then the entries. A count of -1 means the true number; another value makes the
// header disagree with the data on purpose. entrySize is not checked against the entries, so both
// must be given alike.
QByteArray logAnswer(const QVector<QByteArray>& entries, int entrySize = 64, int count = -1)
{
    QByteArray a(8, '\0');
    qToLittleEndian<quint32>(quint32(count < 0 ? entries.size() : count), a.data());
    qToLittleEndian<quint32>(quint32(entrySize), a.data() + 4);
    for (const QByteArray& e : entries)
        a += e;
    return a;
}

devsim::Bytes logBytes(const QByteArray& b)
{
    return devsim::Bytes(b.begin(), b.end());
}

// The time of each entry in the entries() table. That test compares with its written form, so the
// two have to change together.
const QDateTime kLogDay(QDate(2024, 5, 1), QTime(10, 0, 0));

// Stops the clock so that the report's file name, which is made from the time, is known in
// advance: LOGREPORT20240501123045.txt.
class LogClock : public TQClock
{
public:
    QDateTime now() const override { return QDateTime(QDate(2024, 5, 1), QTime(12, 30, 45)); }
};

// Keeps the addresses it is given and reports success, so no file manager opens during the test.
class LogUrls : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

} // namespace

// The first tests feed DevLogRules from tables. The rest open the page with open(), which also
// points its reports at m_dir, then run queries with search() and read the table, the status line
// and the simulator's log. Clock, URL opener and report folder last for the whole run, while the
// session is new for each test that opens one.
class TestDeviceLog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void packedTimesOrder();
    void typeLists();
    void detailCodes_data();
    void detailCodes();
    void entries_data();
    void entries();
    void spanRule_data();
    void spanRule();
    void searchStatus_data();
    void searchStatus();

    void searchFillsTableAndReport();
    void spanRefusedOrEqual();
    void cameraSubTypes();
    void fourThousandEntriesLeaveANote();
    void answerTooLongIsNoData();
    void refusedQueryDisablesThePage();
    void deviceTextIsShownAsText();
    void folderOpensAsLocalFile();

private:
    // Opens the log page on a simulated device, with both dates set to kLogDay. Returns null when
    // the session does not start, the page's wait does not end or the page has another type.
    NewIPCDevLog* open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure = {});
    // Runs one query and waits for it to finish. True means that the request was logged and the
    // dialog stopped waiting, not that the answer was good. The table may fill slightly later, so
    // callers compare it with QTRY.
    bool search(NewIPCDevLog* page);

    std::unique_ptr<pagetest::PageEnvironment> m_environment;
    std::unique_ptr<pagetest::PageRoundTrip> m_trip;
    // Shared by all the tests and deleted with its contents at the end, so a report written by one
    // test is still there for the next.
    QTemporaryDir m_dir;
    LogClock m_clock;
    LogUrls m_urls;
};

void TestDeviceLog::initTestCase()
{
    m_environment = std::make_unique<pagetest::PageEnvironment>();
    DevicePages::install();
    // Both objects are passed by address and belong to this class, so cleanupTestCase() has to
    // take them out again before they are destroyed.
    TQSeam<TQClock>::add(&m_clock);
    TQSeam<UrlOpener>::add(&m_urls);
    QVERIFY(m_dir.isValid());
}

void TestDeviceLog::cleanupTestCase()
{
    TQSeam<TQClock>::remove(&m_clock);
    TQSeam<UrlOpener>::remove(&m_urls);
}

void TestDeviceLog::cleanup()
{
    m_trip.reset();
    // The folder test expects exactly one opened address, so none may be left from another test.
    m_urls.opened.clear();
}

void TestDeviceLog::packedTimesOrder()
{
    const QByteArray a = DevLogRules::packedTime(QDate(2024, 5, 1), QTime(10, 0, 0));
    // The hour 0x0a is byte 3, day and month are bytes 4 and 5, and the year 2024 = 0x07e8 stands
    // low byte first in bytes 6 and 7. The larger units sit in the higher bytes, so read as one
    // little-endian number the times sort by date.
    QCOMPARE(a.toHex(), QByteArray("0000000a0105e807"));
    const QByteArray b = DevLogRules::packedTime(QDate(2024, 5, 2), QTime(0, 0, 0));
    const QByteArray c = DevLogRules::packedTime(QDate(2024, 5, 1), QTime(23, 59, 59));
    // Midnight of 2 May must be greater than 23:59:59 of 1 May: the day has to outweigh hour,
    // minute and second. The next check does the same for the year against all the rest.
    QVERIFY(DevLogRules::packedValue(b) > DevLogRules::packedValue(c));
    QVERIFY(DevLogRules::packedValue(DevLogRules::packedTime(QDate(2025, 1, 1), QTime(0, 0)))
            > DevLogRules::packedValue(DevLogRules::packedTime(QDate(2024, 12, 31), QTime(23, 59, 59))));
    const QByteArray q = DevLogRules::queryRecord(a, c, 255, 255);
    // Two packed times of 8 bytes each, then main type and sub type as little-endian 32-bit
    // numbers: 8 + 8 + 4 + 4 = 24. That is why 255 reads ff000000 from byte 16 and again from byte
    // 20.
    QCOMPARE(q.size(), 24);
    QCOMPARE(q.mid(16).toHex(), QByteArray("ff000000ff000000"));
}

void TestDeviceLog::typeLists()
{
    QCOMPARE(DevLogRules::mainTypeTexts(false), (QVector<int>{1840, 1841, 1842, 1843, 1844, 1845, 1085}));
    // The argument true gives one entry more than the seven of the other list; the page shows
    // eight on a camera.
    QCOMPARE(DevLogRules::mainTypeTexts(true).size(), 8);
    QCOMPARE(DevLogRules::subTypeTexts(6), (QVector<int>{1855, 1856, 1857, 1858}));
    QCOMPARE(DevLogRules::subTypeTexts(1).size(), 40);
    QCOMPARE(DevLogRules::subTypeTexts(1).last(), 1898);
    // A main type without sub types gives an empty list, and the page then hides its second
    // selector.
    QVERIFY(DevLogRules::subTypeTexts(7).isEmpty());
}

void TestDeviceLog::detailCodes_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("text");
    QTest::newRow("0") << 0 << 2008;
    // Codes 0 to 73 run along from 2008, so 73 gives 2081. Codes 74 and 75 break the run with 2165
    // and 2166, and past them the result is 0 for no text.
    QTest::newRow("73") << 73 << 2081;
    QTest::newRow("74") << 74 << 2165;
    QTest::newRow("75") << 75 << 2166;
    QTest::newRow("76 has none") << 76 << 0;
    QTest::newRow("80 has none") << 80 << 0;
}

void TestDeviceLog::detailCodes()
{
    QFETCH(int, code);
    QFETCH(int, text);
    QCOMPARE(DevLogRules::detailText(code), text);
}

void TestDeviceLog::entries_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("camera");
    QTest::addColumn<QStringList>("details");
    // An answer holding just its 8-byte header is valid and gives no rows.
    QTest::newRow("count 0") << logAnswer({}) << false << QStringList{};
    QByteArray recorded = logEntry(kLogDay, 2, 1);
    // The channel is stored from 0 and shown from 1: 3 in the data becomes t529:4. The byte at 20
    // adds the line about a recording.
    qToLittleEndian<quint32>(3, recorded.data() + 16);
    recorded[20] = 1;
    QTest::newRow("type 2, recorded, channel 3") << logAnswer({recorded}) << false
                                                 << QStringList{"Has record:Yes\nt529:4\n"};
    QByteArray disk = logEntry(kLogDay, 5, 2);
    // Byte 47 marks the failure. With disk number 0 no line for the disk appears, just the result.
    disk[47] = 1;
    QTest::newRow("type 5, disk 0, failed") << logAnswer({disk}) << false << QStringList{"t2063:Failed\n"};
    // A type without details still gives a row, with empty text.
    QTest::newRow("type 7") << logAnswer({logEntry(kLogDay, 7, 3)}) << false << QStringList{""};
    QByteArray noStart = logEntry(kLogDay, 4, 4);
    // The end time has its own form, one byte each from the year to the second, with the year
    // counted from 2000: 0x18 is 24, so 2024. The length is passed because the bytes contain
    // zeros. The start at byte 32 is still zero here, so neither start nor end is shown.
    noStart.replace(40, 6, QByteArray("\x18\x05\x01\x0a\x00\x00", 6));
    QTest::newRow("type 4 without a start year") << logAnswer({noStart}) << false << QStringList{"t529:1\n"};
    QByteArray span = noStart;
    // With a start time present both lines appear. The size is a 16-bit number at byte 46, and 12
    // gives the line with 12 (M); the row above has 0 there and shows none.
    span.replace(32, 8, DevLogRules::packedTime(QDate(2024, 5, 1), QTime(9, 0, 0)));
    qToLittleEndian<quint16>(12, span.data() + 46);
    QTest::newRow("type 4 with its span") << logAnswer({span}) << false
                                          << QStringList{"t529:1\nt10162024-05-01 09:00:00\nt10172024-05-01 10:00:00\nSize = 12 (M)\n"};
    QByteArray named = logEntry(kLogDay, 1, 5);
    // All 12 bytes of the name field are used and no zero ends it. A reader that looked for the
    // zero would run on into the channel number at byte 28.
    named.replace(16, 12, QByteArray(12, 'n'));
    named.replace(28, 4, QByteArray("\x01\0\0\0", 4));
    named.replace(32, 5, "after");
    QTest::newRow("type 1: a full name stays in its field")
        << logAnswer({named}) << true << QStringList{"t717:nnnnnnnnnnnn\nt997after\nt529:2\n"};
    // The same entry read as a recorder's: name and text stay, and the line for channel 2 goes.
    QTest::newRow("type 1 on a recorder has no channel") << logAnswer({named}) << false
                                                         << QStringList{"t717:nnnnnnnnnnnn\nt997after\n"};
    // The header claims nine entries and two are present: the rows must end with the data.
    QTest::newRow("count past the length") << logAnswer({logEntry(kLogDay, 7, 1), logEntry(kLogDay, 7, 1)}, 64, 9)
                                           << false << QStringList{"", ""};
    // An entry this short cannot hold the fields each row is built from, so it gives no row at
    // all.
    QTest::newRow("entries below 16 bytes") << logAnswer({QByteArray(12, 'x')}, 12) << false << QStringList{};
    QByteArray tail = logEntry(kLogDay, 6, 1, 52);
    // The text takes up bytes 48 to 51, the last of a 52-byte entry, without a closing zero.
    // Reading has to stop at the entry's own size, since nothing follows it in the answer.
    tail.replace(48, 4, "abcd");
    QTest::newRow("text to the entry's end") << logAnswer({tail}, 52) << false << QStringList{"t997abcd\n"};
}

void TestDeviceLog::entries()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, camera);
    QFETCH(QStringList, details);
    const QVector<DevLogRules::Row> rows = DevLogRules::rows(answer, camera, logText);
    QStringList got;
    for (const DevLogRules::Row& r : rows) {
        got << r.details;
        // Only the details differ between the table's rows, so the time is checked here once for
        // each entry.
        QCOMPARE(r.time, QStringLiteral("2024-05-01 10:00:00"));
    }
    QCOMPARE(got, details);
}

void TestDeviceLog::spanRule_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<bool>("refused");
    QTest::newRow("end equal to the start") << kLogDay << kLogDay << false;
    QTest::newRow("start one second after the end") << kLogDay.addSecs(1) << kLogDay << true;
    QTest::newRow("start the next day at midnight")
        << QDateTime(QDate(2024, 5, 2), QTime(0, 0)) << QDateTime(QDate(2024, 5, 1), QTime(23, 59, 59)) << true;
    // Hour 23 is later than hour 1, but the date decides first. Comparing the times alone would
    // refuse this span.
    QTest::newRow("a later hour of an earlier day")
        << QDateTime(QDate(2024, 4, 30), QTime(23, 0)) << QDateTime(QDate(2024, 5, 1), QTime(1, 0)) << false;
    // The month goes from 12 to 1 and the span is still valid, because the year counts before the
    // month. The next row has the same months within one year and is refused.
    QTest::newRow("over the new year")
        << QDateTime(QDate(2024, 12, 31), QTime(23, 59, 59)) << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << false;
    QTest::newRow("December before January of the same year")
        << QDateTime(QDate(2024, 12, 1), QTime(0, 0)) << QDateTime(QDate(2024, 1, 31), QTime(23, 59, 59)) << true;
}

void TestDeviceLog::spanRule()
{
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(bool, refused);
    QCOMPARE(DevLogRules::spanRefused(start.date(), start.time(), end.date(), end.time()), refused);
}

void TestDeviceLog::searchStatus_data()
{
    QTest::addColumn<int>("entries");
    QTest::addColumn<QString>("status");
    // Three cases are kept apart: a negative count for no answer, 0 for an answer without entries,
    // and 4000, where the note replaces the success text.
    QTest::newRow("not answered") << -1 << "t4921";
    QTest::newRow("nothing found") << 0 << "t4920";
    QTest::newRow("one entry") << 1 << "Query Log Success";
    QTest::newRow("a full result area") << 300 << "Query Log Success";
    QTest::newRow("4000 entries: the device holds more") << 4000 << "Log'count > 4000,only show front of 4000 records.";
}

void TestDeviceLog::searchStatus()
{
    QFETCH(int, entries);
    QFETCH(QString, status);
    QCOMPARE(DevLogRules::searchStatus(entries, logText), status);
}

NewIPCDevLog* TestDeviceLog::open(const QString& preset, std::function<void(devsim::DeviceConfig&)> configure)
{
    // Set before the session starts, and inside the temporary folder, so that no report lands in a
    // real one. The name contains a space, which the folder test's address has to carry as well.
    TQAppSettings::instance()->fileReport.setValue(m_dir.filePath(QStringLiteral("log reports")));
    m_trip = std::make_unique<pagetest::PageRoundTrip>(preset, std::move(configure));
    QString why;
    if (!m_trip->start(&why)) {
        qWarning() << why;
        return nullptr;
    }
    // What another page's read left in the status line.
    m_trip->body()->statusLabel()->setText(QStringLiteral("t648 t636 t649"));
    m_trip->body()->pageButton(kDevLog)->click();
    if (!QTest::qWaitFor([this] { return !m_trip->body()->waiting(); }, kAnswerMs)) {
        qWarning() << "the device log page's read did not end";
        return nullptr;
    }
    auto* page = qobject_cast<NewIPCDevLog*>(m_trip->body()->page(kDevLog));
    if (page) {
        // The simulated entries are dated kLogDay, and a query for another day would not find
        // them. The times stay as the page sets them.
        page->startDate->setDate(kLogDay.date());
        page->endDate->setDate(kLogDay.date());
    }
    return page;
}

bool TestDeviceLog::search(NewIPCDevLog* page)
{
    const size_t before = m_trip->sim().log().find(devsim::RequestLog::ofType(328)).size();
    page->searchButton->click();
    // The new request is awaited first: right after the click the dialog may not be waiting yet,
    // and the second condition alone could pass before the query had begun.
    return QTest::qWaitFor([&] { return m_trip->sim().log().find(devsim::RequestLog::ofType(328)).size() > before; },
                           kAnswerMs)
           && QTest::qWaitFor([&] { return !m_trip->body()->waiting(); }, kAnswerMs);
}

void TestDeviceLog::searchFillsTableAndReport()
{
    NewIPCDevLog* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        // The third entry lies two days later, outside the day queried, so two rows are expected.
        c.deviceLog.entries = {logBytes(logEntry(kLogDay, 0, 0)), logBytes(logEntry(kLogDay.addSecs(60), 3, 74)),
                               logBytes(logEntry(kLogDay.addDays(2), 3, 1))};
    });
    QVERIFY(page);
    // The page reads nothing: the line keeps no other page's result.
    QCOMPARE(m_trip->body()->statusLabel()->text(), QString());
    QCOMPARE(page->mainType->count(), 7);
    QVERIFY(page->subType->isHidden());
    QVERIFY(page->folderButton->isHidden());
    QVERIFY(search(page));
    QTRY_COMPARE(page->table->rowCount(), 2);
    // The line names the report file the answer wrote.
    const QString report = QDir(m_dir.filePath("log reports")).filePath("LOGREPORT20240501123045.txt");
    // The time in the file name is the one LogClock gives, 12:30:45 on 1 May 2024, not that of an
    // entry.
    QCOMPARE(m_trip->body()->statusLabel()->text(), "Query Log Success (report: " + report + ")");
    QCOMPARE(page->table->item(1, 1)->text(), QStringLiteral("2024-05-01 10:01:00"));
    // Code 74, one of the two outside the regular run, shows that the page uses the same table as
    // detailCodes().
    QCOMPARE(page->table->item(1, 2)->text(), QStringLiteral("t2165"));
    QCOMPARE(page->lastReport(), report);
    QFile f(report);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One numbered line for each row, with time and text as in the table, ending in a carriage
    // return and a line feed. The file is opened without text mode so that these bytes are
    // compared as written.
    QCOMPARE(f.readAll(), QByteArray("1 : 2024-05-01 10:00:00--t2008\r\n2 : 2024-05-01 10:01:00--t2165\r\n"));
    // Two answers within one second write the same file: the second replaces
    // the first.
    pagetest::choose(page->mainType, 3);
    QVERIFY(search(page));
    QTRY_COMPARE(page->table->rowCount(), 1);
    QFile again(report);
    QVERIFY(again.open(QIODevice::ReadOnly));
    // The numbering starts at 1 again and the first report's lines are gone: the file was
    // replaced, not extended.
    QCOMPARE(again.readAll(), QByteArray("1 : 2024-05-01 10:01:00--t2165\r\n"));
    // A day without entries: an empty table, and the line says so.
    pagetest::choose(page->mainType, 6);
    page->startDate->setDate(kLogDay.date().addDays(1));
    page->endDate->setDate(kLogDay.date().addDays(1));
    QVERIFY(search(page));
    // The report is named even when nothing was found.
    QTRY_COMPARE(m_trip->body()->statusLabel()->text(), "t4920 (report: " + report + ")");
    QCOMPARE(page->table->rowCount(), 0);
}

void TestDeviceLog::spanRefusedOrEqual()
{
    NewIPCDevLog* page = open(QStringLiteral("dvr"));
    QVERIFY(page);
    // A span whose start equals its end is allowed, so this first query must reach the device.
    page->startTime->setTime(QTime(10, 0, 0));
    page->endTime->setTime(QTime(10, 0, 0));
    QVERIFY(search(page));
    page->startDate->setDate(QDate(2024, 5, 2));
    page->startTime->setTime(QTime(0, 0, 0));
    page->endTime->setTime(QTime(23, 59, 59));
    // Clicked directly and not through search(), which would wait the full 30 seconds for a
    // request that must not come.
    page->searchButton->click();
    QTRY_COMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("The end time must be greater than the start time."));
    // Gives a wrongly sent query time to arrive before the log is counted; the one request in it
    // is from the first search.
    QTest::qWait(100);
    QCOMPARE(m_trip->sim().log().find(devsim::RequestLog::ofType(328)).size(), size_t(1));
}

void TestDeviceLog::cameraSubTypes()
{
    NewIPCDevLog* page = open(QStringLiteral("ipc"), [](devsim::DeviceConfig& c) {
        // Two entries alike except for byte 10, the sub type. With one sub type chosen, just one
        // of them may come back.
        QByteArray e = logEntry(kLogDay, 6, 9);
        e[10] = 2;
        QByteArray other = logEntry(kLogDay, 6, 9);
        other[10] = 1;
        c.deviceLog.entries = {logBytes(e), logBytes(other)};
    });
    QVERIFY(page);
    QCOMPARE(page->mainType->count(), 8);
    pagetest::choose(page->mainType, 6);
    QVERIFY(!page->subType->isHidden());
    // The four sub types of main type 6 and one more choice, t1085, which is selected to begin
    // with.
    QCOMPARE(page->subType->count(), 5);
    QCOMPARE(page->subType->currentText(), QStringLiteral("t1085"));
    pagetest::choose(page->subType, 2);
    QVERIFY(search(page));
    QTRY_COMPARE(page->table->rowCount(), 1);
    pagetest::choose(page->mainType, 7);
    QVERIFY(page->subType->isHidden());
}

void TestDeviceLog::fourThousandEntriesLeaveANote()
{
    NewIPCDevLog* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        // A hundred more than the page shows, so the table has to stop at 4000 and the note has to
        // appear.
        c.deviceLog.entries.assign(4100, logBytes(logEntry(kLogDay, 7, 1)));
    });
    QVERIFY(page);
    QVERIFY(search(page));
    QTRY_COMPARE(page->table->rowCount(), 4000);
    QCOMPARE(m_trip->body()->statusLabel()->text(),
             "Log'count > 4000,only show front of 4000 records. (report: "
                 + QDir(m_dir.filePath("log reports")).filePath("LOGREPORT20240501123045.txt") + ")");
}

void TestDeviceLog::answerTooLongIsNoData()
{
    NewIPCDevLog* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        c.deviceLog.entries = {logBytes(logEntry(kLogDay, 7, 1))};
        // Pads the answer to 1,100,000 bytes. It holds one proper entry, yet the page must treat
        // the whole as nothing found and show no part of it.
        c.deviceLog.padTo = 1100000;
    });
    QVERIFY(page);
    QVERIFY(search(page));
    // A megabyte travels and is checked before the status shows: on a busy
    // machine, and under a sanitizer, that takes longer than QTRY's 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(m_trip->body()->statusLabel()->text(), QStringLiteral("t4920"), kAnswerMs);
    QCOMPARE(page->table->rowCount(), 0);
    // Unlike after a refused query, the page stays usable and the operator can search again with a
    // shorter span.
    QVERIFY(page->isEnabled());
}

void TestDeviceLog::refusedQueryDisablesThePage()
{
    NewIPCDevLog* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) { c.faults.refuse[328] = 1; });
    QVERIFY(page);
    // This holds for a refused query as well, because search() asks for the request in the log and
    // the end of the wait, not for a good answer.
    QVERIFY(search(page));
    QTRY_VERIFY(!page->isEnabled());
    // The text set when the query began stays, as no result replaces it.
    QCOMPARE(m_trip->body()->statusLabel()->text(), QStringLiteral("Query Log Info..."));
}

void TestDeviceLog::deviceTextIsShownAsText()
{
    NewIPCDevLog* page = open(QStringLiteral("dvr"), [](devsim::DeviceConfig& c) {
        QByteArray e = logEntry(kLogDay, 6, 1);
        // Exactly eight bytes go in for eight, so the entry keeps its size and the fields after
        // the text keep their places.
        e.replace(16, 8, "<b>x</b>");
        c.deviceLog.entries = {logBytes(e)};
    });
    QVERIFY(page);
    QVERIFY(search(page));
    QTRY_COMPARE(page->table->rowCount(), 1);
    const QTableWidgetItem* info = page->table->item(0, 3);
    QVERIFY(info);
    // Qt shows a tool tip that looks like HTML as rich text, so markup from the device has to be
    // escaped to appear as the characters it is made of.
    QVERIFY2(info->toolTip().contains("&lt;b&gt;x&lt;/b&gt;"), qPrintable(info->toolTip()));
    QVERIFY(!info->toolTip().contains("<b>"));
}

void TestDeviceLog::folderOpensAsLocalFile()
{
    TQAppSettings::instance()->bool_support_company_QJ = true;
    NewIPCDevLog* page = open(QStringLiteral("dvr"));
    // Needed just while the page is built. It is cleared before the first check because cleanup()
    // does not reset it, and a failed check would otherwise leave it on for later tests.
    TQAppSettings::instance()->bool_support_company_QJ = false;
    QVERIFY(page);
    QVERIFY(!page->folderButton->isHidden());
    page->folderButton->click();
    // One click must give one address, recorded by LogUrls and compared below in its file form.
    QCOMPARE(m_urls.opened.size(), 1);
    QCOMPARE(m_urls.opened.front(), QUrl::fromLocalFile(m_dir.filePath("log reports")));
    QVERIFY(QDir(m_dir.filePath("log reports")).exists());
}

// Provides main() with an application object and runs the private slots in the order declared. The
// moc include has to follow the class, which is defined in this source file.
QTEST_MAIN(TestDeviceLog)
#include "tst_devcfg_devlog.moc"
