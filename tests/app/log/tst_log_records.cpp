// What each log call stores: the table, LogType, Content and its storage
// class, the id columns of the call's level, the user and the time; and how
// rows read back.
#include "LogTestDb.h"

#include <TQAlarmLog.h>
#include <TQAlarmLogTable.h>
#include <TQLog.h>
#include <TQLogTables.h>
#include <TQLogWriter.h>
#include <TQOperationLog.h>
#include <TQOperationLogTable.h>
#include <TQSystemLog.h>
#include <TQSystemLogTable.h>

#include <QtTest>

#include <functional>

using LogCall = std::function<void()>;
// Lets a data row carry the call itself. Functions and lambdas are wrapped in LogCall where they
// are listed, because QtTest compares the exact type of a value with that of its column.
Q_DECLARE_METATYPE(LogCall)

class TestLogRecords : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rowShapes_data();
    void rowShapes();
    void rowTimeFollowsTheClock();
    void rowWithoutLoggedInUserKeepsNoUser();
    void levelWithoutStatementWritesNothing();
    void rowNamingMissingPlaceIsRefused();
    void rowsGoToTheFileReopened();
    void rowsReadBackWithNamesAndTexts();
    void deviceRowsNameTheirDevice();
    void contentTexts_data();
    void contentTexts();
    void alarmEventsReadAsTheirOwn_data();
    void alarmEventsReadAsTheirOwn();

private:
    std::unique_ptr<LogTestDb> m_db;
};

// One fixture serves all tests of the class; init empties its log tables instead of making a new
// file.
void TestLogRecords::initTestCase()
{
    m_db = std::make_unique<LogTestDb>();
    QVERIFY(m_db->addPlaces());
    // The writer stays on this thread and, stopped, stores every record as
    // it arrives: each call below has its row in the table on return.
    TQLogWriter::instance()->flushAndStop();
}

// QtTest calls this before each data row too, not just before each test function. That is why the
// tests can expect exactly the rows they wrote themselves.
void TestLogRecords::init()
{
    QVERIFY(m_db->exec({"DELETE FROM TSystemLog", "DELETE FROM TOperationLog", "DELETE FROM TAlarmLog"}));
    // User 3 is the one whose id rowShapes looks for and whose name, clerk,
    // rowsReadBackWithNamesAndTexts expects. Tests that clear the user rely on this line to bring
    // it back for the next.
    LogTestDb::setCurrentUser(3, false);
}

