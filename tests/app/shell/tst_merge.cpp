// The merge of the previous installation's settings file and database after
// an update, over real INI and SQLite files, and the start-up step around it.
#include <CMergerCfgAndDatabase.h>
#include <GlobalArg.h>
#include <TQAppSettings.h>
#include <UpdateMerge.h>

#include <QDir>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs statements on a database file through a connection of the test's own.
bool execAll(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        // The inner block ends the life of db and q before removeDatabase() runs; Qt warns that a
        // connection is still in use when a handle outlives it.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
        db.setDatabaseName(path);
        // SQLite creates the file on open when it is absent, which is how the tests' databases
        // come into being. The folder is not created, so "backup" and "app" must exist beforehand.
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& s : statements) {
            // After the first failure ok stays false and the remaining statements are skipped, so
            // a caller sees one warning and a false result.
            if (ok && !q.exec(s)) {
                qWarning() << s << q.lastError().text();
                ok = false;
            }
        }
    }
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}

// Every row of a table as "a|b|c" with NULL shown as <null>, ordered by rowid.
QStringList rows(const QString& path, const QString& table)
{
    QStringList out;
    {
        // Same scoping as in execAll(), under another connection name.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "peek");
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // Table names are quoted because one data row uses a name with a space and double quotes
        // in it. A query that fails gives an empty list, just as an empty table does.
        q.exec(QString("SELECT * FROM %1 ORDER BY rowid").arg(CMergerCfgAndDatabase::quoteIdentifier(table)));
        while (q.next()) {
            QStringList cells;
            // NULL has to be asked for separately, since toString() turns it into the same empty
            // text as ''. A row (2, '', 1, '') becomes "2||1|", while (1, 'root', NULL, NULL)
            // becomes "1|root|<null>|<null>".
            for (int i = 0; i < q.record().count(); ++i)
                cells << (q.isNull(i) ? QString("<null>") : q.value(i).toString());
            out << cells.join('|');
        }
    }
    QSqlDatabase::removeDatabase("peek");
    return out;
}

// Gives the whole file for comparisons before and after a merge; a file that can't be opened gives
// an empty array.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test builds a current file in m_dir and its older counterpart in m_dir/backup, runs the
// merge on real files, then reads back both places: what the current file holds now, and whether
// the backup is gone, still there or renamed. The last two tests go through UpdateMerge::run(),
// which also decides what to do after a failed merge.
class TestMerge : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this before every test function and before every data row, so no row sees files
    // that another row left behind.
    void init();
    void languageCarriedOverOnlyWhenOffered_data();
    void languageCarriedOverOnlyWhenOffered();
    void backupOnlyKeysAreAddedAndSharedKeysKeepTheirValue();
    void missingBackupsAreNothingToMerge();
    void tablesAreMerged_data();
    void tablesAreMerged();
    void excludedTables();
    void aFailureLeavesTheCurrentDatabaseAsItWas();
    void unopenableBackupIsKeptAside();
    void failedMergeInstallsDefaultAndKeepsEveryFile();
    void failedMergeWithoutDefaultKeepsTheDatabase();

private:
    QTemporaryDir m_home;
    // Held by pointer so that init() can replace it; dropping the old QTemporaryDir deletes its
    // folder with everything in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString& name) const { return m_dir->filePath(name); }
};

// Runs once, ahead of the first init().
void TestMerge::initTestCase()
{
    // The settings object makes the user's data folders in $HOME.
    qputenv("HOME", m_home.path().toUtf8());
    *GlobalArg::programName() = "TQCMS";
}

void TestMerge::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QDir().mkpath(path("backup"));
}

void TestMerge::languageCarriedOverOnlyWhenOffered_data()
{
    // An invalid QVariant stands for a key that is not written to the current file at all, which
    // differs from a key holding 0.
    QTest::addColumn<QVariant>("currentMask"); // invalid: key absent
    QTest::addColumn<QVariant>("currentLanguage");
    QTest::addColumn<uint>("backupLanguage");
    QTest::addColumn<uint>("expected");

    // The mask is a sum of language values: 5 is 4 + 1, so the backup's 4 is on offer and wins
    // over 1. In the next row 3 is 2 + 1, lacks 4, and the current 1 stays.
    QTest::newRow("offered") << QVariant(5u) << QVariant(1u) << 4u << 4u;
    QTest::newRow("not offered") << QVariant(3u) << QVariant(1u) << 4u << 1u;
    // Without a mask only language 1 is on offer: the backup's 1 replaces 2 here, while the
    // backup's 4 in the next row does not.
    QTest::newRow("mask absent counts as 1") << QVariant() << QVariant(2u) << 1u << 1u;
    QTest::newRow("mask absent, not offered") << QVariant() << QVariant(2u) << 4u << 2u;
    // Mask 3 does not include 4, yet 4 is taken: with no current value there is nothing to keep,
    // so the key is handled like any other that only the backup has.
    QTest::newRow("current has no language: copied as is") << QVariant(3u) << QVariant() << 4u << 4u;
}

