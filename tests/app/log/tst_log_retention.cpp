// Retention: the cut-off of each "gen/logkeepingtime" value, the deletion at
// and before it in the three logs, the wait until the next local midnight,
// and the midnight timer that runs the clean-up and arms itself again.
// Runs with TZ=Europe/Berlin so that the days of the clock change are real.
#include "LogTestDb.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQLog.h>
#include <TQLogServices.h>
#include <TQSeam.h>
#include <TQLogTimer.h>

#include <QtTest>

namespace {

// Two data-driven tests feed fixed moments straight into TQLog's cut-off and wait calculations,
// and two more run the whole clean-up against a test database. Those two set the logKeepingTime
// setting and m_db->clock.at first, call delLogsAndSetLogTimer(), then read back the surviving
// rows and the state of the shared timer. Database, locator and timer serve the whole class, so
// init() empties the log tables and stops the timer before each test. Times given as text are read
// as local time, with milliseconds if present.
QDateTime t(const char* text)
{
    QDateTime d = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    if (!d.isValid())
        d = QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    return d;
}

} // namespace

class TestLogRetention : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cutoff_data();
    void cutoff();
    void waitUntilMidnight_data();
    void waitUntilMidnight();
    void cleanupDeletesAtAndBeforeCutoffInEveryLog();
    void timerRunsTheCleanupAtMidnightAndArmsAgain();

private:
    QStringList remaining(const QString& table) const;
    void addRows(const QStringList& times) const;

    std::unique_ptr<LogTestDb> m_db;
    TQLogServices m_logServices;
    // Holds the address of m_logServices, so it must be declared after it: members are destroyed
    // in reverse order, and the part goes first.
    TQSeamPart<LocatorServices> m_logPart{&m_logServices};
    std::unique_ptr<Model_ServiceLocator> m_locator;
};

void TestLogRetention::initTestCase()
{
    m_db = std::make_unique<LogTestDb>();
    QVERIFY(m_db->addPlaces());
    m_locator = std::make_unique<Model_ServiceLocator>();
    m_locator->init();
    QVERIFY(Model_ServiceLocator::getTimer());
}

void TestLogRetention::cleanupTestCase()
{
    // Ends the locator while the database and the log services still exist.
    m_locator.reset();
}

void TestLogRetention::init()
{
    QVERIFY(m_db->exec({"DELETE FROM TSystemLog", "DELETE FROM TOperationLog", "DELETE FROM TAlarmLog"}));
    Model_ServiceLocator::getTimer()->timer()->stop();
}

void TestLogRetention::cutoff_data()
{
    QTest::addColumn<int>("keeping");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QDateTime>("cutoff");
    QTest::addColumn<int>("days");

    // Today counts as one of the kept days, so the cut-off is the midnight that starts the day
    // (days - 1) before today: 7 days on 12-11 give 12-05, not 12-04.
    QTest::newRow("0: a week") << 0 << t("2026-12-11 15:30:00") << t("2026-12-05 00:00:00") << 7;
    QTest::newRow("1: 15 days") << 1 << t("2026-03-20 10:00:00") << t("2026-03-06 00:00:00") << 15;
    QTest::newRow("2: 30 days") << 2 << t("2026-03-31 00:00:00") << t("2026-03-02 00:00:00") << 30;
    QTest::newRow("2: across a year") << 2 << t("2026-01-10 23:59:59") << t("2025-12-12 00:00:00") << 30;
    QTest::newRow("9 counts as 0") << 9 << t("2026-12-11 15:30:00") << t("2026-12-05 00:00:00") << 7;
    QTest::newRow("3 counts as 0") << 3 << t("2026-12-11 00:00:00") << t("2026-12-05 00:00:00") << 7;
    QTest::newRow("-1 counts as 0") << -1 << t("2026-12-11 15:30:00") << t("2026-12-05 00:00:00") << 7;
}

void TestLogRetention::cutoff()
{
    QFETCH(int, keeping);
    QFETCH(QDateTime, now);
    QFETCH(QDateTime, cutoff);
    QFETCH(int, days);
    QCOMPARE(TQLog::retentionCutoff(keeping, now), cutoff);
    // Checked next to the cut-off so that both calls agree on the fallback: an index outside 0 to
    // 2 must give 7 days here and the 7-day cut-off above.
    QCOMPARE(TQLog::getDaysFromIndex(keeping), days);
}

void TestLogRetention::waitUntilMidnight_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<int>("msec");

    QTest::newRow("an hour before") << t("2026-12-11 23:00:00") << 3600 * 1000;
    QTest::newRow("at midnight: a whole day") << t("2026-12-11 00:00:00") << 86400 * 1000;
    // 43199.999 seconds are left, and the result is a whole number of seconds, rounded up.
    // Rounding down would let the timer fire just before midnight, while the old day's cut-off
    // still holds.
    QTest::newRow("part of a second rounds up") << t("2026-12-11 12:00:00.001") << 43200 * 1000;
    QTest::newRow("half a second before: never 0") << t("2026-12-11 23:59:59.500") << 1000;
    QTest::newRow("short day of the clock change") << t("2026-03-29 00:00:00") << 23 * 3600 * 1000;
    QTest::newRow("long day of the clock change") << t("2026-10-25 00:00:00") << 25 * 3600 * 1000;
}

