// The start-up's look at the database file, over real files: a database the
// program made, one with a few thousand log rows cut short or with a page
// overwritten, and files that are no database of the program's. The check
// never changes the file.
#include "ModelTestDb.h"

#include <DatabaseFileCheck.h>

#include <QCryptographicHash>
#include <QFile>
#include <QtTest>

namespace {

// A file that cannot be opened yields a null array, the same value that stands for "no file" in
// the table below.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The program's database with enough rows to span many pages.
QByteArray programDatabase()
{
    // Built on the first call and kept, so later calls return the same bytes without making the
    // database again.
    static const QByteArray bytes = [] {
        ModelTestDb db;
        RawSql sql;
        // One transaction around the 3000 inserts spares a commit for each row.
        sql.exec(QStringLiteral("BEGIN"));
        for (int i = 0; i < 3000; ++i)
            sql.exec(QStringLiteral("INSERT INTO TGroup(Name, OrderNum) VALUES(?, ?)"),
                     {QStringLiteral("group %1 with a name long enough to fill pages").arg(i), i});
        sql.exec(QStringLiteral("COMMIT"));
        // Points this thread's connection at another path first, so the bytes are not copied from
        // a file the connection is still using.
        TQDataBase().ResetPath(db.dir() + QStringLiteral("/elsewhere.db"));
        return bytesOf(db.dbPath());
    }();
    return bytes;
}

QByteArray sqliteWithout(const QString& dir)
{
    const QString path = dir + QStringLiteral("/foreign.db");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("CREATE TABLE Other(A INTEGER)"));
    }
    // The block above has ended the handle and its query; Qt warns when a connection is removed
    // while either is still alive.
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    return bytesOf(path);
}

} // namespace

class TestDatabaseFileCheck : public QObject
{
    Q_OBJECT
private slots:
    void files_data();
    void files();

private:
    QTemporaryDir m_dir;
};

void TestDatabaseFileCheck::files_data()
{
    QTest::addColumn<QByteArray>("bytes"); // null: no file
    QTest::addColumn<int>("problem");

    const QByteArray good = programDatabase();
    // More than 64 KiB puts the middle at least eight pages of 4096 bytes in, so the cut and the
    // overwritten page lie well past the first page.
    QVERIFY(good.size() > 64 * 1024);
    const int page = 4096;
    QByteArray overwritten = good;
    // The integer division rounds down to the start of a page: for 200000 bytes, 100000 / 4096
    // gives 24 and the offset is 98304. Exactly one page is swapped, so the file keeps its length.
    overwritten.replace(good.size() / 2 / page * page, page, QByteArray(page, '\x5a'));

    QTest::newRow("none yet") << QByteArray() << int(DatabaseFileCheck::None);
    QTest::newRow("the program's own") << good << int(DatabaseFileCheck::None);
    // Empty but not null, so files() does write a file, of length zero; the null array of the
    // first row writes none.
    QTest::newRow("empty") << QByteArray("") << int(DatabaseFileCheck::Empty);
    QTest::newRow("text") << QByteArray("device list\n") << int(DatabaseFileCheck::NotSqlite);
    QTest::newRow("cut in half") << good.left(good.size() / 2) << int(DatabaseFileCheck::Damaged);
    QTest::newRow("cut inside the first page") << good.left(1000) << int(DatabaseFileCheck::Damaged);
    QTest::newRow("a page overwritten") << overwritten << int(DatabaseFileCheck::Damaged);
    // The first 100 bytes are the whole SQLite header, so the file still passes for SQLite and
    // must be reported as damaged, not as NotSqlite.
    QTest::newRow("header, then garbage") << good.left(100) + QByteArray(8000, '\xa5')
                                          << int(DatabaseFileCheck::Damaged);
    QTest::newRow("another program's database") << sqliteWithout(m_dir.path()) << int(DatabaseFileCheck::NoTables);
}

void TestDatabaseFileCheck::files()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    // The row's tag becomes the file name in the directory all rows share, so tags must stay
    // distinct and usable as file names.
    const QString path = m_dir.filePath(QStringLiteral("%1.db").arg(QTest::currentDataTag()));
    if (!bytes.isNull())
        writeBytes(path, bytes);
    const DatabaseFileCheck::Result result = DatabaseFileCheck::check(path);
    QCOMPARE(int(result.problem), problem);
    // Both sides are false for Damaged and true for all other outcomes: only damage comes with a
    // detail text.
    QCOMPARE(result.detail.isEmpty(), problem != DatabaseFileCheck::Damaged);
    // Looked at, never written nor made.
    QCOMPARE(QFile::exists(path), !bytes.isNull());
    if (!bytes.isNull())
        QCOMPARE(bytesOf(path), bytes);
}

QTEST_GUILESS_MAIN(TestDatabaseFileCheck)
#include "tst_database_file_check.moc"