void TestMerge::languageCarriedOverOnlyWhenOffered()
{
    QFETCH(QVariant, currentMask);
    QFETCH(QVariant, currentLanguage);
    QFETCH(uint, backupLanguage);
    QFETCH(uint, expected);
    {
        // Both settings objects are destroyed at the end of this block, which writes their values
        // to disk before the merge opens the files.
        QSettings current(path("tqcms.ini"), QSettings::IniFormat);
        if (currentMask.isValid())
            current.setValue("function-customize/LanguageMask", currentMask);
        if (currentLanguage.isValid())
            current.setValue("function-customize/LanguageCurrent", currentLanguage);
        QSettings backup(path("backup/tqcms.ini"), QSettings::IniFormat);
        backup.setValue("function-customize/LanguageCurrent", backupLanguage);
    }
    QVERIFY(CMergerCfgAndDatabase::MergerConfig(path("tqcms.ini"), path("backup/tqcms.ini"), true));
    QSettings merged(path("tqcms.ini"), QSettings::IniFormat);
    QCOMPARE(merged.value("function-customize/LanguageCurrent").toUInt(), expected);
    // The last argument was true, so the backup is removed once it has been merged.
    QVERIFY(!QFile::exists(path("backup/tqcms.ini")));
}

void TestMerge::backupOnlyKeysAreAddedAndSharedKeysKeepTheirValue()
{
    {
        // gen/autolive is in both files with opposite values, so the result tells which side won:
        // the current false must survive the backup's true.
        QSettings current(path("tqcms.ini"), QSettings::IniFormat);
        current.setValue("gen/autolive", false);
        current.setValue("function-customize/company_name", "quorbel");
        QSettings backup(path("backup/tqcms.ini"), QSettings::IniFormat);
        backup.setValue("gen/autolive", true);
        backup.setValue("autoLogin/username", "night shift");
        // A size and a list are encoded specially in an INI file, so they show that values other
        // than plain text come through the merge intact.
        backup.setValue("mainwindow/size", QSize(1280, 1024));
        backup.setValue("alarmSubscribedDevice/values", QVariantList{qint64(7), qint64(9)});
    }
    QVERIFY(CMergerCfgAndDatabase::MergerConfig(path("tqcms.ini"), path("backup/tqcms.ini"), false));
    QSettings merged(path("tqcms.ini"), QSettings::IniFormat);
    QCOMPARE(merged.value("gen/autolive").toBool(), false);
    QCOMPARE(merged.value("autoLogin/username").toString(), QString("night shift"));
    QCOMPARE(merged.value("mainwindow/size").toSize(), QSize(1280, 1024));
    QCOMPARE(merged.value("alarmSubscribedDevice/values").toList().size(), 2);
    QCOMPARE(merged.value("function-customize/company_name").toString(), QString("quorbel"));
    QVERIFY(QFile::exists(path("backup/tqcms.ini"))); // kept without the flag
}

void TestMerge::missingBackupsAreNothingToMerge()
{
    // An absent backup counts as success, and the merge must not leave a new current file behind.
    // For the database this matters because merely opening a missing SQLite file for writing can
    // create it.
    QVERIFY(CMergerCfgAndDatabase::MergerConfig(path("tqcms.ini"), path("backup/none.ini"), true));
    QVERIFY(!QFile::exists(path("tqcms.ini")));
    QVERIFY(CMergerCfgAndDatabase::MergerDatabase(path("tqcms.db"), path("backup/none.db"), true));
    QVERIFY(!QFile::exists(path("tqcms.db")));
}