void TestLogRetention::waitUntilMidnight()
{
    QFETCH(QDateTime, now);
    QFETCH(int, msec);
    // Compares the UTC offset now with the one at the next midnight. In Berlin 2026-03-29 starts
    // at +1 hour and 03-30 at +2, so they differ; without zone rules they are equal, and only the
    // two rows tagged "clock change" are skipped.
    const bool clockChange = now.date().addDays(1).startOfDay().offsetFromUtc() != now.offsetFromUtc();
    if (QByteArray(QTest::currentDataTag()).contains("clock change") && !clockChange)
        QSKIP("no daylight-saving rules for the local zone (TZ=Europe/Berlin needs tzdata)");
    QCOMPARE(TQLog::msecsToNextMidnight(now), msec);
}

QStringList TestLogRetention::remaining(const QString& table) const
{
    QStringList out;
    // Sorting by the stored text is also sorting by time, since the fields run from year to second
    // with fixed widths. Expected lists must therefore be in ascending order.
    for (const QVariant& v : m_db->column("SELECT HappenTime FROM " + table + " ORDER BY HappenTime"))
        out << v.toString();
    return out;
}

// Stores three rows for each time, one in each log table, so that one list of times serves to
// check all three. The user runs 2, 3, 4, 5, 1 and then 2 again.
void TestLogRetention::addRows(const QStringList& times) const
{
    QStringList sql;
    qint64 user = 1;
    for (const QString& time : times) {
        // Rows of several users: the clean-up takes every user's rows.
        user = user % 5 + 1;
        sql << QString("INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content) VALUES(%1, '%2', 1, '1')")
                   .arg(user)
                   .arg(time)
            << QString("INSERT INTO TOperationLog(UserID, GroupID, HappenTime, LogType, Content)"
                       " VALUES(%1, 1, '%2', 2, '0')")
                   .arg(user)
                   .arg(time)
            << QString("INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType,"
                       " Content) VALUES(%1, 2, 20, 200, '%2', 4, 4)")
                   .arg(user)
                   .arg(time);
    }
    QVERIFY(m_db->exec(sql));
}

void TestLogRetention::cleanupDeletesAtAndBeforeCutoffInEveryLog()
{
    // With 15 days kept on 03-20 the cut-off is 03-06 00:00:00. The second to fourth times lie one
    // second before it, on it and one second after it, so only the first three of the six may go.
    addRows({"2026-02-01 12:00:00", "2026-03-05 23:59:59", "2026-03-06 00:00:00", "2026-03-06 00:00:01",
             "2026-03-19 18:00:00", "2026-03-20 09:59:59"});
    Model_ServiceLocator::getSettings()->logKeepingTime.setValue(1);
    m_db->clock.at = t("2026-03-20 10:00:00");

    TQLog::delLogsAndSetLogTimer();

    const QStringList kept{"2026-03-06 00:00:01", "2026-03-19 18:00:00", "2026-03-20 09:59:59"};
    QCOMPARE(remaining("TSystemLog"), kept);
    QCOMPARE(remaining("TOperationLog"), kept);
    QCOMPARE(remaining("TAlarmLog"), kept);

    QTimer* timer = Model_ServiceLocator::getTimer()->timer();
    QVERIFY(timer->isActive());
    QVERIFY(!timer->isSingleShot());
    // A coarse timer may be off by up to 5 percent, which over 14 hours is about 42 minutes.
    QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    QCOMPARE(timer->interval(), 14 * 3600 * 1000);
}

void TestLogRetention::timerRunsTheCleanupAtMidnightAndArmsAgain()
{
    addRows({"2026-03-13 23:59:59", "2026-03-14 00:00:00", "2026-03-14 00:00:01"});
    Model_ServiceLocator::getSettings()->logKeepingTime.setValue(0);
    m_db->clock.at = t("2026-03-20 23:59:59.600");
    TQLog::delLogsAndSetLogTimer(); // the start-up's run: deletes up to 03-14 00:00:00
    QCOMPARE(remaining("TSystemLog"), (QStringList{"2026-03-14 00:00:01"}));
    QTimer* timer = Model_ServiceLocator::getTimer()->timer();
    // 400 ms are left until midnight, rounded up to a full second.
    QCOMPARE(timer->interval(), 1000);

    // Midnight passes while the timer runs.
    m_db->clock.at = t("2026-03-21 00:00:00.400");
    // The clock is moved before this wait because the clean-up takes its time from it when the
    // timer fires. At 00:00:00.400 on 03-21 the cut-off becomes 03-15 00:00:00, which takes the
    // last row, from 03-14 00:00:01.
    QSignalSpy fired(timer, &QTimer::timeout);
    QVERIFY(fired.wait(5000));
    QCOMPARE(remaining("TSystemLog"), QStringList());
    QCOMPARE(remaining("TAlarmLog"), QStringList());
    QVERIFY(timer->isActive());
    // 86399.6 seconds are left, rounded up to the whole day. The timer repeats, so without a new
    // interval it would go on firing every second.
    QCOMPARE(timer->interval(), 86400 * 1000);
}

QTEST_GUILESS_MAIN(TestLogRetention)
#include "tst_log_retention.moc"
