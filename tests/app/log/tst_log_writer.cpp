// The log writer: rows stored in the order they were queued, at the first
// tick after the thread starts, at once behind an urgent record and before
// its completion signal; a busy database keeps the rows for the next try; a
// refused row is dropped alone; the shutdown stores every row, the log-off
// row after the window closed included, and ends the thread.
#include "LogTestDb.h"

#include <TQDataBase.h>
#include <TQLog.h>
#include <TQLogWriter.h>
#include <TQOperationLog.h>

#include <QThread>
#include <QtTest>

namespace {

// Hands records to a writer on another thread the way TQLog does.
class Feeder : public QObject
{
    Q_OBJECT
public:
    explicit Feeder(TQLogWriter* writer)
    {
        connect(this, &Feeder::record, this, [writer](TQLogStruct* r) { writer->post(r); }, Qt::DirectConnection);
    }
signals:
    void record(TQLogStruct* r);
};

// A user-account row tagged by its Comment; group 1 when asked, or a group
// that does not exist.
TQLogStruct* row(const QString& tag, bool urgent = false, qint64 group = TQLogNoId)
{
    auto* r = new TQOperationLog(OperationUserAccount, MannerAdd,
                                 group == TQLogNoId ? TQLogStruct::LevelUser : TQLogStruct::LevelGroup);
    r->userID = 1;
    r->groupID = group;
    r->logType = OperationUserAccount;
    r->happenTime = QStringLiteral("2026-03-20 10:00:00");
    r->comment = tag;
    r->urgent = urgent;
    return r;
}

// Runs a function on the thread a writer lives on and waits for it.
template <class F>
void onWriterThread(TQLogWriter* w, F f)
{
    QMetaObject::invokeMethod(w, f, Qt::BlockingQueuedConnection);
}

} // namespace

class TestLogWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void rowsQueuedBeforeTheThreadStartsWaitForTheFirstTick();
    void urgentRowWritesTheQueueInOrderBeforeItsSignal();
    void burstKeepsItsOrderWhileTheWriterTakesIt();
    void busyDatabaseKeepsRowsForTheNextTry_data();
    void busyDatabaseKeepsRowsForTheNextTry();
    void refusedRowDoesNotTakeTheBatchWithIt();
    void shutdownStoresEveryRowAndEndsTheThread();
    void logCallsReachTheProcessWriter();

private:
    QStringList stored() const;
    std::unique_ptr<LogTestDb> m_db;
};

void TestLogWriter::initTestCase()
{
    m_db = std::make_unique<LogTestDb>();
    QVERIFY(m_db->addPlaces());
}

void TestLogWriter::init()
{
    QVERIFY(m_db->exec({"DELETE FROM TSystemLog", "DELETE FROM TOperationLog", "DELETE FROM TAlarmLog"}));
}

QStringList TestLogWriter::stored() const
{
    QStringList out;
    for (const QVariant& v : m_db->column("SELECT Comment FROM TOperationLog ORDER BY ID"))
        out << v.toString();
    return out;
}

void TestLogWriter::rowsQueuedBeforeTheThreadStartsWaitForTheFirstTick()
{
    TQLogWriter writer;
    writer.writeLogs(row("1"));
    writer.writeLogs(row("2"));
    writer.writeLogs(row("3"));
    QCOMPARE(stored(), QStringList());

    QThread* thread = writer.startThread();
    QVERIFY(thread->isRunning());
    QTRY_COMPARE_WITH_TIMEOUT(stored(), (QStringList{"1", "2", "3"}), 5000);
    writer.flushAndStop();
}

void TestLogWriter::urgentRowWritesTheQueueInOrderBeforeItsSignal()
{
    // A thread without ticks: only the urgent record can store the queue.
    TQLogWriter writer;
    QThread thread;
    writer.moveToThread(&thread);
    thread.start();
    Feeder feed(&writer);

    QStringList atSignal;
    int signals_ = 0;
    connect(&writer, &TQLogWriter::wrLogComplete, &writer,
            [&] {
                atSignal = stored(); // on the writer's thread, before any receiver runs
                ++signals_;
            },
            Qt::DirectConnection);
    emit feed.record(row("1"));
    emit feed.record(row("2"));
    emit feed.record(row("3"));
    emit feed.record(row("search", true));

    QTRY_COMPARE_WITH_TIMEOUT(signals_, 1, 5000);
    QCOMPARE(atSignal, (QStringList{"1", "2", "3", "search"}));
    writer.flushAndStop();
    QVERIFY(thread.isFinished());
}

void TestLogWriter::burstKeepsItsOrderWhileTheWriterTakesIt()
{
    // The writer's thread takes what has arrived while more is posted: no
    // record lost, doubled or reordered across the batches it takes.
    TQLogWriter writer;
    QThread thread;
    writer.moveToThread(&thread);
    thread.start();
    Feeder feed(&writer);
    QSignalSpy done(&writer, &TQLogWriter::wrLogComplete);
    QStringList expected;
    for (int i = 0; i < 3000; ++i) {
        expected << QString::number(i);
        emit feed.record(row(expected.last(), i % 1000 == 999));
    }
    QTRY_COMPARE_WITH_TIMEOUT(done.size(), 3, 10000);
    QCOMPARE(stored(), expected);
    writer.flushAndStop();
}

