/*
 * Runs one SQLite statement at a time directly on the connection that Qt's driver already holds,
 * so its work belongs to the same transaction as the queries made there. A reader calls exec() and
 * then next() until it returns false; a writer calls prepare(), bind() and step() for each row.
 * Both ways pass through prepare(), which keeps the compiled statement with its text. The
 * connection is borrowed and not closed here, while the statement is owned and finalized.
 */
#include "TQSqlRows.h"

#include <QDebug>
#include <QSqlDriver>

#include <sqlite3.h>

TQSqlRows::TQSqlRows(const QSqlDatabase& db)
{
    // The SQLite driver hands out its connection; a closed database or
    // another driver leaves this reader without one, and exec() fails.
    if (!db.isOpen() || !db.driver())
        return;
    // The variant holds the sqlite3 pointer as its value, so constData() is the address of that
    // pointer and is dereferenced once. The type name is compared first because another driver's
    // handle has another type.
    const QVariant handle = db.driver()->handle();
    if (handle.isValid() && qstrcmp(handle.typeName(), "sqlite3*") == 0)
        m_db = *static_cast<sqlite3* const*>(handle.constData());
}

TQSqlRows::~TQSqlRows()
{
    sqlite3_finalize(m_statement);
}

bool TQSqlRows::prepare(const QString& sql)
{
    if (!m_db)
        return false;
    if (m_statement && sql == m_sql) {
        // A reset alone keeps the bound values. Clearing them makes a placeholder that this run
        // leaves out read as NULL, not as the value of the row before.
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
        return true;
    }
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    m_sql.clear();
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_statement, nullptr) != SQLITE_OK) {
        warn();
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    m_sql = sql;
    return true;
}

bool TQSqlRows::bind(int position, qint64 value)
{
    return m_statement && sqlite3_bind_int64(m_statement, position, value) == SQLITE_OK;
}

bool TQSqlRows::step()
{
    if (!m_statement)
        return false;
    const int rc = sqlite3_step(m_statement);
    // The result code is taken before the reset, which readies the statement for its next run. A
    // returned row counts as success and is dropped.
    sqlite3_reset(m_statement);
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return true;
    warn();
    return false;
}

bool TQSqlRows::exec(const QString& sql, const QVariantList& values)
{
    if (!prepare(sql))
        return false;
    for (int i = 0; i < values.size(); ++i)
        if (!bind(i + 1, values.at(i))) {
            warn();
            return false;
        }
    return true;
}

bool TQSqlRows::bind(int position, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(m_statement, position) == SQLITE_OK;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(m_statement, position, value.toLongLong()) == SQLITE_OK;
    default: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy: utf8 is gone when this function
        // returns, and the statement reads the text later, in next() or step().
        return sqlite3_bind_text(m_statement, position, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT)
            == SQLITE_OK;
    }
    }
}

bool TQSqlRows::next()
{
    if (!m_statement)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        warn();
    // Ends the read at once: an open statement would keep the file's
    // shared lock and hold off the log writer's commits.
    sqlite3_reset(m_statement);
    // The values are still bound here, so a further next() would start the same read again from
    // its first row.
    return false;
}

qint64 TQSqlRows::int64(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

QString TQSqlRows::text(int column) const
{
    const QByteArrayView bytes = utf8(column);
    return bytes.isNull() ? QString() : QString::fromUtf8(bytes);
}

QByteArrayView TQSqlRows::utf8(int column) const
{
    // The text first, then its length: the conversion to text sets it.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(m_statement, column)) : QByteArrayView();
}

void TQSqlRows::warn() const
{
    qWarning().noquote() << ('"' + QString::fromUtf8(sqlite3_errmsg(m_db)) + '"');
}
