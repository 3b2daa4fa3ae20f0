// The logs at scale, side by side with a reference in one run:
//
// 1. Search: TQLog::getLogs over a log of 100,000, 1,000,000 and 3,000,000
//    operation rows (one every two seconds) against SQLite's own statement
//    reading the same SELECT's rows in this process, each value taken as its
//    type (the floor: any search must at least read what it finds); beside
//    them a QSqlQuery walk of the SELECT, the sqlite3 CLI running it (output
//    to /dev/null) and the time the log list (TQLogsModel) takes to show its
//    first page. Three searches: everything (super user), an
//    administrator's rows of one group, and one channel on one day (14,400
//    rows at every size). Goals: each search at most 1.5 times the typed
//    read, and the search of one channel's day, whose result does not grow
//    with the log, at the largest size at most 1.5 times its time at the
//    smallest: the smallest log is kept aside and the two are searched in
//    turns, the median of the rounds' ratios judged (inside the noise where
//    their spread covers the goal).
// 2. Writer: rows logged at 1,000 per second for S seconds through TQLog and
//    the writer thread, against the same rows at the same rate stored by a
//    thread of their own once a second in one transaction through a
//    QSqlQuery prepared once (and, for information, SQLite's own statement
//    prepared once: the floor). CPU of the storing thread per row, and the
//    lag from the log call to the row being readable; every side's rows are
//    counted in the table afterwards. The writer and the reference take
//    turns, five rounds of S/5 seconds each. Goals: the writer's CPU per row
//    at most 1.5 times the reference's, and every row readable within 2 s
//    (written once a second), each judged on the rounds.
//
//   bench_log [--dir DIR] [--rows N[,N...]] [--seconds S]
//
// --seconds 0 leaves the writer out (a search profiled alone).
// DIR holds the database (default: a temporary folder); it should be on the
// disk the program would use, since commits are bound by its flushes.
#include "Rounds.h"
#include "StoredRows.h"

#include <GlobalArg.h>
#include <TQDataBase.h>
#include <TQLog.h>
#include <TQLogCurrentUser.h>
#include <TQLogWriter.h>
#include <TQLogsModel.h>
#include <TQOperationLogTable.h>
#include <TQSeam.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

constexpr double kGoalAgainstTyped = 1.5;
constexpr double kGoalGrowth = 1.5;
constexpr double kGoalWriterCpu = 1.5;
constexpr double kGoalLagMs = 2000;

const char* const kPlaces[] = {
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(1, 'admin', 0, NULL)",
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(2, 'manager', 1, 1)",
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(3, 'clerk', 2, 2)",
    "INSERT INTO TUser(ID, Name, Type, ParentUserID) VALUES(4, 'guard', 2, 1)",
    "INSERT INTO TGroup(ID, Name) VALUES(1, 'Lobby')",
    "INSERT INTO TGroup(ID, Name) VALUES(2, 'Yard')",
    "INSERT INTO TDevice(ID, Name) VALUES(1, 'recorder')",
    "INSERT INTO TGroupDevice(ID, Name, DeviceID, GroupID) VALUES(10, 'NVR-A', 1, 1)",
    "INSERT INTO TGroupDevice(ID, Name, DeviceID, GroupID) VALUES(20, 'Gate', 1, 2)",
    "INSERT INTO TGroupChannel(ID, Name, GroupDeviceID, NO) VALUES(100, 'Cam 1', 10, 0)",
    "INSERT INTO TGroupChannel(ID, Name, GroupDeviceID, NO) VALUES(101, 'Cam 2', 10, 1)",
    "INSERT INTO TGroupChannel(ID, Name, GroupDeviceID, NO) VALUES(200, 'Door', 20, 0)",
};

// One row every two seconds from 2026-01-01 on: 1,000,000 rows span 23
// days. Users 1 to 4 in turn; channels 100, 101 and 200 in turn. Rows %1 to
// %2 - 1, so a log grows by the same pattern.
const char kFill[] =
    "WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < %2) "
    "INSERT INTO TOperationLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, Content, Comment) "
    "SELECT 1 + i % 4, CASE i % 3 WHEN 2 THEN 2 ELSE 1 END, CASE i % 3 WHEN 2 THEN 20 ELSE 10 END, "
    "CASE i % 3 WHEN 0 THEN 100 WHEN 1 THEN 101 ELSE 200 END, "
    "strftime('%Y-%m-%d %H:%M:%S', '2026-01-01', '+' || (i * 2) || ' seconds'), 3, '3', '' FROM n";