// In every row the current table starts empty and only the backup holds data, so the expected rows
// are exactly what the merge brought over, in the form rows() produces.
void TestMerge::tablesAreMerged_data()
{
    QTest::addColumn<QStringList>("currentSchema");
    QTest::addColumn<QStringList>("backupSchema");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("same columns")
        << QStringList{"CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT, OrderNum INTEGER)"}
        << QStringList{"CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT, OrderNum INTEGER)",
                       "INSERT INTO TGroup VALUES(1, 'Lobby', 0)", "INSERT INTO TGroup VALUES(2, 'Yard', 1)"}
        << "TGroup" << QStringList{"1|Lobby|0", "2|Yard|1"};
    // The backup has no FactoryType, so the copied row must leave that column to its default: (4,
    // 'NVR') becomes 4|NVR|0.
    QTest::newRow("current has an extra column with a default")
        << QStringList{"CREATE TABLE TDevice(ID INTEGER PRIMARY KEY, Name TEXT, FactoryType INTEGER DEFAULT 0)"}
        << QStringList{"CREATE TABLE TDevice(ID INTEGER PRIMARY KEY, Name TEXT)",
                       "INSERT INTO TDevice VALUES(4, 'NVR')"}
        << "TDevice" << QStringList{"4|NVR|0"};
    // Values must be matched by column name. Copying by position would put 1 into B and 'one' into
    // A; the expected row is one|1.
    QTest::newRow("current orders the columns differently")
        << QStringList{"CREATE TABLE T(B TEXT, A INTEGER)"}
        << QStringList{"CREATE TABLE T(A INTEGER, B TEXT)", "INSERT INTO T VALUES(1, 'one')"}
        << "T" << QStringList{"one|1"};
    // The second user has empty strings where the first has NULL, so a merge that confuses the two
    // fails on one row or the other.
    QTest::newRow("NULL stays NULL")
        << QStringList{"CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, ParentUserID INTEGER, Note TEXT)"}
        << QStringList{"CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT, ParentUserID INTEGER, Note TEXT)",
                       "INSERT INTO TUser VALUES(1, 'root', NULL, NULL)",
                       "INSERT INTO TUser VALUES(2, '', 1, '')"}
        << "TUser" << QStringList{"1|root|<null>|<null>", "2||1|"};
    // Doubled single quotes are SQL's way of writing one, so the stored names are O'Brien's and
    // x'); DROP TABLE TGroup; --. Pasted unescaped into an INSERT, the second would end the
    // literal early; it must arrive as plain text.
    QTest::newRow("quotes and SQL in values")
        << QStringList{"CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT)"}
        << QStringList{"CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT)",
                       "INSERT INTO TGroup VALUES(1, 'O''Brien''s')",
                       "INSERT INTO TGroup VALUES(2, 'x''); DROP TABLE TGroup; --')"}
        << "TGroup" << QStringList{"1|O'Brien's", "2|x'); DROP TABLE TGroup; --"};
    // Once the C++ and SQL escapes are undone, the table is called Odd "T" and its columns a b and
    // c"d. Identifiers need the same care as values.
    QTest::newRow("quotes in names")
        << QStringList{"CREATE TABLE \"Odd \"\"T\"\"\"(\"a b\" TEXT, \"c\"\"d\" INTEGER)"}
        << QStringList{"CREATE TABLE \"Odd \"\"T\"\"\"(\"a b\" TEXT, \"c\"\"d\" INTEGER)",
                       "INSERT INTO \"Odd \"\"T\"\"\" VALUES('v', 3)"}
        << "Odd \"T\"" << QStringList{"v|3"};
    // Column A has no declared type, so '007' stays text only if it is passed as text.
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so a detour through floating point
    // would change it. The expected list is empty because tablesAreMerged() checks this row on its
    // own.
    QTest::newRow("values keep their kind")
        << QStringList{"CREATE TABLE T(A, B REAL, C BLOB, D INTEGER)"}
        << QStringList{"CREATE TABLE T(A, B REAL, C BLOB, D INTEGER)",
                       "INSERT INTO T VALUES('007', 2.5, x'00ff', 9007199254740993)"}
        << "T" << QStringList{};
}

void TestMerge::tablesAreMerged()
{
    QFETCH(QStringList, currentSchema);
    QFETCH(QStringList, backupSchema);
    QFETCH(QString, table);
    QFETCH(QStringList, expected);
    QVERIFY(execAll(path("tqcms.db"), currentSchema));
    QVERIFY(execAll(path("backup/tqcms.db"), backupSchema));
    QVERIFY(CMergerCfgAndDatabase::MergerDatabase(path("tqcms.db"), path("backup/tqcms.db"), true));
    // rows() turns every cell into text and would hide a changed storage class, so this row asks
    // SQLite itself through typeof().
    if (QTest::currentDataTag() == QLatin1String("values keep their kind")) {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "types");
        db.setDatabaseName(path("tqcms.db"));
        QVERIFY(db.open());
        QSqlQuery q("SELECT typeof(A), typeof(B), typeof(C), D FROM T", db);
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), QString("text"));
        QCOMPARE(q.value(1).toString(), QString("real"));
        QCOMPARE(q.value(2).toString(), QString("blob"));
        QCOMPARE(q.value(3).toLongLong(), 9007199254740993LL);
        // No inner block ends db here, so the steps are done by hand: release the statement, close
        // the file, drop the handle, and only then remove the connection.
        q.finish();
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("types");
    } else {
        QCOMPARE(rows(path("tqcms.db"), table), expected);
    }
    QVERIFY(!QFile::exists(path("backup/tqcms.db")));
}

