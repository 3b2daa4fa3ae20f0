// Log searches against a fixture database: whose rows a user sees, the place
// and sub-type filters alone and combined, inclusive time bounds, the order
// of the result, the fixed filter lists, and that a search goes by an index
// of its place and time (in a new file and in one made by an older version).
#include "LogTestDb.h"

#include <LogTypeInfo.h>
#include <TQAlarmLogTable.h>
#include <TQLog.h>
#include <TQOperationLogTable.h>
#include <TQSystemLogTable.h>

#include <QSqlError>

#include <QtTest>

namespace {

// The pattern stops at whole seconds. A text of another layout gives an invalid QDateTime and no
// error, so a bound written wrongly shows up only in the result of its search.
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

// One search and the user who makes it. The defaults leave the filters off and span the whole of
// March 2026, which covers the time of every row in kRows; with them a search returns the whole
// fixture of its log.
struct Filter
{
    // The user who is logged in during the search, as opposed to user below, whose rows are asked
    // for.
    qint64 current = 1;
    bool superUser = true;
    qint64 user = TQLogNoId;
    qint64 group = TQLogNoId;
    qint64 groupDevice = TQLogNoId;
    qint64 channel = TQLogNoId;
    // A position in getLogSubTypeList, not a LogType. The two can differ: position 11 of the alarm
    // list finds a2, which is stored with LogType 12. Position 0 takes all sub types.
    int subTypeIndex = 0;
    QDateTime start = t("2026-03-01 00:00:00");
    QDateTime end = t("2026-03-31 23:59:59");
};

} // namespace

// Lets a Filter travel through a QtTest data column. The macro has to stand at global scope, hence
// after the unnamed namespace is closed.
Q_DECLARE_METATYPE(Filter)

class TestLogQueries : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in the order of declaration, and here that order counts. The searches
    // need the fixture whole, deletingPlacesAndUsersTakesTheirRows removes part of it for good,
    // and olderFileGetsTheSearchIndexes drops it altogether, so that one has to stay last.
    void initTestCase();
    void search_data();
    void search();
    void withoutLoggedInUserNothingIsShown();
    void systemLogIgnoresPlaceFilters();
    void deletingPlacesAndUsersTakesTheirRows();
    void filterLists();
    void searchGoesByPlaceAndTime_data();
    void searchGoesByPlaceAndTime();
    void olderFileGetsTheSearchIndexes();

private:
    static QStringList names(const TQLogRows& rows);
    // Held by pointer so that the last test can end this fixture before it makes its own.
    std::unique_ptr<LogTestDb> m_db;
};

// The fixture is filled once and shared by the tests. Users and places go in before the log rows,
// which refer to them by id.
void TestLogQueries::initTestCase()
{
    m_db = std::make_unique<LogTestDb>();
    QVERIFY(m_db->addPlaces());
    QStringList rows;
    // The order of kRows has to survive into the table: o8 and o9 have the same second, and o9 is
    // expected first because it is written after o8.
    for (const char* r : kRows)
        rows << QString::fromLatin1(r);
    QVERIFY(m_db->exec(rows));
}