double selfThreadCpu()
{
    rusage ru{};
    getrusage(RUSAGE_THREAD, &ru);
    return double(ru.ru_utime.tv_sec) + ru.ru_utime.tv_usec / 1e6 + double(ru.ru_stime.tv_sec) +
           ru.ru_stime.tv_usec / 1e6;
}

// The statement with its bound values written in, for the CLI.
QString literalSql(const TQLogQuery& q)
{
    QString out;
    int next = 0;
    for (QChar c : q.sql) {
        if (c != QLatin1Char('?')) {
            out += c;
            continue;
        }
        const QVariant v = q.values.value(next++);
        if (v.typeId() == QMetaType::QString)
            out += QLatin1Char('\'') + v.toString().replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
        else
            out += v.toString();
    }
    return out;
}

// The logged-in user the logs see while this object lives.
class BenchLogUser : public TQLogCurrentUser::Source
{
public:
    explicit BenchLogUser(TQLogCurrentUser who) : m_who(who) { TQSeam<TQLogCurrentUser::Source>::add(this); }
    ~BenchLogUser() override { TQSeam<TQLogCurrentUser::Source>::remove(this); }
    TQLogCurrentUser current() const override { return m_who; }

private:
    TQLogCurrentUser m_who;
};

// A connection of the reference's own, open as long as the program's is.
class TypedConnection
{
public:
    explicit TypedConnection(const QString& path)
    {
        if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(m_db);
            m_db = nullptr;
        }
    }
    ~TypedConnection() { sqlite3_close(m_db); }
    sqlite3* db() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// The statement's rows read through SQLite's own statement, each value
// taken as its type; the rows found, -1 on failure.
qsizetype typedRead(sqlite3* db, const TQLogQuery& q)
{
    if (!db)
        return -1;
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = q.sql.toUtf8();
    qsizetype rows = -1;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK) {
        std::vector<QByteArray> texts; // kept alive while bound
        for (int i = 0; i < q.values.size(); ++i) {
            const QVariant& v = q.values.at(i);
            if (v.typeId() == QMetaType::QString) {
                texts.push_back(v.toString().toUtf8());
                sqlite3_bind_text(st, i + 1, texts.back().constData(), int(texts.back().size()), SQLITE_STATIC);
            } else {
                sqlite3_bind_int64(st, i + 1, v.toLongLong());
            }
        }
        rows = 0;
        quint64 sum = 0;
        const int columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            for (int c = 0; c < columns; ++c)
                sum += sqlite3_column_type(st, c) == SQLITE_INTEGER ? quint64(sqlite3_column_int64(st, c))
                                                                     : quint64(sqlite3_column_bytes(st, c));
            ++rows;
        }
        if (sum == 0 && rows > 0)
            rows = -1;
    }
    sqlite3_finalize(st);
    return rows;
}

struct Search
{
    const char* name;
    qint64 current;
    bool superUser;
    qint64 group, groupDevice, channel;
    QDateTime start, end;
};

class Fixture
{
public:
    explicit Fixture(const QString& dir)
    {
        *GlobalArg::settingConfigPath() = dir + QStringLiteral("/bench.ini");
        QFile::remove(TQDataBase::databasePath());
        TQDataBase db;
        db.ResetPath(TQDataBase::databasePath());
    }

    QString path() const { return TQDataBase::databasePath(); }