void TestMerge::excludedTables()
{
    // TOldData and TOLDER both begin with "told" in some letter case and must stay empty.
    // Tolerance shares only "tol" with them and must be merged, so a looser prefix test would fail
    // here.
    const QStringList schema{"CREATE TABLE TOldData(A INTEGER)", "CREATE TABLE TOLDER(A INTEGER)",
                             "CREATE TABLE Tolerance(A INTEGER)", "CREATE TABLE TBoth(A INTEGER)"};
    QVERIFY(execAll(path("tqcms.db"), schema));
    // TBackupOnly has no counterpart in the current database, the index is a schema entry that is
    // not a table, and ANALYZE adds SQLite's own statistics table. None of these may make the
    // merge fail.
    QVERIFY(execAll(path("backup/tqcms.db"),
                    schema + QStringList{"CREATE TABLE TBackupOnly(A INTEGER)", "INSERT INTO TOldData VALUES(1)",
                                         "INSERT INTO TOLDER VALUES(1)", "INSERT INTO Tolerance VALUES(1)",
                                         "INSERT INTO TBoth VALUES(1)", "INSERT INTO TBackupOnly VALUES(1)",
                                         "CREATE INDEX IdxBoth ON TBoth(A)", "ANALYZE"}));
    QVERIFY(CMergerCfgAndDatabase::MergerDatabase(path("tqcms.db"), path("backup/tqcms.db"), true));
    QCOMPARE(rows(path("tqcms.db"), "TOldData").size(), 0);
    QCOMPARE(rows(path("tqcms.db"), "TOLDER").size(), 0);
    QCOMPARE(rows(path("tqcms.db"), "Tolerance"), QStringList{"1"});
    QCOMPARE(rows(path("tqcms.db"), "TBoth"), QStringList{"1"});
}

void TestMerge::aFailureLeavesTheCurrentDatabaseAsItWas()
{
    // TGroup merges first; TUser then hits a key the new database holds.
    QVERIFY(execAll(path("tqcms.db"), {"CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT)",
                                       "CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT)",
                                       "INSERT INTO TUser VALUES(1, 'installer')"}));
    QVERIFY(execAll(path("backup/tqcms.db"), {"CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT)",
                                              "CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT)",
                                              "INSERT INTO TGroup VALUES(5, 'Lobby')",
                                              "INSERT INTO TUser VALUES(1, 'root')"}));
    // Taken after the setup and before the merge. Later calls to rows() only read, so a difference
    // in the bytes could come only from the merge.
    const QByteArray before = bytesOf(path("tqcms.db"));
    QVERIFY(!CMergerCfgAndDatabase::MergerDatabase(path("tqcms.db"), path("backup/tqcms.db"), true));
    // Lobby had already been copied when TUser failed, so an empty TGroup shows that the whole
    // merge is undone, not just the table that failed.
    QCOMPARE(rows(path("tqcms.db"), "TGroup").size(), 0);
    QCOMPARE(rows(path("tqcms.db"), "TUser"), QStringList{"1|installer"});
    QCOMPARE(bytesOf(path("tqcms.db")), before);
    // The backup is kept aside, so the next start does not try it again.
    QVERIFY(!QFile::exists(path("backup/tqcms.db")));
    const QStringList kept = QDir(path("backup")).entryList({"tqcms.db.failed-*"}, QDir::Files);
    QCOMPARE(kept.size(), 1);
    // The renamed file is still a readable database with its own data.
    QCOMPARE(rows(path("backup/" + kept.first()), "TUser"), QStringList{"1|root"});

    // A backup column the new table lacks fails the same way.
    QVERIFY(execAll(path("backup/tqcms.db"), {"CREATE TABLE TGroup(ID INTEGER PRIMARY KEY, Name TEXT, Gone TEXT)",
                                              "INSERT INTO TGroup VALUES(6, 'Yard', 'x')"}));
    QVERIFY(!CMergerCfgAndDatabase::MergerDatabase(path("tqcms.db"), path("backup/tqcms.db"), true));
    QCOMPARE(rows(path("tqcms.db"), "TGroup").size(), 0);
    // The second failure must get a name of its own; reusing the first would overwrite the earlier
    // backup and leave one file instead of two.
    QCOMPARE(QDir(path("backup")).entryList({"tqcms.db.failed-*"}, QDir::Files).size(), 2);
}

