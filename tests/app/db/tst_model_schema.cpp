// The tables of a new database: columns, keys, cascades and triggers, the
// FactoryType column added to an older file, and default.db.
#include "ModelTestDb.h"

#include <TQDevice.h>
#include <TQDeviceTable.h>
#include <TQSchema.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QtTest>

namespace {

// name:type:pk of every column, in table order.
QStringList columnsOf(const QString& table)
{
    RawSql sql;
    QStringList cols;
    if (sql.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
        while (sql.query().next())
            cols << QStringLiteral("%1:%2%3")
                        .arg(sql.query().value(1).toString(), sql.query().value(2).toString(),
                             sql.query().value(5).toInt() ? QStringLiteral(":pk") : QString());
    // An unknown table gives no rows and thus an empty list, which fails against any expected list
    // that names columns.
    return cols;
}

// from>table.to of every foreign key that cascades on delete.
QStringList cascadesOf(const QString& table)
{
    RawSql sql;
    QStringList keys;
    if (sql.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(table)))
        while (sql.query().next())
            if (sql.query().value(6).toString() == QLatin1String("CASCADE"))
                keys << QStringLiteral("%1>%2.%3").arg(sql.query().value(3).toString(),
                                                      sql.query().value(2).toString(),
                                                      sql.query().value(4).toString());
    keys.sort();
    return keys;
}

qint64 count(const QString& sqlText)
{
    RawSql sql;
    return sql.scalar(sqlText).toLongLong();
}

// Returns the rowid of the new row, which the tests pass on as a foreign key, or -1 when the
// statement fails. An insert that fires a trigger still yields the id of the outer row, because
// SQLite restores the last rowid when the trigger ends. Tables without an ID column have an
// implicit rowid, so a check for > 0 works there as well.
qint64 insert(const QString& sqlText, const QVariantList& values = {})
{
    RawSql sql;
    if (!sql.exec(sqlText, values))
        return -1;
    return sql.query().lastInsertId().toLongLong();
}

// Joins type, name and SQL text of each object into one string, so two files match only if their
// CREATE statements agree to the character. The set makes the order of creation irrelevant, and
// SQLite's internal objects are filtered out by name.
QSet<QString> schemaObjects(const QString& file)
{
    QSet<QString> out;
    {
        // A connection name of its own keeps the default connection out of this. The inner block
        // ends the life of the handle and the query before the connection is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("objects"));
        db.setDatabaseName(file);
        // SQLite creates a missing file on opening, so a wrong path can give an empty set rather
        // than an error. Callers check first that the file exists.
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'"));
            while (q.next())
                out << q.value(0).toString() + '|' + q.value(1).toString() + '|' + q.value(2).toString();
        }
    }
    // Qt wants no QSqlDatabase or QSqlQuery object left on a connection when it is removed; inside
    // the block above this call would warn about a connection still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("objects"));
    return out;
}

} // namespace