    bool exec(const QString& sql) const
    {
        bool ok = false;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
            db.setDatabaseName(path());
            if (db.open()) {
                QSqlQuery q(db);
                ok = q.exec(sql);
                if (!ok)
                    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
        return ok;
    }
};

// Every search of one log size: its rows found, and whether each met its
// goal against the typed read; the one-day search's time by size.
struct SizeResult
{
    bool met = true;
    double oneDayMs = 0;
    qsizetype oneDayRows = 0;
};

SizeResult benchSearch(const Fixture& fx, int had, int rows)
{
    SizeResult result;
    QElapsedTimer t;
    t.start();
    if (had == 0)
        for (const char* s : kPlaces)
            fx.exec(QString::fromLatin1(s));
    if (!fx.exec(QString::fromLatin1(kFill).arg(had).arg(rows))) {
        result.met = false;
        return result;
    }
    std::printf("search: %d operation rows (%d made in %.1f s)\n", rows, rows - had, t.elapsed() / 1000.0);
    // On a busy machine the CPU times (of this thread, and of the sqlite3
    // process) compare more fairly than the wall times. Each is the best of
    // three.
    std::printf("%-34s %9s %11s %11s %11s %8s %11s %11s %13s\n", "search", "rows", "getLogs ms", "typed ms",
                "ratio", "goal", "walk ms", "sqlite3 ms", "list page ms");

    const QDateTime from(QDate(2026, 1, 1), QTime(0, 0));
    const QDateTime to(QDate(2026, 12, 31), QTime(23, 59, 59));
    const Search searches[] = {
        {"everything, super user", 1, true, TQLogNoId, TQLogNoId, TQLogNoId, from, to},
        {"administrator, group 1", 2, false, 1, TQLogNoId, TQLogNoId, from, to},
        {"one channel, one day", 1, true, 1, 10, 101, QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
         QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59))},
    };
    const TypedConnection typedDb(fx.path());
    for (const Search& s : searches) {
        BenchLogUser who(TQLogCurrentUser{s.current, s.superUser});
        const TQLogQuery q = TQOperationLogTable().constructQueryString(TQLogNoId, s.group, s.groupDevice,
                                                                        s.channel, -1, s.start, s.end);
        // Warm the page cache for all three alike.
        {
            QProcess p;
            p.start(QStringLiteral("sqlite3"), {fx.path(), literalSql(q)});
            p.waitForFinished(-1);
        }

        double ours = 1e30, typed = 1e30;
        qsizetype n = 0, typedRows = 0;
        for (int round = 0; round < 3; ++round) {
            t.restart();
            TQLogRows found =
                TQLog::getLogs(TQLogNoId, s.group, s.groupDevice, s.channel, 0, s.start, s.end, LogMainOperation);
            ours = std::min(ours, t.nsecsElapsed() / 1e6);
            n = found.size();
            found = {};
            t.restart();
            typedRows = typedRead(typedDb.db(), q);
            typed = std::min(typed, t.nsecsElapsed() / 1e6);
        }

        struct Walk : TQDataBase
        {
            qsizetype walk(const TQLogQuery& q)
            {
                query().setForwardOnly(true);
                qsizetype rows = 0;
                if (!run(q.sql, q.values))
                    return -1;
                while (query().next()) {
                    for (int c = 0; c < 9; ++c)
                        query().value(c);
                    ++rows;
                }
                return rows;
            }
        };
        t.restart();
        const qsizetype walked = Walk().walk(q);
        const double walk = t.nsecsElapsed() / 1e6;

        QProcess cli;
        cli.setStandardOutputFile(QProcess::nullDevice());
        t.restart();
        cli.start(QStringLiteral("sqlite3"), {fx.path(), literalSql(q)});
        cli.waitForFinished(-1);
        const double ref = t.nsecsElapsed() / 1e6;

        // What the log page shows first: the list's first page.
        TQLogsModel list;
        t.restart();
        list.getLogs(TQLogNoId, s.group, s.groupDevice, s.channel, 0, s.start, s.end, LogMainOperation);
        const double firstPage = t.nsecsElapsed() / 1e6;
        if (list.rowCount() != std::min<qsizetype>(n, TQLogsModel::kPageRows))
            std::printf("  (the list's first page holds %d rows)\n", list.rowCount());
        if (walked != n || typedRows != n)
            std::printf("  (walk found %lld rows, the typed read %lld)\n", static_cast<long long>(walked),
                        static_cast<long long>(typedRows));
        const double ratio = ours / std::max(typed, 1e-6);
        const bool met = ratio <= kGoalAgainstTyped && typedRows == n;
        result.met = result.met && met;
        std::printf("%-34s %9lld %11.1f %11.1f %8.2f %8s %11.1f %11.1f %13.1f\n", s.name, static_cast<long long>(n),
                    ours, typed, ratio, met ? "met" : "NOT met", walk, ref, firstPage);
        if (&s == &searches[2]) {
            result.oneDayMs = ours;
            result.oneDayRows = n;
        }
    }
    std::printf("\n");
    return result;
}