// One row for each kind of call, with the record it must leave behind. These numbers are stored in
// users' files, so a changed value here means that rows already written would read differently.
void TestLogRecords::rowShapes_data()
{
    QTest::addColumn<LogCall>("call");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("logType");
    // The type of the variant counts as well as its value: a string asks for a column stored as
    // text, a number for one stored as an integer.
    QTest::addColumn<QVariant>("content");
    QTest::addColumn<QVariantList>("ids"); // GroupID, GroupDeviceID, GroupChannelID

    // An invalid variant stands for a column that must be NULL, which is not the same as an id of
    // 0.
    const QVariant none;
    const QVariantList noPlace{none, none, none};
    const QVariantList group{1, none, none};
    const QVariantList device{1, 10, none};
    const QVariantList channel{1, 10, 101};
    const QString sys = "TSystemLog", op = "TOperationLog", al = "TAlarmLog";
    // System and operation rows keep Content as text, alarm rows as an integer; these two helpers
    // make the one and the other.
    auto text = [](int n) { return QVariant(QString::number(n)); };
    auto number = [](int n) { return QVariant(qint64(n)); };

    QTest::newRow("login") << LogCall(TQLog::UserLogin) << sys << 1 << text(1) << noPlace;
    QTest::newRow("logoff") << LogCall(TQLog::UserLogoff) << sys << 2 << text(2) << noPlace;
    QTest::newRow("lock") << LogCall(TQLog::Lock) << sys << 3 << text(3) << noPlace;
    QTest::newRow("unlock") << LogCall(TQLog::Unlock) << sys << 4 << text(4) << noPlace;

    // For operations Content is the manner: 0 for add, 2 for modify, 3 for start, 4 for stop and 5
    // for the remaining calls, such as a search or a parameter change. LogType says what was acted
    // on.
    QTest::newRow("add device") << LogCall([] { TQLog::AddDeviceOperation(QStringLiteral("Gate")); }) << op << 1
                                << text(0) << noPlace;
    QTest::newRow("modify device") << LogCall([] { TQLog::ModifyDeviceOperation(QStringLiteral("Gate")); }) << op
                                   << 1 << text(2) << noPlace;
    // A group operation fills GroupID alone; the two deeper columns must stay NULL and not repeat
    // or default to something.
    QTest::newRow("add group") << LogCall([] { TQLog::AddGroupOperation(1); }) << op << 2 << text(0) << group;
    QTest::newRow("modify group") << LogCall([] { TQLog::ModifyGroupOperation(1); }) << op << 2 << text(2)
                                  << group;
    QTest::newRow("start preview") << LogCall([] { TQLog::StartNetworkPreviewOperation(1, 10, 101); }) << op
                                   << 3 << text(3) << channel;
    QTest::newRow("stop preview") << LogCall([] { TQLog::StopNetworkPreviewOperation(1, 10, 101); }) << op
                                  << 3 << text(4) << channel;
    QTest::newRow("start talk") << LogCall([] { TQLog::StartTwoWayAudioOperation(1, 10); }) << op << 5
                                << text(3) << device;
    QTest::newRow("stop talk") << LogCall([] { TQLog::StopTwoWayAudioOperation(1, 10); }) << op << 5 << text(4)
                               << device;
    // Shares LogType 5 with the two talk calls, so Content is what tells the three apart.
    QTest::newRow("synchronise") << LogCall([] { TQLog::SynchronizationOperation(1, 10); }) << op << 5
                                 << text(5) << device;
    QTest::newRow("add channel") << LogCall([] { TQLog::AddGroupChannelOperation(1, 10, 101); }) << op << 7
                                 << text(0) << channel;
    QTest::newRow("modify channel") << LogCall([] { TQLog::ModifyGroupChannelOperation(1, 10, 101); }) << op
                                    << 7 << text(2) << channel;
    QTest::newRow("camera parameter") << LogCall([] { TQLog::SetCameraParameter(1, 10, 101); }) << op << 8
                                      << text(5) << channel;
    QTest::newRow("start remote playback")
        << LogCall([] { TQLog::StartRemotePlaybackOperation(1, 10, 101); }) << op << 9 << text(3) << channel;
    QTest::newRow("stop remote playback")
        << LogCall([] { TQLog::StopRemotePlaybackOperation(1, 10, 101); }) << op << 9 << text(4) << channel;
    QTest::newRow("start local playback")
        << LogCall([] { TQLog::StartLocalPlaybackOperation(1, 10, 101); }) << op << 10 << text(3) << channel;
    QTest::newRow("stop local playback")
        << LogCall([] { TQLog::StopLocalPlaybackOperation(1, 10, 101); }) << op << 10 << text(4) << channel;
    QTest::newRow("add group device") << LogCall([] { TQLog::AddGroupDeviceOperation(1, 10); }) << op << 12
                                      << text(0) << device;
    QTest::newRow("modify group device") << LogCall([] { TQLog::ModifyGroupDeviceOperation(1, 10); }) << op
                                         << 12 << text(2) << device;
    QTest::newRow("device parameter") << LogCall([] { TQLog::SetDeviceParameter(1, 10); }) << op << 13
                                      << text(5) << device;
    // Searches, backups and user accounts concern no place, so the three id columns stay NULL
    // although the table has them.
    QTest::newRow("log search") << LogCall(TQLog::LogSearchOperation) << op << 14 << text(5) << noPlace;
    QTest::newRow("log backup") << LogCall(TQLog::LogBackupOperation) << op << 15 << text(5) << noPlace;
    QTest::newRow("add user") << LogCall(TQLog::AddUserAccountOperation) << op << 16 << text(0) << noPlace;
    QTest::newRow("modify user") << LogCall(TQLog::ModifyUserAccountOperation) << op << 16 << text(2)
                                 << noPlace;

    // An alarm's Content repeats its LogType as a number. Disk, video standard and login alarms
    // concern a whole device and leave the channel NULL; the others name one.
    QTest::newRow("hdd full") << LogCall([] { TQLog::HDDFullAlarm(1, 10); }) << al << 2 << number(2) << device;
    QTest::newRow("video loss") << LogCall([] { TQLog::VideoLossDetectionAlarm(1, 10, 101); }) << al << 3
                                << number(3) << channel;
    QTest::newRow("motion") << LogCall([] { TQLog::MotionDetectionAlarm(1, 10, 101); }) << al << 4 << number(4)
                            << channel;
    QTest::newRow("hdd unformatted") << LogCall([] { TQLog::HDDUnformattedAlarm(1, 10); }) << al << 5
                                     << number(5) << device;
    QTest::newRow("hdd failure") << LogCall([] { TQLog::AlarmForRWHDDFailureAlarm(1, 10); }) << al << 6
                                 << number(6) << device;
    QTest::newRow("tampering") << LogCall([] { TQLog::TamperingAlarm(1, 10, 101); }) << al << 7 << number(7)
                               << channel;
    QTest::newRow("standard mismatch") << LogCall([] { TQLog::VideoStandardMismatchAlarm(1, 10); }) << al << 8
                                       << number(8) << device;
    QTest::newRow("illegal login") << LogCall([] { TQLog::IllegalLoginAlarm(1, 10); }) << al << 9 << number(9)
                                   << device;
    QTest::newRow("video exception") << LogCall([] { TQLog::VideoExceptionAlarm(1, 10, 101); }) << al << 10
                                     << number(10) << channel;
    QTest::newRow("recording exception") << LogCall([] { TQLog::RecordingExceptionAlarm(1, 10, 101); }) << al
                                         << 11 << number(11) << channel;
    QTest::newRow("alarm input") << LogCall([] { TQLog::IOExceptionAlarm(1, 10, 101); }) << al << 12
                                 << number(12) << channel;
    // The end of an alarm keeps its alarm's sub type and marks its Content.
    QTest::newRow("video restored") << LogCall([] { TQLog::VideoLossDetectionAlarm(1, 10, 101, true); }) << al
                                    << 3 << number(3 + 0x100) << channel;
    // 4 + 0x100 is 260: the low byte still holds the alarm's number, and LogType stays 4, which
    // lets a filter for the alarm find its end as well.
    QTest::newRow("motion over") << LogCall([] { TQLog::MotionDetectionAlarm(1, 10, 101, true); }) << al << 4
                                 << number(4 + 0x100) << channel;
    QTest::newRow("alarm input over") << LogCall([] { TQLog::IOExceptionAlarm(1, 10, 101, true); }) << al << 12
                                      << number(12 + 0x100) << channel;
}

