// Log searches against a fixture database: whose rows a user sees, the place
// and sub-type filters alone and combined, inclusive time bounds, the order
// of the result, and the fixed filter lists.
#include "LogTestDb.h"

#include <LogTypeInfo.h>
#include <TQLog.h>

#include <QtTest>

namespace {

QDateTime t(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// Each row's Comment names it, so a result reads as a list of names.
const char* const kRows[] = {
    // operation rows: user, group, group device, channel, time, sub type, manner
    "INSERT INTO TOperationLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment)"
    " VALUES(1, 1, 10, 100, '2026-03-10 08:00:00', 3, '3', 'o1')",
    "INSERT INTO TOperationLog(UserID, GroupID, GroupDeviceID, HappenTime, LogType, Content, Comment)"
    " VALUES(2, 1, 10, '2026-03-10 09:00:00', 12, '0', 'o2')",
    "INSERT INTO TOperationLog(UserID, GroupID, HappenTime, LogType, Content, Comment)"
    " VALUES(3, 1, '2026-03-11 10:00:00', 2, '2', 'o3')",
    "INSERT INTO TOperationLog(UserID, HappenTime, LogType, Content, Comment)"
    " VALUES(5, '2026-03-11 11:00:00', 16, '0', 'o7')",
    "INSERT INTO TOperationLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment)"
    " VALUES(4, 2, 20, 200, '2026-03-12 00:00:00', 3, '4', 'o4')",
    "INSERT INTO TOperationLog(UserID, HappenTime, LogType, Content, Comment)"
    " VALUES(3, '2026-03-12 23:59:59', 14, '5', 'o5')",
    "INSERT INTO TOperationLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment)"
    " VALUES(2, 1, 11, 110, '2026-03-13 12:00:00', 9, '3', 'o6')",
    // two rows of one second: the later written comes first
    "INSERT INTO TOperationLog(UserID, HappenTime, LogType, Content, Comment)"
    " VALUES(1, '2026-03-14 07:00:00', 16, '0', 'o8')",
    "INSERT INTO TOperationLog(UserID, HappenTime, LogType, Content, Comment)"
    " VALUES(1, '2026-03-14 07:00:00', 16, '2', 'o9')",

    "INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment)"
    " VALUES(1, 1, 10, 100, '2026-03-10 08:30:00', 4, 4, 'a1')",
    "INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment)"
    " VALUES(3, 2, 20, 200, '2026-03-11 08:30:00', 12, 12, 'a2')",
    "INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, HappenTime, LogType, Content, Comment)"
    " VALUES(2, 1, 11, '2026-03-12 08:30:00', 2, 2, 'a3')",

    "INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content, Comment) VALUES(1, '2026-03-10 07:00:00', 1, '1', 's1')",
    "INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content, Comment) VALUES(3, '2026-03-11 07:00:00', 2, '2', 's2')",
    "INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content, Comment) VALUES(5, '2026-03-12 07:00:00', 3, '3', 's3')",
};

struct Filter
{
    qint64 current = 1;
    bool superUser = true;
    qint64 user = TQLogNoId;
    qint64 group = TQLogNoId;
    qint64 groupDevice = TQLogNoId;
    qint64 channel = TQLogNoId;
    int subTypeIndex = 0;
    QDateTime start = t("2026-03-01 00:00:00");
    QDateTime end = t("2026-03-31 23:59:59");
};

} // namespace

Q_DECLARE_METATYPE(Filter)

class TestLogQueries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void search_data();
    void search();
    void withoutLoggedInUserNothingIsShown();
    void systemLogIgnoresPlaceFilters();
    void deletingPlacesAndUsersTakesTheirRows();
    void filterLists();

private:
    static QStringList names(const TQLogRows& rows);
    std::unique_ptr<LogTestDb> m_db;
};

void TestLogQueries::initTestCase()
{
    m_db = std::make_unique<LogTestDb>();
    QVERIFY(m_db->addPlaces());
    QStringList rows;
    for (const char* r : kRows)
        rows << QString::fromLatin1(r);
    QVERIFY(m_db->exec(rows));
}

QStringList TestLogQueries::names(const TQLogRows& rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.text(r, TQLogRows::Comment);
    return out;
}