struct LagStats
{
    double mean = 0, p99 = 0, max = 0;
    qsizetype seen = 0;
};

// Stamps each row as it is logged, and on a thread and connection of its
// own polls MAX(ID) of TAlarmLog until every row is readable: the lag of row
// n is when it was first seen less when it was logged.
class LagWatch
{
public:
    LagWatch(const QString& path, qsizetype total)
        : m_at(size_t(total), 0)
    {
        m_clock.start();
        m_thread = std::thread([this, path, total] { watch(path, total); });
    }

    void logged(qsizetype i)
    {
        m_at[size_t(i)] = m_clock.nsecsElapsed();
        m_logged.store(i + 1);
    }
    qsizetype count() const { return m_logged.load(); }
    qint64 elapsedUs() const { return m_clock.nsecsElapsed() / 1000; }

    LagStats finish()
    {
        m_thread.join();
        return m_stats;
    }

private:
    void watch(const QString& path, qsizetype total)
    {
        std::vector<double> lag;
        const QString name = QStringLiteral("bench-watch");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(path);
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
            db.open();
            QSqlQuery q(db);
            qsizetype seen = 0;
            const qint64 deadline = m_clock.elapsed() + 30000 + total;
            while (seen < total && m_clock.elapsed() < deadline) {
                if (q.exec(QStringLiteral("SELECT MAX(ID) FROM TAlarmLog")) && q.next()) {
                    const qsizetype visible = std::min<qsizetype>(q.value(0).toLongLong(), m_logged.load());
                    const qint64 at = m_clock.nsecsElapsed();
                    for (qsizetype i = seen; i < visible; ++i)
                        lag.push_back(double(at - m_at[size_t(i)]) / 1e6);
                    seen = std::max(seen, visible);
                }
                q.finish();
                QThread::msleep(5);
            }
        }
        QSqlDatabase::removeDatabase(name);
        m_stats.seen = qsizetype(lag.size());
        if (lag.empty())
            return;
        double sum = 0;
        for (double v : lag)
            sum += v;
        m_stats.mean = sum / double(lag.size());
        std::sort(lag.begin(), lag.end());
        m_stats.p99 = lag[size_t(double(lag.size() - 1) * 0.99)];
        m_stats.max = lag.back();
    }

    std::vector<qint64> m_at;
    std::atomic<qsizetype> m_logged{0};
    QElapsedTimer m_clock;
    LagStats m_stats;
    std::thread m_thread;
};

void printWriterRow(const char* name, double cpu, qsizetype rows, double seconds, const LagStats& lag)
{
    std::printf("%-40s %12.1f %12.1f %10.1f %10.1f %10.1f %8lld\n", name, cpu * 1e6 / double(rows),
                cpu * 100.0 / seconds, lag.mean, lag.p99, lag.max, static_cast<long long>(lag.seen));
}

// The reference writer: the same rows at the same rate handed to a thread of
// its own, which stores what came once a second in one transaction through
// a statement prepared once, as a writer written for the job would. Either
// Qt's SQL module (the plain choice in a Qt program) or SQLite's own
// statement (the floor). The row's time text is made as the row comes, as
// the log calls make it; the CPU counted is the thread's storing, as the
// writer's thread is counted.
struct ReferenceRun
{
    double cpu = 0;
    double wall = 0;
    LagStats lag;
    bool stored = false;
};

class RowStore
{
public:
    virtual ~RowStore() = default;
    virtual bool store(const std::vector<QString>& times) = 0;
};