void TestLogRecords::rowShapes()
{
    QFETCH(LogCall, call);
    QFETCH(QString, table);
    QFETCH(int, logType);
    QFETCH(QVariant, content);
    QFETCH(QVariantList, ids);

    // The stopped writer stores the record before this returns, so the table can be read at once,
    // without waiting.
    call();

    // TSystemLog is read without the id columns. They come last in the other list, so positions 0
    // to 5 mean the same for all three tables.
    const bool places = table != "TSystemLog";
    const QString columns = places ? "UserID, HappenTime, LogType, Content, typeof(Content), Comment, "
                                     "GroupID, GroupDeviceID, GroupChannelID"
                                   : "UserID, HappenTime, LogType, Content, typeof(Content), Comment";
    const QList<QVariantList> rows = m_db->rows(QString("SELECT %1 FROM %2").arg(columns, table));
    // Also guards first() below, which needs a row to be there.
    QCOMPARE(rows.size(), 1);
    const QVariantList& r = rows.first();
    QCOMPARE(r[0].toLongLong(), qint64(3));
    // The time of the fixture's clock, not the machine's. A test that moves the clock has to put
    // it back for this to hold.
    QCOMPARE(r[1].toString(), QString("2026-03-20 10:00:05"));
    QCOMPARE(r[2].toInt(), logType);
    // Compares SQLite's own name for the storage class. The next check compares texts, for which
    // "3" and 3 are equal, so a wrong class would slip through there.
    QCOMPARE(r[4].toString(), content.typeId() == QMetaType::QString ? QString("text") : QString("integer"));
    QCOMPARE(r[3].toString(), content.toString());
    // Only a device-list row keeps a comment: its device's name.
    QCOMPARE(r[5], QVariant(QString(table == "TOperationLog" && logType == 1 ? "Gate" : "")));
    if (places) {
        // The expected ids are int and the database gives 64-bit numbers, so both sides are
        // brought to one type first. NULL is kept apart as an invalid variant, since toLongLong
        // would turn it into 0.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(r[6 + i].isNull() ? QVariant() : QVariant(r[6 + i].toLongLong()),
                     ids[i].isNull() ? QVariant() : QVariant(ids[i].toLongLong()));
    }
    // The record must be in its own table and nowhere else.
    for (const QString& other : {QString("TSystemLog"), QString("TOperationLog"), QString("TAlarmLog")})
        if (other != table)
            QCOMPARE(m_db->column("SELECT COUNT(*) FROM " + other).value(0).toInt(), 0);
}