void TestLogWriter::busyDatabaseKeepsRowsForTheNextTry_data()
{
    QTest::addColumn<QString>("hold");
    // Another writer: the batch cannot begin.
    QTest::newRow("writer holds the file") << "BEGIN EXCLUSIVE";
    // A long search: the batch begins, but cannot commit while it reads.
    QTest::newRow("reader holds the file") << "BEGIN";
}

void TestLogWriter::busyDatabaseKeepsRowsForTheNextTry()
{
    QFETCH(QString, hold);
    const bool reader = hold == "BEGIN";
    if (reader && m_db->column("PRAGMA journal_mode").value(0).toString() == "wal")
        QSKIP("readers do not hold off a commit in write-ahead-log mode");

    TQLogWriter writer;
    QThread thread;
    writer.moveToThread(&thread);
    thread.start();
    onWriterThread(&writer, [] {
        struct Busy : TQDataBase
        {
            bool shortWait() { return run(QStringLiteral("PRAGMA busy_timeout = 50")); }
        };
        QVERIFY(Busy().shortWait());
    });
    Feeder feed(&writer);
    QSignalSpy done(&writer, &TQLogWriter::wrLogComplete);

    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "holder");
        db.setDatabaseName(m_db->dbPath());
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(hold));
        QSqlQuery read(db);
        QVERIFY(read.exec("SELECT ID FROM TUser"));
        QVERIFY(read.next()); // a pending read keeps the shared lock

        emit feed.record(row("1"));
        emit feed.record(row("2"));
        emit feed.record(row("search", true));
        QVERIFY(done.wait(5000));
        QSqlQuery count(db);
        QVERIFY(count.exec("SELECT COUNT(*) FROM TOperationLog") && count.next());
        QCOMPARE(count.value(0).toInt(), 0);
        read.finish();
        QVERIFY(q.exec("ROLLBACK"));
    }
    QSqlDatabase::removeDatabase("holder");

    emit feed.record(row("search again", true));
    QVERIFY(done.wait(5000));
    QCOMPARE(stored(), (QStringList{"1", "2", "search", "search again"}));
    writer.flushAndStop();
}

void TestLogWriter::refusedRowDoesNotTakeTheBatchWithIt()
{
    TQLogWriter writer;
    writer.writeLogs(row("1", false, 1));
    writer.writeLogs(row("no such group", false, 99));
    writer.writeLogs(row("3", false, 1));
    writer.wmQuit();
    QCOMPARE(stored(), (QStringList{"1", "3"}));
}

void TestLogWriter::shutdownStoresEveryRowAndEndsTheThread()
{
    TQLogWriter writer;
    QThread* thread = writer.startThread();
    QPointer<QThread> watch(thread);
    Feeder feed(&writer);
    emit feed.record(row("stop preview"));
    emit feed.record(row("stop playback"));

    // The main window's quitSig() over a blocking queued connection.
    QMetaObject::invokeMethod(&writer, &TQLogWriter::wmQuit, Qt::BlockingQueuedConnection);
    QCOMPARE(stored(), (QStringList{"stop preview", "stop playback"}));

    // The log-off row after the window closed, then the end of the writer.
    emit feed.record(row("log-off"));
    writer.flushAndStop();
    QCOMPARE(stored(), (QStringList{"stop preview", "stop playback", "log-off"}));
    QVERIFY(watch.isNull());
    QCOMPARE(writer.thread(), QThread::currentThread());

    // Anything later is stored at once, on this thread.
    writer.writeLogs(row("late"));
    QCOMPARE(stored().last(), QString("late"));
}

void TestLogWriter::logCallsReachTheProcessWriter()
{
    LogTestDb::setCurrentUser(2, false);
    TQLogWriter* writer = TQLogWriter::instance();
    TQLog::instance();
    TQLog::UserLogin(); // queued on this thread before the writer's thread runs
    writer->startThread();
    QSignalSpy done(writer, &TQLogWriter::wrLogComplete);
    TQLog::AddGroupOperation(1);
    TQLog::LogSearchOperation();
    QVERIFY(done.wait(5000));
    QCOMPARE(m_db->column("SELECT COUNT(*) FROM TSystemLog").value(0).toInt(), 1);
    QCOMPARE(m_db->column("SELECT LogType FROM TOperationLog ORDER BY ID"), (QVariantList{2, 14}));

    TQLog::UserLogoff();
    writer->flushAndStop();
    QCOMPARE(m_db->column("SELECT LogType FROM TSystemLog ORDER BY ID"), (QVariantList{1, 2}));
    QCOMPARE(writer->thread(), QThread::currentThread());
}

QTEST_GUILESS_MAIN(TestLogWriter)
#include "tst_log_writer.moc"