// Reduces a result to the Comment of its rows, in the order of the result. Comparing two such
// lists therefore checks the sorting as well as the choice of rows.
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

    // QtTest stops on a value whose type differs from that of its column, so the main types become
    // plain int here.
    const int op = LogMainOperation, al = LogMainAlarm, sys = LogMainSystem;
    // Starts from the default Filter and applies one change, so a data row states no more than
    // what it is about.
    auto f = [](auto change) {
        Filter x;
        change(x);
        return x;
    };

    // Sorted by time, not by insertion: o7 of 11:00 stands above o3 of 10:00, and o5 of 23:59:59
    // above o4 of the same day's midnight.
    QTest::newRow("super user sees every user, newest first")
        << op << Filter() << QStringList{"o9", "o8", "o6", "o5", "o4", "o7", "o3", "o2", "o1"};
    // User 2 wrote o2 and o6, and user 3, one level down, o3 and o5. User 5 was made by user 3 and
    // so is two levels down, which leaves o7 out.
    QTest::newRow("administrator: own rows and one level down")
        << op << f([](Filter& x) { x.current = 2, x.superUser = false; })
        << QStringList{"o6", "o5", "o3", "o2"};
    // The same rule seen from user 3: its own o3 and o5, and o7 of user 5.
    QTest::newRow("operator: own rows and the users it made")
        << op << f([](Filter& x) { x.current = 3, x.superUser = false; }) << QStringList{"o5", "o7", "o3"};
    // Without the user filter, user 3 does not get o4. Naming user 4 replaces the limit to the
    // searcher's own circle instead of narrowing it.
    QTest::newRow("user given: that user whoever searches")
        << op << f([](Filter& x) { x.current = 3, x.superUser = false, x.user = 4; }) << QStringList{"o4"};
    // The four rows have GroupID 1 but differ in depth: o3 names the group alone, o2 a device, o1
    // and o6 a channel too. The filter must not ask for the deeper columns to be empty.
    QTest::newRow("group takes rows of its devices and channels")
        << op << f([](Filter& x) { x.group = 1; }) << QStringList{"o6", "o3", "o2", "o1"};
    // Against the search by group, o6 drops out as a row of device 11 and o3 because it names no
    // device.
    QTest::newRow("group device") << op << f([](Filter& x) { x.group = 1, x.groupDevice = 10; })
                                  << QStringList{"o2", "o1"};
    QTest::newRow("group channel")
        << op << f([](Filter& x) { x.group = 1, x.groupDevice = 10, x.channel = 100; }) << QStringList{"o1"};
    // Rows o1 and o2 do carry device 10, yet the result is empty: a device counts only together
    // with its group. Ignoring the device here would show all nine rows instead.
    QTest::newRow("group device without its group") << op << f([](Filter& x) { x.groupDevice = 10; })
                                                    << QStringList{};
    // The same rule one level deeper. Row o1 fits both group 1 and channel 100, but the device
    // between them is not given.
    QTest::newRow("channel without its group device")
        << op << f([](Filter& x) { x.group = 1, x.channel = 100; }) << QStringList{};
    QTest::newRow("sub type") << op << f([](Filter& x) { x.subTypeIndex = 3; }) << QStringList{"o4", "o1"};
    QTest::newRow("administrator, group and sub type")
        << op << f([](Filter& x) { x.current = 2, x.superUser = false, x.group = 1, x.subTypeIndex = 9; })
        << QStringList{"o6"};
    // Place and user limits apply together: group 1 alone gives o6, o3, o2 and o1, and o1 belongs
    // to user 1, whom the administrator does not see.
    QTest::newRow("administrator, group: not the super user's rows")
        << op << f([](Filter& x) { x.current = 2, x.superUser = false, x.group = 1; })
        << QStringList{"o6", "o3", "o2"};
    // Row o4 lies exactly on the start and o5 exactly on the end, so a strict comparison on either
    // side would lose one of them.
    QTest::newRow("bounds are inclusive")
        << op << f([](Filter& x) { x.start = t("2026-03-12 00:00:00"), x.end = t("2026-03-12 23:59:59"); })
        << QStringList{"o5", "o4"};
    // The counterpart: both bounds move inwards by one second, and both rows drop out.
    QTest::newRow("one second inside both bounds")
        << op << f([](Filter& x) { x.start = t("2026-03-12 00:00:01"), x.end = t("2026-03-12 23:59:58"); })
        << QStringList{};
    // Bounds in the wrong order are not swapped. Swapped, they would span 10 to 13 March and find
    // six rows, o1 to o5 and o7.
    QTest::newRow("start after end")
        << op << f([](Filter& x) { x.start = t("2026-03-13 00:00:00"), x.end = t("2026-03-10 00:00:00"); })
        << QStringList{};
    // The operation list has 17 entries, 0 to 16, so 17 is the first position beyond it. It must
    // find nothing rather than count as no filter.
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
    // Users 2 and 3 are in view, and of the system rows only s2 is theirs: s1 belongs to user 1
    // and s3 to user 5.
    QTest::newRow("system: administrator") << sys << f([](Filter& x) { x.current = 2, x.superUser = false; })
                                           << QStringList{"s2"};
}

void TestLogQueries::search()
{
    QFETCH(int, mainType);
    QFETCH(Filter, filter);
    QFETCH(QStringList, expected);
    // getLogs is not told who searches; it goes by the logged-in user. That state outlasts a data
    // row, so it is set anew before each search.
    LogTestDb::setCurrentUser(filter.current, filter.superUser);
    QCOMPARE(names(TQLog::getLogs(filter.user, filter.group, filter.groupDevice, filter.channel,
                                  filter.subTypeIndex, filter.start, filter.end, mainType)),
             expected);
}