// Runs one alarm call under six clock times and reads the stored seconds back in the order of
// writing.
void TestLogRecords::rowTimeFollowsTheClock()
{
    // Rows logged in one burst share their second's text; the next second,
    // the same second of another day and a clock set back each get their own.
    const QStringList at = {"2026-03-20 10:00:05.100", "2026-03-20 10:00:05.900", "2026-03-20 10:00:06.000",
                            "2026-03-21 10:00:06.000", "2026-03-21 09:59:59.999", "2026-03-20 10:00:05.000"};
    // Kept so that the clock can be put back before the comparison, which leaves the function at
    // once when it fails; other tests expect 10:00:05.
    const QDateTime before = m_db->clock.at;
    for (const QString& t : at) {
        // The milliseconds show that the time is cut and not rounded: 10:00:05.900 is stored as
        // 10:00:05 and 09:59:59.999 as 09:59:59.
        m_db->clock.at = QDateTime::fromString(t, "yyyy-MM-dd hh:mm:ss.zzz");
        TQLog::MotionDetectionAlarm(1, 10, 101);
    }
    m_db->clock.at = before;
    // Sorted by ID, because the clock runs backwards towards the end. The third and fourth entries
    // have the same time of day on different days, so a text kept from one row to the next has to
    // be judged by its date too.
    QCOMPARE(m_db->column("SELECT HappenTime FROM TAlarmLog ORDER BY ID"),
             (QVariantList{"2026-03-20 10:00:05", "2026-03-20 10:00:05", "2026-03-20 10:00:06",
                           "2026-03-21 10:00:06", "2026-03-21 09:59:59", "2026-03-20 10:00:05"}));
}

// An operation without a user is still recorded. The device call is used because it needs no place
// either.
void TestLogRecords::rowWithoutLoggedInUserKeepsNoUser()
{
    LogTestDb::clearCurrentUser();
    TQLog::AddDeviceOperation(QStringLiteral("Gate"));
    const QList<QVariantList> rows = m_db->rows("SELECT UserID, LogType FROM TOperationLog");
    QCOMPARE(rows.size(), 1);
    QVERIFY(rows[0][0].isNull());
    QCOMPARE(rows[0][1].toInt(), 1);
}