// Checks the schema with plain SQL instead of the model classes, so a failure points at the
// tables, keys or triggers themselves. Most tests build their own ModelTestDb and share no rows;
// the upgrade test prepares its own file, and the splitting test needs no database. The _data
// slots feed the test of the same name, one run per row.
class TstModelSchema : public QObject
{
    Q_OBJECT

private slots:
    void freshDataFolderGetsEveryTable()
    {
        ModelTestDb fixture;
        QVERIFY(QFile::exists(fixture.dbPath()));
        RawSql sql;
        // Sorted by name so that the result can be compared as a list. The expected names below
        // must keep this order, in which TAlarmConfig comes before TAlarmConfigStrategy.
        QVERIFY(sql.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                        "AND name NOT LIKE 'sqlite_%' ORDER BY name")));
        QStringList tables;
        while (sql.query().next())
            tables << sql.query().value(0).toString();
        QStringList expected{"TAlarmConfig", "TAlarmConfigStrategy", "TAlarmLog", "TChannelAlarmStrategy",
                             "TChannelRight", "TDevice", "TDeviceRight", "TEmap", "TEmapObject", "TGroup",
                             "TGroupChannel", "TGroupDevice", "TLocalRecordFileInfo", "TLocalRecordSchedule",
                             "TLocalRecordStrategy", "TLocalRecordStrategyTime", "TOperationLog", "TSystemLog",
                             "TUser", "TVirtualChannel"};
        QCOMPARE(tables, expected);
        // SQLite keeps foreign key enforcement per connection and normally starts with it off.
        // Without this setting the cascades would be declared in the schema but have no effect.
        QCOMPARE(count(QStringLiteral("PRAGMA foreign_keys")), qint64(1));
    }

    // One row per table, with the columns in table order. A change to the schema needs the same
    // change here, including the position of the column and its declared type.
    void columns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("TUser") << "TUser" << QStringList{
            "ID:INTEGER:pk", "Name:TEXT", "Password:TEXT", "Type:INTEGER", "ParentUserID:INTEGER",
            "LoginTimes:INTEGER", "LastLoginTime:TEXT", "DeviceOP:INTEGER", "GroupOP:INTEGER", "LogOP:INTEGER",
            "EmapOP:INTEGER", "LocalRecordSchuOP:INTEGER", "AlarmConfig:INTEGER", "GetReportOP:INTEGER",
            "AutoLoginToken:TEXT"};
        QTest::newRow("TGroup") << "TGroup" << QStringList{"ID:INTEGER:pk", "Name:TEXT", "OrderNum:INTEGER"};
        QTest::newRow("TGroupDevice") << "TGroupDevice" << QStringList{
            "ID:INTEGER:pk", "Name:TEXT", "DeviceID:INTEGER", "GroupID:INTEGER", "OrderNum:INTEGER"};
        QTest::newRow("TGroupChannel") << "TGroupChannel" << QStringList{
            "ID:INTEGER:pk", "Name:TEXT", "GroupDeviceID:INTEGER", "NO:INTEGER", "StreamType:INTEGER",
            "StreamContent:INTEGER", "StreamProtocol:INTEGER", "OrderNum:INTEGER", "VirtualChID:INTEGER"};
        // FactoryType stands last because ALTER TABLE ADD COLUMN can only append. That way a new
        // file and an upgraded one have the same column order.
        QTest::newRow("TDevice") << "TDevice" << QStringList{
            "ID:INTEGER:pk", "Address:TEXT", "Port:INTEGER", "User:TEXT", "Password:TEXT", "ChannelNum:INTEGER",
            "Name:TEXT", "DeviceID:TEXT", "IDType:INTEGER", "IsVirtualDevice:INTEGER", "FactoryType:INTEGER"};
        // No column carries the pk mark: a right is found by its user and device, not by an ID of
        // its own. TChannelRight, TLocalRecordSchedule and TChannelAlarmStrategy are also without
        // a key column.
        QTest::newRow("TDeviceRight") << "TDeviceRight" << QStringList{
            "UserID:INTEGER", "DeviceID:INTEGER", "DeviceConfig:INTEGER", "Dualtalk:INTEGER"};
        QTest::newRow("TChannelRight") << "TChannelRight" << QStringList{
            "UserID:INTEGER", "GroupChannelID:INTEGER", "LiveView:INTEGER", "PTZControl:INTEGER", "Capture:INTEGER",
            "Record:INTEGER", "Playback:INTEGER", "DownloadRecord:INTEGER", "RemoteRecord:INTEGER",
            "LocalPlayBack:INTEGER"};
        QTest::newRow("TVirtualChannel") << "TVirtualChannel" << QStringList{
            "ID:INTEGER:pk", "VirtualDeviceID:INTEGER", "RealDeviceID:INTEGER", "ChannelNo:INTEGER", "RowNo:INTEGER"};
        QTest::newRow("TLocalRecordStrategy") << "TLocalRecordStrategy" << QStringList{
            "ID:INTEGER:pk", "Name:TEXT", "LocalRecordStreamType:INTEGER", "SwitchFileTime:INTEGER"};
        QTest::newRow("TLocalRecordStrategyTime") << "TLocalRecordStrategyTime" << QStringList{
            "ID:INTEGER:pk", "weekDay:INTEGER", "NomalRecord:INTEGER", "MotionRecord:INTEGER", "AlarmRecord:INTEGER",
            "StrategyID:INTEGER"};
        QTest::newRow("TLocalRecordSchedule") << "TLocalRecordSchedule" << QStringList{
            "ChannelID:INTEGER", "StrategyID:INTEGER", "IsChecked:INTEGER", "IsStart:INTEGER"};
        QTest::newRow("TLocalRecordFileInfo") << "TLocalRecordFileInfo" << QStringList{
            "ID:INTEGER:pk", "GroupDevId:INTEGER", "ChannelId:INTEGER", "filePath:TEXT", "SaveTime:TEXT",
            "StartTime:TEXT", "EndTime:TEXT"};
        QTest::newRow("TSystemLog") << "TSystemLog" << QStringList{
            "ID:INTEGER:pk", "UserID:INTEGER", "HappenTime:DATETIME", "LogType:INTEGER", "Content:TEXT", "Comment:TEXT"};
        // The first seven columns are common to both log tables. They differ in Content, which is
        // TEXT in TOperationLog and INTEGER in TAlarmLog.
        const QStringList groupLog{"ID:INTEGER:pk", "UserID:INTEGER", "GroupID:INTEGER", "GroupDeviceID:INTEGER",
                                   "GroupChannelID:INTEGER", "HappenTime:DATETIME", "LogType:INTEGER"};
        QTest::newRow("TOperationLog") << "TOperationLog" << (groupLog + QStringList{"Content:TEXT", "Comment:TEXT"});
        QTest::newRow("TAlarmLog") << "TAlarmLog" << (groupLog + QStringList{"Content:INTEGER", "Comment:TEXT"});
        QTest::newRow("TAlarmConfigStrategy") << "TAlarmConfigStrategy" << QStringList{"ID:INTEGER:pk", "Name:TEXT"};
        QTest::newRow("TChannelAlarmStrategy") << "TChannelAlarmStrategy" << QStringList{
            "ChannelID:INTEGER", "StrategyID:INTEGER"};
        QTest::newRow("TAlarmConfig") << "TAlarmConfig" << QStringList{
            "ID:INTEGER:pk", "StrategyID:INTEGER", "TriggerCapture:INTEGER", "TriggerRecord:INTEGER",
            "TriggerRecordTime:INTEGER", "TriggerPopup:INTEGER", "TriggerPopupTime:INTEGER", "TriggerSound:INTEGER",
            "SoundFilePath:TEXT", "CapturePicCount:INTEGER", "AlarmType:INTEGER"};
        QTest::newRow("TEmap") << "TEmap" << QStringList{
            "ID:INTEGER:pk", "Name:TEXT", "Path:TEXT", "ZoomRate:REAL", "CoordinateX:REAL", "CoordinateY:REAL",
            "Width:REAL", "Height:REAL"};
        QTest::newRow("TEmapObject") << "TEmapObject" << QStringList{
            "ID:INTEGER:pk", "CoordinateX:REAL", "CoordinateY:REAL", "Type:INTEGER", "EmapID:INTEGER",
            "ChannelID:INTEGER", "LinkMapID:INTEGER", "Name:TEXT", "ColorName:TEXT"};
    }

    void columns()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, expected);
        ModelTestDb fixture;
        // Compares whole lists, so a missing, extra, renamed, retyped or moved column fails the
        // row.
        QCOMPARE(columnsOf(table), expected);
    }

    // Lists only tables that have at least one cascading key. A table without a row here, such as
    // TVirtualChannel, is not checked by this test.
    void cascadingKeys_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("expected");
        // The key points back into its own table, so deleting a user also deletes the users below
        // it, level by level.
        QTest::newRow("TUser") << "TUser" << QStringList{"ParentUserID>TUser.ID"};
        QTest::newRow("TGroupDevice") << "TGroupDevice" << QStringList{"DeviceID>TDevice.ID", "GroupID>TGroup.ID"};
        QTest::newRow("TGroupChannel") << "TGroupChannel" << QStringList{"GroupDeviceID>TGroupDevice.ID"};
        QTest::newRow("TDeviceRight") << "TDeviceRight" << QStringList{"DeviceID>TDevice.ID", "UserID>TUser.ID"};
        QTest::newRow("TChannelRight") << "TChannelRight" << QStringList{"GroupChannelID>TGroupChannel.ID",
                                                                         "UserID>TUser.ID"};
        QTest::newRow("TSystemLog") << "TSystemLog" << QStringList{"UserID>TUser.ID"};
        const QStringList groupLog{"GroupChannelID>TGroupChannel.ID", "GroupDeviceID>TGroupDevice.ID",
                                   "GroupID>TGroup.ID", "UserID>TUser.ID"};
        QTest::newRow("TOperationLog") << "TOperationLog" << groupLog;
        QTest::newRow("TAlarmLog") << "TAlarmLog" << groupLog;
        QTest::newRow("TAlarmConfig") << "TAlarmConfig" << QStringList{"StrategyID>TAlarmConfigStrategy.ID"};
        // Two keys lead to the same parent. Deleting a map removes the objects placed on it and
        // also the objects on other maps that link to it.
        QTest::newRow("TEmapObject") << "TEmapObject" << QStringList{"EmapID>TEmap.ID", "LinkMapID>TEmap.ID"};
    }

    void cascadingKeys()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, expected);
        ModelTestDb fixture;
        QCOMPARE(cascadesOf(table), expected);
    }

    // One DELETE of a device placed in two groups removes both group
    // devices, their channels, every right on them and their log rows.
    void deletingADeviceCascades()
    {
        ModelTestDb fixture;
        // The administrator is there before the device and the channels, because the rights
        // counted below come from the insert triggers and no statement here writes them.
        const qint64 admin = insert(QStringLiteral("INSERT INTO TUser(Name, Type) VALUES('adm', 1)"));
        const qint64 dev = insert(QStringLiteral("INSERT INTO TDevice(Name, Address, Port) VALUES('d', 'h', 1)"));
        // Two groups with two channels each make 2 group devices, 4 channels and 4 alarm rows, all
        // leading back to the one device.
        for (int g = 0; g < 2; ++g) {
            const qint64 group = insert(QStringLiteral("INSERT INTO TGroup(Name) VALUES('g')"));
            const qint64 gd = insert(QStringLiteral("INSERT INTO TGroupDevice(Name, DeviceID, GroupID) VALUES('gd', ?, ?)"),
                                     {dev, group});
            for (int c = 0; c < 2; ++c) {
                const qint64 ch = insert(QStringLiteral("INSERT INTO TGroupChannel(Name, GroupDeviceID, NO) VALUES('c', ?, ?)"),
                                         {gd, c});
                // Each row refers to real parents at all four levels, as enforced foreign keys
                // demand. This lets the cascade reach the log along more than one path.
                QVERIFY(insert(QStringLiteral("INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, "
                                              "HappenTime, LogType, Content, Comment) VALUES(?, ?, ?, ?, '2024-01-01 00:00:00', 1, 1, '')"),
                               {admin, group, gd, ch}) > 0);
            }
        }
        // One administrator times four channels gives 4 channel rights; one administrator times
        // one device gives 1 device right. These counts also prove that the zeros after the DELETE
        // are not there from the start.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TChannelRight")), qint64(4));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TDeviceRight")), qint64(1));
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("DELETE FROM TDevice WHERE ID = ?"), {dev}));
        // TGroupDevice and TDeviceRight refer to the device directly. Channels go with their group
        // device, channel rights with their channel, and log rows with either of them.
        for (const char* t : {"TGroupDevice", "TGroupChannel", "TChannelRight", "TDeviceRight", "TAlarmLog"})
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))), qint64(0));
        // The groups are parents of the group devices, and a cascade runs only from parent to
        // child, so both stay, now empty.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TGroup")), qint64(2));
    }

    void deletingAUserRemovesItsSubtreeAndRights()
    {
        ModelTestDb fixture;
        // The tree is root > a > b > c, with o as a second child of root. Deleting a must take b
        // and c along but leave root and o.
        const qint64 root = insert(QStringLiteral("INSERT INTO TUser(Name, Type) VALUES('root', 0)"));
        const qint64 a = insert(QStringLiteral("INSERT INTO TUser(Name, Type, ParentUserID) VALUES('a', 1, ?)"), {root});
        const qint64 b = insert(QStringLiteral("INSERT INTO TUser(Name, Type, ParentUserID) VALUES('b', 2, ?)"), {a});
        const qint64 c = insert(QStringLiteral("INSERT INTO TUser(Name, Type, ParentUserID) VALUES('c', 2, ?)"), {b});
        const qint64 other = insert(QStringLiteral("INSERT INTO TUser(Name, Type, ParentUserID) VALUES('o', 2, ?)"), {root});
        const qint64 dev = insert(QStringLiteral("INSERT INTO TDevice(Name) VALUES('d')"));
        // User a is not in this list because the trigger already gave it a right when the device
        // was inserted, being of Type 1. That makes 4 device rights and 3 log rows before the
        // DELETE.
        for (qint64 u : {b, c, other}) {
            QVERIFY(insert(QStringLiteral("INSERT INTO TDeviceRight(UserID, DeviceID, DeviceConfig, Dualtalk) VALUES(?, ?, 1, 1)"),
                           {u, dev}) > 0);
            QVERIFY(insert(QStringLiteral("INSERT INTO TSystemLog(UserID, HappenTime, LogType, Content, Comment) "
                                          "VALUES(?, '2024-01-01 00:00:00', 1, '1', '')"), {u}) > 0);
        }
        RawSql sql;
        QVERIFY(sql.exec(QStringLiteral("DELETE FROM TUser WHERE ID = ?"), {a}));
        // Five users less a, b and c leaves root and o.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TUser")), qint64(2));
        // The admin's own right went too; only the unrelated operator's rows stay.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TDeviceRight")), qint64(1));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TSystemLog")), qint64(1));
        // With one row left, this reads whose it is: the count alone would not tell o's right from
        // one that should have gone.
        QCOMPARE(count(QStringLiteral("SELECT UserID FROM TDeviceRight")), other);
    }

    void triggersGrantAdministratorsNewDevicesAndChannels()
    {
        ModelTestDb fixture;
        // Two users of Type 1 and one each of Type 2 and 0. Only Type 1 should be granted
        // anything, so every count below is 2 and not 4.
        const qint64 admin1 = insert(QStringLiteral("INSERT INTO TUser(Name, Type) VALUES('a1', 1)"));
        const qint64 admin2 = insert(QStringLiteral("INSERT INTO TUser(Name, Type) VALUES('a2', 1)"));
        insert(QStringLiteral("INSERT INTO TUser(Name, Type) VALUES('op', 2)"));
        insert(QStringLiteral("INSERT INTO TUser(Name, Type) VALUES('su', 0)"));
        const qint64 dev = insert(QStringLiteral("INSERT INTO TDevice(Name) VALUES('d')"));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TDeviceRight")), qint64(2));
        // The count of 2 above could come from the wrong users or from cleared flags. This one
        // also ties the rows to both administrators, to the new device and to both flags being 1.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TDeviceRight WHERE DeviceConfig = 1 AND Dualtalk = 1 "
                                      "AND UserID IN (%1, %2) AND DeviceID = %3").arg(admin1).arg(admin2).arg(dev)),
                 qint64(2));
        const qint64 group = insert(QStringLiteral("INSERT INTO TGroup(Name) VALUES('g')"));
        const qint64 gd = insert(QStringLiteral("INSERT INTO TGroupDevice(Name, DeviceID, GroupID) VALUES('gd', ?, ?)"),
                                 {dev, group});
        insert(QStringLiteral("INSERT INTO TGroupChannel(Name, GroupDeviceID, NO) VALUES('c', ?, 0)"), {gd});
        // One channel times two administrators. The channel needs a group and a group device
        // first, since its key refers to TGroupDevice.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TChannelRight")), qint64(2));
        // With flags of 0 or 1, the sum reaches 8 only when all eight are set. A NULL in any of
        // them makes the whole sum NULL, and the row is not counted.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM TChannelRight WHERE LiveView + PTZControl + Capture + "
                                      "Record + Playback + DownloadRecord + RemoteRecord + LocalPlayBack = 8")),
                 qint64(2));
    }

    void factoryTypeAddedToAnOlderFile_data()
    {
        QTest::addColumn<bool>("hasColumn");
        QTest::newRow("older file without the column") << false;
        QTest::newRow("file that has it") << true;
    }

    // A database of an older version: TDevice without FactoryType.
    void factoryTypeAddedToAnOlderFile()
    {
        QFETCH(bool, hasColumn);
        QTemporaryDir dir;
        // The file lies beside the tqcms.ini set further down, so that the path the program works
        // out for its database leads here.
        const QString file = dir.filePath(QStringLiteral("tqcms.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            db.setDatabaseName(file);
            QVERIFY(db.open());
            // Builds the full current schema first; the older state is then made by taking the
            // column away, so no copy of an old schema has to be kept.
            QVERIFY(TQSchema::ensure(db));
            QSqlQuery q(db);
            if (!hasColumn) {
                // SQLite checks triggers when a column is dropped and refuses if one of them no
                // longer resolves. The insert trigger on devices therefore goes before the column.
                QVERIFY(q.exec(QStringLiteral("DROP TRIGGER Insert_Device")));
                QVERIFY(q.exec(QStringLiteral("ALTER TABLE TDevice DROP COLUMN FactoryType")));
                QVERIFY(q.exec(QStringLiteral("INSERT INTO TDevice(Name, Address, Port) VALUES('a', 'h1', 1), ('b', 'h2', 2)")));
            } else {
                // Device a gets 1 and b gets 0, so the test can tell a value that was kept from
                // one reset to the default: a reset would turn a's 1 into 0.
                QVERIFY(q.exec(QStringLiteral("INSERT INTO TDevice(Name, Address, Port, FactoryType) VALUES('a', 'h1', 1, 1), "
                                              "('b', 'h2', 2, 0)")));
            }
        }
        // The file is closed before the program opens it below, so the upgrade does not meet a
        // second open connection.
        QSqlDatabase::removeDatabase(QStringLiteral("old"));

        *GlobalArg::settingConfigPath() = dir.filePath(QStringLiteral("tqcms.ini"));
        TQSecretBox::setKeyFolder(dir.filePath(QStringLiteral("keys")));
        // The path is worked out at this call, so the settings path has to be changed before it.
        // Otherwise the program would open a database other than the one just prepared.
        TQDataBase().ResetPath(TQDataBase::databasePath());
        TQDeviceTable table;
        const QList<TQDevice*> devices = table.getDevices();
        // Checked before the list is indexed: on a mismatch QCOMPARE leaves the test, and the two
        // lines below are not reached.
        QCOMPARE(devices.size(), 2);
        // Without the column, device a must read as 0 after the upgrade; with it, the stored 1
        // must survive.
        QCOMPARE(devices[0]->FactoryType, hasColumn ? 1 : 0);
        QCOMPARE(devices[1]->FactoryType, 0);
        // The caller owns the devices that getDevices returns.
        qDeleteAll(devices);
        // Looks at the file itself: a default filled in while reading would satisfy the checks
        // above without the column having been added.
        QCOMPARE(columnsOf(QStringLiteral("TDevice")).last(), QStringLiteral("FactoryType:INTEGER"));
    }

    // The shipped pristine copy is made from the same schema as a new file.
    void defaultDbMatchesANewDatabase()
    {
        // TQ_BUILD_DIR must be set by whoever runs the test. If it is empty, the path becomes
        // "/bin/default.db", and the check below prints it.
        const QString defaultDb = qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/default.db");
        QVERIFY2(QFile::exists(defaultDb), qPrintable(defaultDb));
        ModelTestDb fixture;
        const QSet<QString> made = schemaObjects(fixture.dbPath());
        // There are 20 tables, so more than 20 objects means that something besides tables, such
        // as the triggers, was read too. It also rules out two empty sets comparing equal.
        QVERIFY(made.size() > 20);
        QCOMPARE(schemaObjects(defaultDb), made);
    }

    void schemaStatementsSplitAtTriggerEnds()
    {
        // The text holds five semicolons but three statements. Cutting at each semicolon would
        // tear the trigger apart at its two inserts; the splitter has to go on to END. The leading
        // comment and the blank lines must not count as statements.
        const QStringList s = TQSchema::statements(QStringLiteral(
            "-- note\nCREATE TABLE A(x INTEGER);\n\nCREATE TRIGGER T AFTER INSERT ON A\nBEGIN\n"
            "  INSERT INTO A VALUES(1);\n  INSERT INTO A VALUES(2);\nEND;\nCREATE INDEX I ON A (x);\n"));
        QCOMPARE(s.size(), 3);
        // The trigger starts right at its keyword, so the blank line before it was removed, and it
        // keeps its closing END with the semicolon.
        QVERIFY(s[1].startsWith(QLatin1String("CREATE TRIGGER")));
        QVERIFY(s[1].endsWith(QLatin1String("END;")));
        // Must agree with the list of tables in freshDataFolderGetsEveryTable; a new table changes
        // both.
        QCOMPARE(TQSchema::tableNames().size(), 20);
    }
};

// No widgets are used, so a core application without a GUI is enough. The moc file is included
// because the class with Q_OBJECT lives in this .cpp.
QTEST_GUILESS_MAIN(TstModelSchema)
#include "tst_model_schema.moc"