// The filter is the default one, which shows a super user everything, so the empty results can
// come only from there being no user. The logged-in user stays cleared afterwards; later tests
// that search set their own.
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
    // These three ids would cut the operation log down to o4 and the alarm log to a2. TSystemLog
    // rows are written without a place, so here all three must still come back.
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, 2, 20, 200, 0, x.start, x.end, LogMainSystem)),
             (QStringList{"s3", "s2", "s1"}));
}

void TestLogQueries::deletingPlacesAndUsersTakesTheirRows()
{
    LogTestDb::setCurrentUser(1, true);
    const Filter x;
    // Neither statement names a log table: the log rows have to go along through the database
    // itself. Nothing puts them back, so a later test cannot count on these rows in the shared
    // fixture.
    QVERIFY(m_db->exec({"DELETE FROM TGroup WHERE ID = 2", "DELETE FROM TUser WHERE ID = 3"}));
    // Group 2 held o4 and a2; user 3 made o3, o5 and s2, and user 5 (made
    // by 3) goes with it, taking o7 and s3.
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end,
                                  LogMainOperation)),
             (QStringList{"o9", "o8", "o6", "o2", "o1"}));
    // Row a2 goes on two counts, as a row of group 2 and as one of user 3.
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end, LogMainAlarm)),
             (QStringList{"a3", "a1"}));
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end, LogMainSystem)),
             (QStringList{"s1"}));
}

void TestLogQueries::filterLists()
{
    const QStringList operations = TQLog::getLogSubTypeList(LogMainOperation);
    // One entry for all sub types and 16 single ones. Adding an entry moves the first invalid
    // position, which search_data takes to be 17.
    QCOMPARE(operations.size(), 17);
    QCOMPARE(operations.first(), LoadStringFromID(1634));
    QCOMPARE(operations.at(11), LoadStringFromID(1656)); // sub type 11 is skipped
    // The entry for all and 11 alarms, which makes 11 the last valid position.
    QCOMPARE(TQLog::getLogSubTypeList(LogMainAlarm).size(), 12);
    QCOMPARE(TQLog::getLogSubTypeList(LogMainSystem).size(), 5);
    QVERIFY(TQLog::getLogSubTypeList(5).isEmpty());
    // The comparisons above would also hold if both sides were empty, so each text is checked to
    // be there.
    for (const QString& s : operations)
        QVERIFY(!s.isEmpty());

    // The level adds up the place columns that rows of a sub type fill: 1 for the group, 2 for the
    // group device, 4 for the channel. Video loss names all three and gives 7, a full disk names
    // group and device and gives 3.
    QCOMPARE(TQLog::getSubTypeLevel(LogMainAlarm, 2), 7);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainAlarm, 1), 3);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainOperation, 2), 1);
    // Position 13 lies behind the skipped sub type 11 and so means LogType 14, the log search,
    // which has no place. LogType 13, a device parameter, would have a group and a device.
    QCOMPARE(TQLog::getSubTypeLevel(LogMainOperation, 13), 0);
    QCOMPARE(TQLog::getSubTypeLevel(LogMainSystem, 1), 0);
    QCOMPARE(TQLog::getSubTypeLevel(4, 0), 0);
    // One past the end of the 12 alarm entries: the answer is 0 and not a read beyond the list.
    QCOMPARE(TQLog::getSubTypeLevel(LogMainAlarm, 12), 0);

    QCOMPARE(TQLog::getLogMainTypeList(), (QStringList{"Alarm Log", "Operation Log", "System Log"}));
}

