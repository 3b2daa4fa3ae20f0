/*
 * Runs SQL on one SQLite connection per thread, shared by the gateway objects made on that thread:
 * the first opens it, later ones pick up the cached one. A failed statement raises
 * transactionFailed on the connection, which TQAutoTransaction reads to choose between commit and
 * rollback; probes and the transaction statements themselves leave the flag alone. ResetPath()
 * points the thread's connection at another file.
 */
#include "TQDataBase.h"
#include "TQDataBaseConnection_p.h"
#include "TQSqlRows.h"

#include <TQSchema.h>

#include <GlobalArg.h>

#include <TQLogging.h>
#include <QAtomicInteger>
#include <QDebug>
#include <QSqlError>
#include <QThreadStorage>

namespace {

// QThreadStorage deletes a thread's connection when that thread ends, which runs the destructor
// below.
QThreadStorage<TQDataBaseConnection*> s_connections;
QAtomicInteger<quint64> s_connectionCounter;

// Busy writers of other threads (the log writer) hold the file lock for a
// few milliseconds; waiting for them beats failing the statement.
const char kConnectOptions[] = "QSQLITE_BUSY_TIMEOUT=5000";

void warnSqlError(const QSqlQuery& q)
{
    qWarning().noquote() << ('"' + q.lastError().text() + '"');
}

void openConnection(TQDataBaseConnection* c, const QString& path)
{
    // The kept queries belong to the connection, so they go before it is closed.
    c->kept.clear();
    if (c->db.isOpen())
        c->db.close();
    c->db.setDatabaseName(path);
    c->db.setConnectOptions(QString::fromLatin1(kConnectOptions));
    qCDebug(lcDb).noquote() << "database:" << path;
    if (!c->db.open()) {
        qWarning().noquote() << "database open failed:" << ('"' + c->db.lastError().text() + '"');
        return;
    }
    QSqlQuery pragma(c->db);
    if (!pragma.exec(QStringLiteral("PRAGMA foreign_keys = ON")))
        warnSqlError(pragma);
    // Only the application's own file gets its tables made; a file opened
    // for the device import belongs to another installation.
    if (path == TQDataBase::databasePath())
        TQSchema::ensure(c->db);
    c->transactionFailed = false;
}

} // namespace

// QSqlDatabase::removeDatabase() expects no query or handle to be using the connection still, so
// the queries go first and the member is emptied before the call.
TQDataBaseConnection::~TQDataBaseConnection()
{
    kept.clear();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(name);
}

TQDataBaseConnection* TQDataBaseConnection::current()
{
    return s_connections.hasLocalData() ? s_connections.localData() : nullptr;
}

TQDataBaseConnection* TQDataBaseConnection::open()
{
    if (TQDataBaseConnection* c = current())
        return c;
    const QString path = TQDataBase::databasePath();
    if (path.isEmpty())
        return nullptr;
    auto* c = new TQDataBaseConnection;
    // Qt keeps connections by name for the whole process, so an atomic counter shared by the
    // threads gives each its own: tqdb-1, tqdb-2 and so on.
    c->name = QStringLiteral("tqdb-%1").arg(++s_connectionCounter);
    c->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->name);
    openConnection(c, path);
    // Cached even when the open failed: the thread's statements then fail
    // until ResetPath succeeds.
    s_connections.setLocalData(c);
    return c;
}

TQDataBase::TQDataBase()
{
    if (TQDataBaseConnection* c = TQDataBaseConnection::open())
        m_db = c->db;
    m_query = QSqlQuery(m_db);
}

TQDataBase::~TQDataBase() = default;

QString TQDataBase::databasePath()
{
    QString path = *GlobalArg::settingConfigPath();
    if (path.isEmpty())
        return QString();
    // Settings in /data/client.ini put the database at /data/client.db.
    path.replace(QLatin1String(".ini"), QLatin1String(".db"));
    return path;
}

bool TQDataBase::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

// begin() passes false for markFailure: a BEGIN inside an open transaction fails, and marking that
// would make the outer scope roll back.
bool TQDataBase::runPlain(const QString& sql, bool markFailure)
{
    if (m_query.exec(sql))
        return true;
    warnSqlError(m_query);
    if (markFailure)
        if (TQDataBaseConnection* c = TQDataBaseConnection::current())
            c->transactionFailed = true;
    return false;
}

bool TQDataBase::run(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    // A writer runs the same few statements once per row: keep the compiled
    // statement when the text is the one already prepared on this query.
    bool ok = q.lastQuery() == sql || q.prepare(sql);
    if (ok) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        ok = q.exec();
    }
    if (ok)
        return true;
    warnSqlError(q);
    if (TQDataBaseConnection* c = TQDataBaseConnection::current())
        c->transactionFailed = true;
    return false;
}

// Keeps the prepared query in the connection, keyed by its text, so it outlives this gateway
// object and the next one on the thread can reuse it.
bool TQDataBase::runKept(const QString& sql, const QVariantList& values)
{
    TQDataBaseConnection* c = TQDataBaseConnection::current();
    if (!c || !c->db.isOpen())
        return run(sql, values);
    auto it = c->kept.find(sql);
    if (it == c->kept.end())
        it = c->kept.insert(sql, QSqlQuery(c->db));
    return run(*it, sql, values);
}

bool TQDataBase::runIntegers(const QString& sql, std::initializer_list<qint64> values)
{
    if (!m_rows)
        m_rows = std::make_unique<TQSqlRows>(m_db);
    bool ok = m_rows->prepare(sql);
    int position = 1;
    // Positions start at 1 here, not at 0 as in run(): values {7, 9} go to 1 and 2. After a first
    // failure ok stays false, which skips the other binds and the step.
    for (const qint64 value : values)
        ok = ok && m_rows->bind(position++, value);
    ok = ok && m_rows->step();
    if (!ok)
        if (TQDataBaseConnection* c = TQDataBaseConnection::current())
            c->transactionFailed = true;
    return ok;
}

bool TQDataBase::probe(const QString& sql)
{
    return runPlain(sql, false);
}

bool TQDataBase::begin()
{
    return runPlain(QStringLiteral("BEGIN IMMEDIATE"), false);
}

bool TQDataBase::end()
{
    return runPlain(QStringLiteral("END"), false);
}

void TQDataBase::rollback()
{
    runPlain(QStringLiteral("ROLLBACK"), false);
}

void TQDataBase::ResetPath(const QString& path)
{
    TQDataBaseConnection* c = TQDataBaseConnection::current();
    // Made here and not through open(), which would open the program's own database first.
    if (!c) {
        c = new TQDataBaseConnection;
        c->name = QStringLiteral("tqdb-%1").arg(++s_connectionCounter);
        c->db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), c->name);
        s_connections.setLocalData(c);
    }
    // This object's queries let go of the connection before openConnection() closes it.
    m_query = QSqlQuery();
    m_rows.reset();
    openConnection(c, path);
    m_db = c->db;
    m_query = QSqlQuery(m_db);
}

QString TQDataBase::getNameByID(const QString& table, qint64 id)
{
    // The table name is part of the statement text, so only the program's
    // own tables are accepted.
    if (!TQSchema::tableNames().contains(table)) {
        qWarning().noquote() << "getNameByID: not a table of the database:" << table;
        return QString();
    }
    // A query of its own leaves m_query and its rows untouched. An unknown ID gives an empty name,
    // as a failed statement does.
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("SELECT Name FROM \"%1\" WHERE ID = ?").arg(table), {id}))
        return QString();
    return q.next() ? q.value(0).toString() : QString();
}