const char kInsert[] = "INSERT INTO TAlarmLog(UserID, GroupID, GroupDeviceID, GroupChannelID, HappenTime, LogType, "
                       "Content, Comment) VALUES(?, ?, ?, ?, ?, ?, ?, ?)";

class QtStore : public RowStore
{
public:
    explicit QtStore(const QString& path)
    {
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        m_ok = m_db.open();
        m_query = QSqlQuery(m_db);
        m_ok = m_ok && m_query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) &&
               m_query.prepare(QString::fromLatin1(kInsert));
    }
    ~QtStore() override
    {
        m_query = QSqlQuery();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool store(const std::vector<QString>& times) override
    {
        bool ok = m_ok && m_db.transaction();
        for (const QString& time : times) {
            m_query.bindValue(0, 1);
            m_query.bindValue(1, 1);
            m_query.bindValue(2, 10);
            m_query.bindValue(3, 100);
            m_query.bindValue(4, time);
            m_query.bindValue(5, 4);
            m_query.bindValue(6, 4);
            m_query.bindValue(7, QStringLiteral(""));
            ok = m_query.exec() && ok;
        }
        return m_db.commit() && ok;
    }

private:
    const QString m_name = QStringLiteral("bench-ref-qt");
    QSqlDatabase m_db;
    QSqlQuery m_query;
    bool m_ok = false;
};