// Builds 32 cases: seven filters on each of the two logs with places and two on the system log,
// all of them once as a whole result and once as a page.
void TestLogQueries::searchGoesByPlaceAndTime_data()
{
    QTest::addColumn<int>("mainType");
    QTest::addColumn<Filter>("filter");
    QTest::addColumn<bool>("paged");
    // A permission, not a demand: where it is true, a plan without a sort passes as well.
    QTest::addColumn<bool>("sortAllowed");

    auto f = [](auto change) {
        Filter x;
        change(x);
        return x;
    };
    // Only the plan is examined, so a filter needs no rows behind it: no row of kRows is in
    // channel 101, and user 3 is deleted by an earlier test.
    const Filter channel = f([](Filter& x) { x.group = 1, x.groupDevice = 10, x.channel = 101; });
    const Filter device = f([](Filter& x) { x.group = 1, x.groupDevice = 10; });
    const Filter group = f([](Filter& x) { x.group = 1; });
    const Filter user = f([](Filter& x) { x.user = 3; });
    const Filter administrator = f([](Filter& x) { x.current = 2, x.superUser = false; });
    for (const bool paged : {false, true}) {
        const char* how = paged ? "page" : "whole";
        for (const int main : {int(LogMainOperation), int(LogMainAlarm)}) {
            const char* table = main == LogMainOperation ? "operation" : "alarm";
            QTest::addRow("%s, one channel, %s", table, how) << main << channel << paged << false;
            QTest::addRow("%s, one group device, %s", table, how) << main << device << paged << false;
            QTest::addRow("%s, one group, %s", table, how) << main << group << paged << false;
            QTest::addRow("%s, one user, %s", table, how) << main << user << paged << false;
            QTest::addRow("%s, everything, %s", table, how) << main << Filter() << paged << false;
            // The rows of several users come from as many ranges, which the
            // whole result sorts once; a page walks the time index instead.
            QTest::addRow("%s, an administrator's users, %s", table, how) << main << administrator << paged << !paged;
            // With a group given, one range of the group's index already yields the rows by time
            // and the users are merely checked against it, so even the whole result needs no sort.
            QTest::addRow("%s, an administrator's users in a group, %s", table, how)
                << main << f([](Filter& x) { x.current = 2, x.superUser = false, x.group = 1; }) << paged << false;
        }
        QTest::addRow("system, one user, %s", how) << int(LogMainSystem) << user << paged << false;
        QTest::addRow("system, everything, %s", how) << int(LogMainSystem) << Filter() << paged << false;
    }
}

// The plan SQLite makes of the search's statement: every row of the search
// found through an index that bounds the time (its cost follows the rows
// found, not the rows kept), and no second sort of them where one index
// gives the order.
void TestLogQueries::searchGoesByPlaceAndTime()
{
    QFETCH(int, mainType);
    QFETCH(Filter, filter);
    QFETCH(bool, paged);
    QFETCH(bool, sortAllowed);
    LogTestDb::setCurrentUser(filter.current, filter.superUser);
    // The cursor counts only for a paged case, where build hands over its address; a null pointer
    // asks for the whole result. It has to outlive the calls of build, which captures it by
    // reference.
    TQLogCursor page;
    page.limit = 1000;
    auto build = [&](const TQLogTable& table) {
        return table.constructQueryString(filter.user, filter.group, filter.groupDevice, filter.channel, -1,
                                          filter.start, filter.end, paged ? &page : nullptr);
    };
    // Each main type builds its statement through its own table class, so the plan is that of the
    // statement the class makes and not of a copy kept in the test.
    const TQLogQuery q = mainType == LogMainOperation ? build(TQOperationLogTable())
                         : mainType == LogMainAlarm   ? build(TQAlarmLogTable())
                                                      : build(TQSystemLogTable());
    QVERIFY(!q.isEmpty());
    QString plan;
    {
        // A connection of its own, so the program's stays untouched. The block around it matters:
        // the query and the database object must be gone before removeDatabase below, or Qt warns
        // that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
        db.setDatabaseName(m_db->dbPath());
        QVERIFY(db.open());
        QSqlQuery explain(db);
        QVERIFY(explain.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + q.sql));
        // The values are bound by position, so they have to follow the order of the placeholders
        // in q.sql.
        for (const QVariant& v : q.values)
            explain.addBindValue(v);
        QVERIFY2(explain.exec(), qPrintable(explain.lastError().text()));
        // Column 3 of SQLite's answer holds the readable text of a step. One step to a line lets
        // the pattern below anchor at the start of each.
        while (explain.next())
            plan += explain.value(3).toString() + QLatin1Char('\n');
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
    // Accepts a step such as "SEARCH TAlarmLog USING INDEX IdxAlarmLogGroupTime (GroupID=? AND
    // HappenTime>? AND HappenTime<?)". A step that starts with SCAN, or an index used for the
    // place alone, does not match. The multiline option lets the anchor match at any step, not
    // just the first.
    static const QRegularExpression timeBound(QStringLiteral("^SEARCH T\\w+Log USING .*INDEX .*HappenTime[<>]"),
                                              QRegularExpression::MultilineOption);
    QVERIFY2(timeBound.match(plan).hasMatch(), qPrintable(q.sql + QLatin1Char('\n') + plan));
    // SQLite reports a separate sort as a step that uses a TEMP B-TREE.
    if (!sortAllowed)
        QVERIFY2(!plan.contains(QLatin1String("TEMP B-TREE")), qPrintable(q.sql + QLatin1Char('\n') + plan));
}