void TestLogRecords::levelWithoutStatementWritesNothing()
{
    // A value outside the levels that have an insert statement, forced by the cast. User, group
    // and time are filled in, so it is the level that keeps the row from being written.
    TQOperationLog op(OperationGroup, MannerAdd, TQLogStruct::LogLevel(3));
    op.userID = 1;
    op.groupID = 1;
    op.happenTime = "2026-03-20 10:00:00";
    // The same set of tables serves both records, and writeLog is called directly, without going
    // through the calls of TQLog.
    TQLogTables tables;
    op.writeLog(tables);
    // The same for alarms with their own unused level: writing must do nothing, not fall back to a
    // neighbouring level.
    TQAlarmLog al(AlarmMotionDetection, TQLogStruct::LogLevel(6));
    al.userID = 1;
    al.writeLog(tables);
    QCOMPARE(m_db->column("SELECT COUNT(*) FROM TOperationLog").value(0).toInt(), 0);
    QCOMPARE(m_db->column("SELECT COUNT(*) FROM TAlarmLog").value(0).toInt(), 0);
}

// Group 99 does not exist and group 2 does. The one row found shows two things: the first is
// refused without a trace, and the refusal does not stop the next record.
void TestLogRecords::rowNamingMissingPlaceIsRefused()
{
    TQLog::AddGroupOperation(99);
    TQLog::AddGroupOperation(2);
    QCOMPARE(m_db->column("SELECT GroupID FROM TOperationLog"), QVariantList{qint64(2)});
}

void TestLogRecords::rowsGoToTheFileReopened()
{
    // The rows' statements stay prepared on the thread's connection: once
    // it is reopened on another file, the next rows go to that file and none
    // to the one before. Nobody is logged in: the other file has no users.
    LogTestDb::clearCurrentUser();
    TQLog::AddDeviceOperation(QStringLiteral("Gate"));
    // A pointer to the program's own setting. Writing through it changes what databasePath returns
    // from then on.
    QString* settings = GlobalArg::settingConfigPath();
    // A copy of the text, not another pointer, because the original is overwritten just below.
    const QString first = *settings;
    // The directory and the file in it are deleted at the end of the function, by which time the
    // connection is back on the first file.
    QTemporaryDir other;
    *settings = other.filePath("tqcms.ini");
    TQDataBase db;
    // Changing the setting alone does not move the open connection; this reopens it on the new
    // path.
    db.ResetPath(TQDataBase::databasePath());
    // Modify before add gives "2", "0" in the new file, while the first file has a single "0". A
    // row that landed in the wrong file would show in one list or the other.
    TQLog::ModifyDeviceOperation(QStringLiteral("Gate"));
    TQLog::AddDeviceOperation(QStringLiteral("Gate"));
    // Read while the other file is still the open one, since column goes to whichever file the
    // program is on.
    const QVariantList there = m_db->column("SELECT Content FROM TOperationLog ORDER BY ID");
    *settings = first;
    // Back to the first file before anything is compared. A failed QCOMPARE returns at once and
    // would leave the tests that follow on a file about to be deleted.
    db.ResetPath(TQDataBase::databasePath());
    QCOMPARE(there, (QVariantList{"2", "0"}));
    QCOMPARE(m_db->column("SELECT Content FROM TOperationLog"), QVariantList{"0"});
    // Once more after the return: the statements have to follow the connection back as well, so
    // "2" joins "0" in the first file.
    TQLog::ModifyDeviceOperation(QStringLiteral("Gate"));
    QCOMPARE(m_db->column("SELECT Content FROM TOperationLog ORDER BY ID"), (QVariantList{"0", "2"}));
}