class SqliteStore : public RowStore
{
public:
    explicit SqliteStore(const QString& path)
    {
        m_ok = sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
        if (m_ok) {
            sqlite3_busy_timeout(m_db, 5000);
            m_ok = sqlite3_exec(m_db, "PRAGMA foreign_keys = ON", nullptr, nullptr, nullptr) == SQLITE_OK &&
                   sqlite3_prepare_v2(m_db, kInsert, -1, &m_insert, nullptr) == SQLITE_OK;
        }
    }
    ~SqliteStore() override
    {
        sqlite3_finalize(m_insert);
        sqlite3_close(m_db);
    }
    bool store(const std::vector<QString>& times) override
    {
        bool ok = m_ok && sqlite3_exec(m_db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        for (const QString& time : times) {
            const QByteArray text = time.toUtf8();
            sqlite3_bind_int64(m_insert, 1, 1);
            sqlite3_bind_int64(m_insert, 2, 1);
            sqlite3_bind_int64(m_insert, 3, 10);
            sqlite3_bind_int64(m_insert, 4, 100);
            sqlite3_bind_text(m_insert, 5, text.constData(), int(text.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(m_insert, 6, 4);
            sqlite3_bind_int(m_insert, 7, 4);
            sqlite3_bind_text(m_insert, 8, "", 0, SQLITE_STATIC);
            ok = sqlite3_step(m_insert) == SQLITE_DONE && ok;
            sqlite3_reset(m_insert);
        }
        return sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_insert = nullptr;
    bool m_ok = false;
};

qint64 storedRows(const Fixture& fx)
{
    return bench::storedRows(fx.path(), QStringLiteral("TAlarmLog"));
}

template <class Store>
ReferenceRun referenceWriter(const Fixture& fx, qsizetype total, int rate)
{
    ReferenceRun run;
    fx.exec(QStringLiteral("DELETE FROM TAlarmLog"));
    LagWatch watch(fx.path(), total);
    bool ok = true;
    std::thread writer([&] {
        Store store(fx.path());
        std::vector<QString> batch;
        qint64 nextStore = 1000000;
        for (qsizetype logged = 0; logged < total || !batch.empty();) {
            // The rows due so far, every 10 ms, as the log calls come.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            const qint64 now = watch.elapsedUs();
            const qsizetype due = std::min(total, qsizetype(now * rate / 1000000));
            for (; logged < due; ++logged) {
                batch.push_back(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
                watch.logged(logged);
            }
            if (now >= nextStore || logged == total) {
                const double cpu0 = selfThreadCpu();
                ok = store.store(batch) && ok;
                run.cpu += selfThreadCpu() - cpu0;
                batch.clear();
                nextStore += 1000000;
            }
        }
    });
    writer.join();
    run.wall = watch.elapsedUs() / 1e6;
    run.lag = watch.finish();
    run.stored = ok && storedRows(fx) == total;
    return run;
}

// One round of ours: TQLog calls on this thread at the rate, the writer on
// its own thread, its processor time read on that thread.
ReferenceRun oursWriter(const Fixture& fx, qsizetype total, int rate, double* guiCpu)
{
    ReferenceRun run;
    fx.exec(QStringLiteral("DELETE FROM TAlarmLog"));
    TQLogWriter* writer = TQLogWriter::instance();
    auto writerCpu = [writer] {
        double cpu = 0;
        QMetaObject::invokeMethod(writer, [&cpu] { cpu = selfThreadCpu(); }, Qt::BlockingQueuedConnection);
        return cpu;
    };
    const double cpu0 = writerCpu();
    const double gui0 = selfThreadCpu();
    LagWatch watch(fx.path(), total);
    // The rows due so far, every 10 ms.
    QEventLoop loop;
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, &loop, [&] {
        const qsizetype due = std::min(total, qsizetype(watch.elapsedUs() * rate / 1000000));
        for (qsizetype i = watch.count(); i < due; ++i) {
            TQLog::MotionDetectionAlarm(1, 10, 100);
            watch.logged(i);
        }
        if (watch.count() == total)
            loop.quit();
    });
    pace.start(10);
    loop.exec();
    *guiCpu += selfThreadCpu() - gui0;
    run.lag = watch.finish(); // every row seen, so the writer has stored them
    run.cpu = writerCpu() - cpu0;
    run.wall = watch.elapsedUs() / 1e6;
    run.stored = storedRows(fx) == total;
    return run;
}

bench::Verdict benchWriter(const Fixture& fx, int seconds)
{
    const int rate = 1000;
    const int rounds = 5;
    const qsizetype perRound = std::max<qsizetype>(1, qsizetype(rate) * seconds / rounds);
    BenchLogUser who(TQLogCurrentUser{1, true});

    std::printf("writer: %d rows/s, %d rounds of %.1f s a side\n", rate, rounds, double(perRound) / rate);
    std::printf("%-40s %12s %12s %10s %10s %10s %8s\n", "writer", "CPU us/row", "CPU % core", "lag mean",
                "lag p99", "lag max", "stored");
    TQLogWriter::instance()->startThread();
    TQLog::instance();
    std::vector<double> oursCpu, refCpu, oursLagMax;
    bool stored = true;
    double guiCpu = 0;
    bench::alternate(
        rounds,
        [&](int r) {
            const ReferenceRun run = oursWriter(fx, perRound, rate, &guiCpu);
            printWriterRow(qPrintable(QStringLiteral("batched writer thread, round %1").arg(r + 1)), run.cpu, perRound,
                           run.wall, run.lag);
            oursCpu.push_back(run.cpu);
            oursLagMax.push_back(run.lag.seen == perRound ? run.lag.max : 1e9);
            stored = stored && run.stored;
        },
        [&](int r) {
            const ReferenceRun run = referenceWriter<QtStore>(fx, perRound, rate);
            printWriterRow(qPrintable(QStringLiteral("reference: QSqlQuery prepared once, round %1").arg(r + 1)),
                           run.cpu, perRound, run.wall, run.lag);
            refCpu.push_back(run.cpu);
            stored = stored && run.stored;
        });
    TQLogWriter::instance()->flushAndStop();
    const ReferenceRun floor = referenceWriter<SqliteStore>(fx, perRound, rate);
    printWriterRow("floor: SQLite's statement prepared once", floor.cpu, perRound, floor.wall, floor.lag);
    std::printf("%-40s %12.1f %12.1f\n", "log calls on the GUI thread, all rounds", guiCpu * 1e6 / double(perRound * rounds),
                guiCpu * 100.0 / (double(perRound * rounds) / rate));
    if (!stored || !floor.stored)
        std::printf("  NOT every row stored in every round\n");
    std::printf("  (ours: %.2fx the floor's CPU per row, information)\n",
                bench::median(oursCpu) / std::max(floor.cpu, 1e-9));
    const bench::Judged cpu = bench::report("writer's CPU per row against the reference (a transaction a second)",
                                            stored ? bench::ratios(oursCpu, refCpu) : std::vector<double>{1e9},
                                            bench::Goal::AtMost, kGoalWriterCpu, "x");
    const bench::Judged lag =
        bench::report("every row readable within", oursLagMax, bench::Goal::AtMost, kGoalLagMs, "ms", 0);
    return bench::heaviest({cpu.verdict, lag.verdict});
}

// The one-day search of one channel on the largest log and on the smallest
// kept aside, in turns on this thread's connection, each timed as the best of
// three right after a search that warms its file: the ratio of each round.
std::vector<double> growthRounds(const QString& largest, const QString& smallest, int rounds)
{
    BenchLogUser who(TQLogCurrentUser{1, true});
    auto oneDay = [](const QString& path) {
        TQDataBase().ResetPath(path);
        auto search = [] {
            return TQLog::getLogs(TQLogNoId, 1, 10, 101, 0, QDateTime(QDate(2026, 1, 2), QTime(0, 0)),
                                  QDateTime(QDate(2026, 1, 2), QTime(23, 59, 59)), LogMainOperation)
                .size();
        };
        search();
        double best = 1e30;
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer t;
            t.start();
            search();
            best = std::min(best, t.nsecsElapsed() / 1e6);
        }
        return best;
    };
    std::vector<double> large, small;
    bench::alternate(
        rounds, [&](int) { large.push_back(oneDay(largest)); }, [&](int) { small.push_back(oneDay(smallest)); });
    TQDataBase().ResetPath(largest);
    std::printf("one channel, one day: %.1f ms on the largest log, %.1f ms on the smallest (medians)\n",
                bench::median(large), bench::median(small));
    return bench::ratios(large, small);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString dir;
    QList<int> sizes{100000, 1000000, 3000000};
    int seconds = 10;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--dir"))
            dir = args[i + 1];
        else if (args[i] == QLatin1String("--rows")) {
            sizes.clear();
            for (const QString& n : args[i + 1].split(QLatin1Char(',')))
                sizes << n.toInt();
            std::sort(sizes.begin(), sizes.end());
        } else if (args[i] == QLatin1String("--seconds"))
            seconds = args[i + 1].toInt();
    }
    QTemporaryDir tmp;
    if (dir.isEmpty())
        dir = tmp.path();
    qputenv("QT_LOGGING_RULES", "default.debug=false");
    Fixture fx(dir);
    bool searchMet = true;
    int had = 0;
    std::vector<SizeResult> bySize;
    const QString smallest = dir + QStringLiteral("/bench-smallest.db");
    for (const int rows : sizes) {
        bySize.push_back(benchSearch(fx, had, rows));
        searchMet = searchMet && bySize.back().met;
        // The smallest log kept as it is, to search it again beside the
        // largest.
        if (had == 0 && sizes.size() >= 2)
            fx.exec(QStringLiteral("VACUUM INTO '%1'").arg(smallest));
        had = rows;
    }
    bench::Verdict growth = bench::Verdict::NotRun;
    if (bySize.size() >= 2) {
        const SizeResult& small = bySize.front();
        const SizeResult& large = bySize.back();
        const std::vector<double> ratios = growthRounds(fx.path(), smallest, 7);
        std::printf("one channel, one day (%lld rows): at %d rows and at %d rows, the two logs searched in turns\n",
                    static_cast<long long>(large.oneDayRows), sizes.front(), sizes.back());
        const bool sameRows = small.oneDayRows == large.oneDayRows && large.oneDayRows > 0;
        growth = bench::report("search time at the largest size to the smallest", sameRows ? ratios : std::vector<double>{1e9},
                               bench::Goal::AtMost, kGoalGrowth, "x")
                     .verdict;
        std::printf("\n");
    }
    QFile::remove(smallest);
    const bench::Verdict writer = seconds > 0 ? benchWriter(fx, seconds) : bench::Verdict::NotRun;
    std::printf("verdict: searches against the typed read %s, search cost follows the result %s, writer %s\n",
                searchMet ? "met" : "NOT met", bench::said(growth),
                bench::said(writer));
    return 0;
}