// A file of an older version indexes each place column alone: the first
// gateway of a log table gives it the indexes of place and time and drops
// those, and its searches then find the same rows.
void TestLogQueries::olderFileGetsTheSearchIndexes()
{
    m_db.reset(); // one fixture at a time: each points the program at its file
    LogTestDb older;
    // Nine names: four for each of the two logs with places and one for the system log.
    QStringList oldIndexes;
    for (const char* table : {"Operation", "Alarm"})
        for (const char* suffix : {"User", "Group", "GroupDevice", "Channel"})
            oldIndexes << QStringLiteral("Idx%1Log%2").arg(QLatin1String(table), QLatin1String(suffix));
    oldIndexes << QStringLiteral("IdxSystemLogUser");
    auto indexes = [&older] {
        QStringList names;
        for (const QVariant& v : older.column(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name LIKE 'T%Log' ORDER BY name")))
            names << v.toString();
        return names;
    };
    QStringList remake;
    // The new file comes with the present indexes. Their names are read here, before any DROP
    // runs, and the statements are carried out together further down.
    for (const QString& name : indexes())
        remake << QStringLiteral("DROP INDEX %1").arg(name);
    const QStringList columns{"UserID", "GroupID", "GroupDeviceID", "GroupChannelID"};
    for (const QString& name : std::as_const(oldIndexes)) {
        // The position of "Log" doubles as the length, because "Idx" and "Log" both have three
        // letters. In IdxOperationLogUser it is 12, and 12 letters from position 3 on are
        // OperationLog.
        const QString table = QStringLiteral("T") + name.mid(3, name.indexOf(QLatin1String("Log")));
        // The end of the name decides, since a GroupDevice name contains Group as well. Both kinds
        // of User name fall through to the first column.
        const QString column = name.endsWith(QLatin1String("GroupDevice")) ? columns[2]
                               : name.endsWith(QLatin1String("Group"))     ? columns[1]
                               : name.endsWith(QLatin1String("Channel"))   ? columns[3]
                                                                           : columns[0];
        remake << QStringLiteral("CREATE INDEX %1 ON %2 (%3)").arg(name, table, column);
    }
    // Adding 1 to the pointer skips the leading T, so TAlarmLog gets IdxAlarmLogTime.
    for (const char* table : {"TSystemLog", "TOperationLog", "TAlarmLog"})
        remake << QStringLiteral("CREATE INDEX Idx%1Time ON %2 (HappenTime)").arg(QLatin1String(table + 1), QLatin1String(table));
    // This has to happen before the first getLogs below, which must meet the file with its old
    // indexes.
    QVERIFY(older.exec(remake));
    QVERIFY(older.addPlaces());
    QStringList rows;
    for (const char* r : kRows)
        rows << QString::fromLatin1(r);
    QVERIFY(older.exec(rows));
    // Nine old indexes and three on the time alone: the file is still in its old state after the
    // rows are in.
    QCOMPARE(indexes().size(), oldIndexes.size() + 3);

    LogTestDb::setCurrentUser(1, true);
    const Filter x;
    // One search for each main type, because a log table gets its new indexes through its own
    // gateway. A log left out here would keep the old ones.
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, 1, 10, 100, 0, x.start, x.end, LogMainOperation)), QStringList{"o1"});
    QCOMPARE(names(TQLog::getLogs(TQLogNoId, 1, 10, 100, 0, x.start, x.end, LogMainAlarm)), QStringList{"a1"});
    QCOMPARE(names(TQLog::getLogs(3, TQLogNoId, TQLogNoId, TQLogNoId, 0, x.start, x.end, LogMainSystem)),
             QStringList{"s2"});
    const QStringList now = indexes();
    for (const QString& name : std::as_const(oldIndexes))
        QVERIFY2(!now.contains(name), qPrintable(name));
    for (const char* name : {"IdxOperationLogUserTime", "IdxOperationLogGroupTime", "IdxOperationLogGroupDeviceTime",
                             "IdxOperationLogChannelTime", "IdxOperationLogTime", "IdxAlarmLogUserTime",
                             "IdxAlarmLogGroupTime", "IdxAlarmLogGroupDeviceTime", "IdxAlarmLogChannelTime",
                             "IdxAlarmLogTime", "IdxSystemLogUserTime", "IdxSystemLogTime"})
        QVERIFY2(now.contains(QLatin1String(name)), qPrintable(now.join(QLatin1Char(' '))));
    // There were 12 before the searches as well, so the name checks above are what tells old from
    // new. The count adds that no further index is left over.
    QCOMPARE(now.size(), 12);
}

QTEST_GUILESS_MAIN(TestLogQueries)
#include "tst_log_queries.moc"