// Writes one row to each log and reads it through the table classes, which turn the stored ids and
// codes into names and texts.
void TestLogRecords::rowsReadBackWithNamesAndTexts()
{
    TQLog::MotionDetectionAlarm(1, 10, 101);
    TQLog::StartNetworkPreviewOperation(2, 20, 200);
    TQLog::Lock();
    // The whole day around the fixture's clock, with both bounds inclusive.
    const QDateTime from(QDate(2026, 3, 20), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 20), QTime(23, 59, 59));

    const TQLogRows alarms = TQAlarmLogTable().getAlarmLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId, AlarmAll,
                                                            from, to);
    QCOMPARE(alarms.size(), 1);
    const TQLogRow a = alarms.at(0);
    // The raw code stays available next to the text made from it, so a caller need not parse the
    // text.
    QCOMPARE(a.contentCode, quint32(4));
    QCOMPARE(a.logType, quint8(4));
    QCOMPARE(a.content, LoadStringFromID(1712));
    // The log row holds ids only; this name and the three below come from the user and place
    // tables.
    QCOMPARE(a.userName, QString("clerk"));
    QCOMPARE(a.groupName, QString("Lobby"));
    QCOMPARE(a.groupDeviceName, QString("NVR-A"));
    QCOMPARE(a.groupChannelName, QString("Cam 2"));
    QCOMPARE(a.groupChannelID, qint64(101));

    const TQLogRows ops = TQOperationLogTable().getOperationLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId,
                                                                 OperationAll, from, to);
    QCOMPARE(ops.size(), 1);
    const TQLogRow o = ops.at(0);
    QCOMPARE(o.contentCode, quint32(3)); // stored as the text "3"
    // The text depends on sub type and manner together: 3 for a preview is its start.
    QCOMPARE(o.content, LoadStringFromID(1727));
    QCOMPARE(o.groupChannelName, QString("Door"));

    const TQLogRows sys = TQSystemLogTable().getSystemLogs(TQLogNoId, SystemAll, from, to);
    QCOMPARE(sys.size(), 1);
    QCOMPARE(sys.at(0).content, LoadStringFromID(1664));
    // System rows have no place, so the name reads back as empty rather than as an error or a
    // leftover of another row.
    QCOMPARE(sys.at(0).groupName, QString());
}

// A device-list row has no place of a group to show: its text names the
// device, added or modified.
void TestLogRecords::deviceRowsNameTheirDevice()
{
    TQLog::AddDeviceOperation(QStringLiteral("Gate"));
    // The apostrophe would end a string literal early if the name were pasted into the statement
    // as it is.
    TQLog::ModifyDeviceOperation(QStringLiteral("Yard's NVR"));
    const QDateTime from(QDate(2026, 3, 20), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 20), QTime(23, 59, 59));
    const TQLogRows ops = TQOperationLogTable().getOperationLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId,
                                                                 OperationAll, from, to);
    QStringList shown;
    for (qsizetype i = 0; i < ops.size(); ++i)
        shown << ops.at(i).content;
    // Both rows have the same second, so they are sorted by text to make the comparison
    // independent of the search's order. The expected list below has to be in sorted order itself.
    shown.sort();
    // The two-argument form of arg fills both places in one pass, so a percent sign in a device
    // name is not taken for another place marker.
    QCOMPARE(shown, (QStringList{LoadStringFromID(4613).arg(LoadStringFromID(1721), QStringLiteral("Gate")),
                                 LoadStringFromID(4613).arg(LoadStringFromID(1723), QStringLiteral("Yard's NVR"))}));
}

