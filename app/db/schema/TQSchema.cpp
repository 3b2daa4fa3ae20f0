/*
 * Splits the schema text into single statements and runs them on a database that has no tables
 * yet. text() feeds statements(), whose list serves ensure() for creating the tables and
 * tableNames() for collecting their names. The splitting goes by lines and not by SQL grammar, so
 * the layout of the schema text matters. ensure() takes the TUser table as the sign that the whole
 * schema is there, which works because it creates everything in one transaction.
 */
#include "TQSchema.h"

#include <QDebug>
#include <QFile>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The database's trace category (the schema sits below the library that
// holds the client's other categories).
Q_LOGGING_CATEGORY(lcDb, "tq.db", QtWarningMsg)

bool startsTrigger(const QString& statementStart)
{
    // Just the first line of a statement is tested, so CREATE and TRIGGER must stand on one line;
    // otherwise the body would be cut at its first closing ';'.
    static const QRegularExpression re(QStringLiteral("^\\s*CREATE\\s+(TEMP\\s+|TEMPORARY\\s+)?TRIGGER\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(statementStart).hasMatch();
}

bool endsTrigger(const QString& line)
{
    // The first line ending this way closes the trigger, so no inner line, such as the end of a
    // CASE, may end in "END;".
    static const QRegularExpression re(QStringLiteral("\\bEND\\s*;\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

} // namespace

QString TQSchema::text()
{
    QFile file(QStringLiteral(":/database/TQSchema.sql"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QStringList TQSchema::statements(const QString& text)
{
    QStringList out;
    QString current;
    bool inTrigger = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (current.isEmpty() && (line.isEmpty() || line.startsWith(QLatin1String("--"))))
            continue;
        if (current.isEmpty())
            inTrigger = startsTrigger(line);
        if (!current.isEmpty())
            current += QLatin1Char('\n');
        current += raw;
        // The lines "CREATE TABLE A (", "x INTEGER" and ");" give one statement, as only the third
        // ends in ';'. The trimmed line is tested, so a trailing carriage return does not hide the
        // ';', but a comment after it would keep the statement open.
        const bool complete = inTrigger ? endsTrigger(line) : line.endsWith(QLatin1Char(';'));
        if (complete) {
            out << current.trimmed();
            current.clear();
            inTrigger = false;
        }
    }
    // A last statement without its ';' is still returned.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

QStringList TQSchema::tableNames()
{
    // Built on the first call and kept for the life of the program. Group 1 is the optional IF NOT
    // EXISTS, so the name is in group 2.
    static const QStringList names = [] {
        static const QRegularExpression re(QStringLiteral("^CREATE\\s+TABLE\\s+(IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
                                           QRegularExpression::CaseInsensitiveOption);
        QStringList found;
        for (const QString& s : statements(text())) {
            const QRegularExpressionMatch m = re.match(s);
            if (m.hasMatch())
                found << m.captured(2);
        }
        return found;
    }();
    return names;
}

bool TQSchema::hasTable(QSqlDatabase& db, const QString& table)
{
    QSqlQuery q(db);
    q.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?"));
    q.addBindValue(table);
    // A failed query reads as a missing table. The name is compared with its case, unlike SQLite's
    // own look-up of tables.
    return q.exec() && q.next();
}

bool TQSchema::ensure(QSqlDatabase& db)
{
    // This look spares an existing file the write lock that BEGIN IMMEDIATE takes.
    if (hasTable(db, QStringLiteral("TUser")))
        return true;
    const QStringList all = statements(text());
    if (all.isEmpty()) {
        qWarning() << "database schema resource missing";
        return false;
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        qWarning().noquote() << "schema:" << ('"' + q.lastError().text() + '"');
        return false;
    }
    if (hasTable(db, QStringLiteral("TUser"))) {
        q.exec(QStringLiteral("END"));
        return true;
    }
    for (const QString& s : all) {
        if (!q.exec(s)) {
            qWarning().noquote() << "schema:" << ('"' + q.lastError().text() + '"');
            // SQLite's CREATE statements are transactional, so this also removes the tables made
            // by the statements before the failed one.
            q.exec(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    if (!q.exec(QStringLiteral("END"))) {
        qWarning().noquote() << "schema:" << ('"' + q.lastError().text() + '"');
        // A failed END can leave the transaction open, and the connection would carry it on into
        // later statements.
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    qCInfo(lcDb).noquote() << "created the database tables in" << db.databaseName();
    return true;
}