// Unlike a merge that fails halfway, a backup that can't be read at all gives true: the current
// database is usable and there is nothing to take over. The file is still renamed rather than
// deleted.
void TestMerge::unopenableBackupIsKeptAside()
{
    QVERIFY(execAll(path("tqcms.db"), {"CREATE TABLE T(A INTEGER)"}));
    QFile junk(path("backup/tqcms.db"));
    QVERIFY(junk.open(QIODevice::WriteOnly));
    // A run of x lacks the header every SQLite file starts with, so the file exists but is not a
    // database.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    QVERIFY(CMergerCfgAndDatabase::MergerDatabase(path("tqcms.db"), path("backup/tqcms.db"), true));
    QVERIFY(!QFile::exists(path("backup/tqcms.db")));
    QCOMPARE(QDir(path("backup")).entryList({"tqcms.db.failed-*"}, QDir::Files).size(), 1);
}

void TestMerge::failedMergeInstallsDefaultAndKeepsEveryFile()
{
    *GlobalArg::settingConfigPath() = path("tqcms.ini");
    // The folder passed to run() as its last argument, where it finds default.db. Its TUser is
    // empty, which sets it apart from both other databases.
    QVERIFY(QDir().mkpath(path("app")));
    QVERIFY(execAll(path("app/default.db"), {"CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT)"}));
    QVERIFY(execAll(path("tqcms.db"), {"CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT)",
                                       "INSERT INTO TUser VALUES(1, 'installer')"}));
    // ID 1 is taken in both databases, the same key clash that makes the merge fail in the test
    // above.
    QVERIFY(execAll(path("backup/tqcms.db"), {"CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT)",
                                              "INSERT INTO TUser VALUES(1, 'root')"}));
    const UpdateMerge::Result r = UpdateMerge::run(path("backup"), path("tqcms.ini"), path("tqcms.db"), path("app"));
    QCOMPARE(r.outcome, UpdateMerge::DefaultInstalled);
    // No rows means default.db is now in place, as the old current database had one user.
    QCOMPARE(rows(path("tqcms.db"), "TUser").size(), 0);
    // The result carries the paths of both files set aside, and each must still hold its own user.
    QCOMPARE(rows(r.keptCurrent, "TUser"), QStringList{"1|installer"});
    QCOMPARE(rows(r.keptBackup, "TUser"), QStringList{"1|root"});
    // The user is told where the backup went, with the separators of the platform.
    QVERIFY(UpdateMerge::noticeFor(r).contains(QDir::toNativeSeparators(r.keptBackup)));
    // The program has to write to the installed copy, so its owner needs both rights; the mask
    // leaves out the bits for group and others.
    QCOMPARE(QFile::permissions(path("tqcms.db")) & (QFileDevice::ReadOwner | QFileDevice::WriteOwner),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void TestMerge::failedMergeWithoutDefaultKeepsTheDatabase()
{
    *GlobalArg::settingConfigPath() = path("tqcms.ini");
    QVERIFY(execAll(path("tqcms.db"), {"CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT)",
                                       "INSERT INTO TUser VALUES(1, 'installer')"}));
    QVERIFY(execAll(path("backup/tqcms.db"), {"CREATE TABLE TUser(ID INTEGER PRIMARY KEY, Name TEXT)",
                                              "INSERT INTO TUser VALUES(1, 'root')"}));
    const QByteArray before = bytesOf(path("tqcms.db"));
    // "nowhere" is never created, so there is no default.db to install.
    const UpdateMerge::Result r = UpdateMerge::run(path("backup"), path("tqcms.ini"), path("tqcms.db"), path("nowhere"));
    QCOMPARE(r.outcome, UpdateMerge::Fatal);
    QCOMPARE(bytesOf(path("tqcms.db")), before);
    // The current database must not have been moved aside. entryList() does not descend into
    // subfolders, so the renamed file in "backup" is not counted.
    QCOMPARE(QDir(m_dir->path()).entryList({"tqcms.db.failed-*"}, QDir::Files).size(), 0);
    QCOMPARE(rows(r.keptBackup, "TUser"), QStringList{"1|root"});
    QVERIFY(!UpdateMerge::noticeFor(r).isEmpty());
}

// Only a QCoreApplication is made, so the test runs without a display.
QTEST_GUILESS_MAIN(TestMerge)
#include "tst_merge.moc"