// Pairs of sub type and manner with the id of their text, including pairs that have none.
void TestLogRecords::contentTexts_data()
{
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("manner");
    QTest::addColumn<int>("text"); // 0: none

    QTest::newRow("device added") << 1 << 0 << 1721;
    // For sub type 1 the ids run on with the manner, 1721, 1722 and 1723 for 0, 1 and 2. The
    // middle one has its text although the device calls in rowShapes_data do not write it.
    QTest::newRow("device, unused manner 1") << 1 << 1 << 1722;
    QTest::newRow("device started: none") << 1 << 3 << 0;
    QTest::newRow("preview added: none") << 3 << 0 << 0;
    QTest::newRow("preview stopped") << 3 << 4 << 1728;
    // Manner 9 is used nowhere else here: for this sub type the manner makes no difference.
    QTest::newRow("sub type 6, any manner") << 6 << 9 << 1733;
    // Such rows do get written, as rowShapes_data shows, and they then have no text of their own.
    QTest::newRow("synchronise: none") << 5 << 5 << 0;
    QTest::newRow("user modified") << 16 << 2 << 1751;
    QTest::newRow("sub type 17") << 17 << 0 << 1752;
    QTest::newRow("sub type 0") << 0 << 0 << 0;
    QTest::newRow("all sub types") << 18 << 0 << 0;
}

// Calls the lookup directly, without a row in the database.
void TestLogRecords::contentTexts()
{
    QFETCH(int, subType);
    QFETCH(int, manner);
    QFETCH(int, text);
    // The 0 of a data row means no text and is not looked up as an id.
    const QString expected = text ? LoadStringFromID(text) : QString();
    // If the string table lacked an id, both sides could be empty and the comparison would still
    // pass; this catches that.
    QVERIFY(!text || !expected.isEmpty());
    QCOMPARE(TQOperationLogTable::getOperationString(quint8(subType), quint32(manner)), expected);
}

// Each event reads in the log with the words the alarm list gives it: the
// end of an alarm as its end, the alarm as the alarm; both are found by the
// alarm's filter.
void TestLogRecords::alarmEventsReadAsTheirOwn_data()
{
    QTest::addColumn<LogCall>("call");
    QTest::addColumn<int>("subType");
    QTest::addColumn<int>("text");
    QTest::newRow("video loss") << LogCall([] { TQLog::VideoLossDetectionAlarm(1, 10, 101); }) << 3 << 1711;
    QTest::newRow("video restored") << LogCall([] { TQLog::VideoLossDetectionAlarm(1, 10, 101, true); }) << 3
                                    << 329;
    // An end event takes its text by the marked Content, while the sub type it is searched by is
    // that of its alarm.
    QTest::newRow("motion") << LogCall([] { TQLog::MotionDetectionAlarm(1, 10, 101); }) << 4 << 1712;
    QTest::newRow("motion over") << LogCall([] { TQLog::MotionDetectionAlarm(1, 10, 101, true); }) << 4 << 325;
    QTest::newRow("alarm input") << LogCall([] { TQLog::IOExceptionAlarm(1, 10, 101); }) << 12 << 1720;
    QTest::newRow("alarm input over") << LogCall([] { TQLog::IOExceptionAlarm(1, 10, 101, true); }) << 12 << 327;
}

void TestLogRecords::alarmEventsReadAsTheirOwn()
{
    QFETCH(LogCall, call);
    QFETCH(int, subType);
    QFETCH(int, text);
    call();
    const QDateTime from(QDate(2026, 3, 20), QTime(0, 0));
    const QDateTime to(QDate(2026, 3, 20), QTime(23, 59, 59));
    // Filters by the alarm's sub type for beginnings and ends alike. A filter that compared
    // Content instead would miss the ends, whose code is higher by 0x100.
    const TQLogRows rows = TQAlarmLogTable().getAlarmLogs(TQLogNoId, TQLogNoId, TQLogNoId, TQLogNoId,
                                                          AlarmSubType(subType), from, to);
    QCOMPARE(rows.size(), 1);
    // Without this, a text that is not in the string table would let an empty content pass.
    QVERIFY(!LoadStringFromID(text).isEmpty());
    QCOMPARE(rows.at(0).content, LoadStringFromID(text));
}

// The log needs no window, so a core application is enough. The moc file is included below because
// the test class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestLogRecords)
#include "tst_log_records.moc"