void TestLogQueries::search_data()
{
    QTest::addColumn<int>("mainType");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<QStringList>("expected");

    const int op = LogMainOperation, al = LogMainAlarm, sys = LogMainSystem;
    auto f = [](auto change) {
        Filter x;
        change(x);
        return x;
    };

    QTest::newRow("super user sees every user, newest first")
        << op << Filter() << QStringList{"o9", "o8", "o6", "o5", "o4", "o7", "o3", "o2", "o1"};
    QTest::newRow("administrator: own rows and one level down")
        << op << f([](Filter& x) { x.current = 2, x.superUser = false; })
        << QStringList{"o6", "o5", "o3", "o2"};
    QTest::newRow("operator: own rows and the users it made")
        << op << f([](Filter& x) { x.current = 3, x.superUser = false; }) << QStringList{"o5", "o7", "o3"};
    QTest::newRow("user given: that user whoever searches")
        << op << f([](Filter& x) { x.current = 3, x.superUser = false, x.user = 4; }) << QStringList{"o4"};
    QTest::newRow("group takes rows of its devices and channels")
        << op << f([](Filter& x) { x.group = 1; }) << QStringList{"o6", "o3", "o2", "o1"};
    QTest::newRow("group device") << op << f([](Filter& x) { x.group = 1, x.groupDevice = 10; })
                                  << QStringList{"o2", "o1"};
    QTest::newRow("group channel")
        << op << f([](Filter& x) { x.group = 1, x.groupDevice = 10, x.channel = 100; }) << QStringList{"o1"};
    QTest::newRow("group device without its group") << op << f([](Filter& x) { x.groupDevice = 10; })
                                                    << QStringList{};
    QTest::newRow("channel without its group device")
        << op << f([](Filter& x) { x.group = 1, x.channel = 100; }) << QStringList{};
    QTest::newRow("sub type") << op << f([](Filter& x) { x.subTypeIndex = 3; }) << QStringList{"o4", "o1"};
    QTest::newRow("administrator, group and sub type")
        << op << f([](Filter& x) { x.current = 2, x.superUser = false, x.group = 1, x.subTypeIndex = 9; })
        << QStringList{"o6"};
    QTest::newRow("administrator, group: not the super user's rows")
        << op << f([](Filter& x) { x.current = 2, x.superUser = false, x.group = 1; })
        << QStringList{"o6", "o3", "o2"};
    QTest::newRow("bounds are inclusive")
        << op << f([](Filter& x) { x.start = t("2026-03-12 00:00:00"), x.end = t("2026-03-12 23:59:59"); })
        << QStringList{"o5", "o4"};
    QTest::newRow("one second inside both bounds")
        << op << f([](Filter& x) { x.start = t("2026-03-12 00:00:01"), x.end = t("2026-03-12 23:59:58"); })
        << QStringList{};
    QTest::newRow("start after end")
        << op << f([](Filter& x) { x.start = t("2026-03-13 00:00:00"), x.end = t("2026-03-10 00:00:00"); })
        << QStringList{};
    QTest::newRow("sub type index outside the list") << op << f([](Filter& x) { x.subTypeIndex = 17; })
                                                     << QStringList{};
    QTest::newRow("no such main type") << 3 << Filter() << QStringList{};

    QTest::newRow("alarms: all") << al << Filter() << QStringList{"a3", "a2", "a1"};
    QTest::newRow("alarms: group device") << al << f([](Filter& x) { x.group = 1, x.groupDevice = 11; })
                                          << QStringList{"a3"};
    QTest::newRow("alarms: alarm input") << al << f([](Filter& x) { x.subTypeIndex = 11; }) << QStringList{"a2"};
    QTest::newRow("alarms: operator") << al << f([](Filter& x) { x.current = 3, x.superUser = false; })
                                      << QStringList{"a2"};

    QTest::newRow("system: all") << sys << Filter() << QStringList{"s3", "s2", "s1"};
    QTest::newRow("system: log-in") << sys << f([](Filter& x) { x.subTypeIndex = 1; }) << QStringList{"s1"};
    QTest::newRow("system: administrator") << sys << f([](Filter& x) { x.current = 2, x.superUser = false; })
                                           << QStringList{"s2"};
}

void TestLogQueries::search()
{
    QFETCH(int, mainType);
    QFETCH(Filter, filter);
    QFETCH(QStringList, expected);
    LogTestDb::setCurrentUser(filter.current, filter.superUser);
    QCOMPARE(names(TQLog::getLogs(filter.user, filter.group, filter.groupDevice, filter.channel,
                                  filter.subTypeIndex, filter.start, filter.end, mainType)),
             expected);
}

void TestLogQueries::withoutLoggedInUserNothingIsShown()
{
    LogTestDb::clearCurrentUser();
    const Filter x;
    for (int main : {LogMainAlarm, LogMainOperation, LogMainSystem})
        QCOMPARE(names(TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end, main)),
                 QStringList());
}

void TestLogQueries::systemLogIgnoresPlaceFilters()
{
    LogTestDb::setCurrentUser(1, true);
    const Filter x;
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, 2, 20, 200, 0, x.start, x.end, LogMainSystem)),
             (QStringList{"s3", "s2", "s1"}));
}

void TestLogQueries::deletingPlacesAndUsersTakesTheirRows()
{
    LogTestDb::setCurrentUser(1, true);
    const Filter x;
    QVERIFY(m_db->exec({"DELETE FROM TGroup WHERE ID = 2", "DELETE FROM TUser WHERE ID = 3"}));
    // Group 2 held o4 and a2; user 3 made o3, o5 and s2, and user 5 (made
    // by 3) goes with it, taking o7 and s3.
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end,
                                  LogMainOperation)),
             (QStringList{"o9", "o8", "o6", "o2", "o1"}));
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end, LogMainAlarm)),
             (QStringList{"a3", "a1"}));
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end, LogMainSystem)),
             (QStringList{"s1"}));
}

void TestLogQueries::filterLists()
{
    const QStringList operations = TQLog::getLogSubTypeList(LogMainOperation);
    QCOMPARE(operations.size(), 17);
    QCOMPARE(operations.first(), LoadStringFromID(1634));
    QCOMPARE(operations.at(11), LoadStringFromID(1656)); // sub type 11 is skipped
    QCOMPARE(TQLog::getLogSubTypeList(LogMainAlarm).size(), 12);
    QCOMPARE(TQLog::getLogSubTypeList(LogMainSystem).size(), 5);
    QVERIFY(TQLog::getLogSubTypeList(5).isEmpty());
    for (const QString& s : operations)
        QVERIFY(!s.isEmpty());

    QCOMPARE(TQLog::getSubTypeLevel(LogMainAlarm, 2), 7);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainAlarm, 1), 3);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainOperation, 2), 1);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainOperation, 13), 0);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainSystem, 1), 0);
    QCOMPARE(TQLog::getSubTypeLevel(4, 0), 0);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainAlarm, 12), 0);

    QCOMPARE(TQLog::getLogMainTypeList(), (QStringList{"Alarm Log", "Operation Log", "System Log"}));
}

QTEST_GUILESS_MAIN(TestLogQueries)
#include "tst_log_queries.moc"
