/*
 * Merges an earlier settings file and an earlier SQLite database into the current ones. Settings
 * are merged key by key, with the current value winning except for the language. For the database,
 * both files are opened as named connections, and the rows of the shared tables are copied inside
 * one transaction on the current one. Every path that opened the connections ends in
 * CloseDbAndDelFile, directly or through keepFailedBackup, and the queries must be gone by then.
 */
#include "CMergerCfgAndDatabase.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>

namespace {

// Both connections are registered with Qt at the same time, so their names must differ:
// addDatabase() replaces a connection whose name is already taken.
const char kBackupConnection[] = "sqlite_connection_back";
const char kCurrentConnection[] = "sqlite_connection";

// Statements run through QSqlQuery never print values: a user table holds
// password hashes and a device table device passwords.
void warnFailed(const QString& what, const QSqlQuery& q)
{
    qWarning().noquote() << "merge:" << what << "failed:" << q.lastError().text();
}

// Opening alone reads nothing: a file that is no database only fails at its
// first statement, so the catalogue is read once to tell.
QSqlDatabase* openConnection(const char* name, const QString& path)
{
    // On the heap so that CloseDbAndDelFile can destroy this handle before it unregisters the
    // connection. The object is returned even when opening failed; callers test isOpen() and still
    // have to release it.
    auto* db = new QSqlDatabase(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(name)));
    db->setDatabaseName(path);
    if (!db->open()) {
        qWarning().noquote() << "merge: cannot open" << path << db->lastError().text();
        return db;
    }
    QSqlQuery probe(*db);
    if (!probe.exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"))) {
        qWarning().noquote() << "merge: cannot read" << path << probe.lastError().text();
        // Drops the probe's statement first, as it would otherwise still hold on to the connection
        // being closed.
        probe = QSqlQuery();
        db->close();
    }
    return db;
}

// The "old" match is anywhere in the name and ignores case, so "user_OLD" is left out.
bool excludedTable(const QString& name)
{
    return name == QLatin1String("sqlite_sequence") || name == QLatin1String("sqlite_stat1")
           || name.contains(QLatin1String("old"), Qt::CaseInsensitive);
}

} // namespace

bool CMergerCfgAndDatabase::MergerConfig(const QString& currentIni, const QString& backupIni, bool deleteBackup)
{
    if (!QFile::exists(backupIni))
        return true;
    QSettings current(currentIni, QSettings::IniFormat);
    QSettings backup(backupIni, QSettings::IniFormat);
    const QStringList currentKeys = current.allKeys();
    QStringList backupKeys = backup.allKeys();

    const QString languageKey = QStringLiteral("function-customize/LanguageCurrent");
    if (backupKeys.contains(languageKey)) {
        // Languages are single bits of the mask: a mask of 6 offers 2 and 4 but not 1. A missing
        // mask counts as 1.
        const uint mask = current.value(QStringLiteral("function-customize/LanguageMask"), 1u).toUInt();
        const uint language = backup.value(languageKey, 1u).toUInt();
        // Only a language the new installation offers is carried over.
        if ((mask & language) != 0)
            current.setValue(languageKey, language);
    }

    // What remains in backupKeys is what the current file lacked when it was read, so the loop
    // below overwrites no value that was already there.
    for (const QString& key : currentKeys)
        backupKeys.removeAll(key);
    for (const QString& key : backupKeys)
        current.setValue(key, backup.value(key));
    // Writes the merged keys out before the backup is removed, not only when the QSettings object
    // is destroyed.
    current.sync();

    if (deleteBackup)
        QFile::remove(backupIni);
    return true;
}

bool CMergerCfgAndDatabase::MergerDatabase(const QString& currentDb, const QString& backupDb, bool deleteBackup)
{
    if (!QFile::exists(backupDb))
        return true;
    QSqlDatabase* backup = openConnection(kBackupConnection, backupDb);
    QSqlDatabase* current = openConnection(kCurrentConnection, currentDb);
    if (!backup->isOpen() || !current->isOpen()) {
        // Nothing can be merged; the old file is kept aside, not destroyed.
        keepFailedBackup(backup, current, backupDb, deleteBackup);
        // To the caller this is no failure; false is for a merge that failed after both files were
        // open.
        return true;
    }

    QStringList backupTables = backup->tables(QSql::Tables);
    const QStringList currentTables = current->tables(QSql::Tables);
    backupTables.erase(std::remove_if(backupTables.begin(), backupTables.end(), excludedTable),
                       backupTables.end());

    bool ok = true;
    {
        // The queries live in this inner block so that they are destroyed before the connections
        // are removed below; Qt warns about a connection still in use otherwise.
        QSqlQuery backupQuery(*backup);
        QSqlQuery currentQuery(*current);
        // IMMEDIATE takes the write lock now, so another writer makes the merge fail here and not
        // halfway through the rows.
        if (!currentQuery.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            warnFailed(QStringLiteral("BEGIN"), currentQuery);
            ok = false;
        }
        for (int i = 0; ok && i < backupTables.size(); ++i) {
            if (currentTables.contains(backupTables[i]))
                ok = MergerTwoTable(backupQuery, currentQuery, backupTables[i]);
        }
        if (ok && !currentQuery.exec(QStringLiteral("COMMIT"))) {
            warnFailed(QStringLiteral("COMMIT"), currentQuery);
            ok = false;
        }
        // Also needed after a failed COMMIT, which can leave the transaction open. After a failed
        // BEGIN there is nothing to undo, and the result is ignored.
        if (!ok)
            currentQuery.exec(QStringLiteral("ROLLBACK"));
    }

    if (!ok) {
        keepFailedBackup(backup, current, backupDb, deleteBackup);
        return false;
    }
    CloseDbAndDelFile(backup, current, backupDb, deleteBackup);
    return true;
}

// Expects the caller to have begun a transaction: on false, rows already inserted are still there
// until it rolls back. Columns that only the current table has are not named in the INSERT and get
// their defaults.
bool CMergerCfgAndDatabase::MergerTwoTable(QSqlQuery& backupQuery, QSqlQuery& currentQuery, QString table)
{
    const QString quotedTable = quoteIdentifier(table);
    const QString info = QStringLiteral("PRAGMA table_info(%1)").arg(quotedTable);

    QStringList backupColumns;
    if (!backupQuery.exec(info)) {
        warnFailed(info, backupQuery);
        return false;
    }
    // Column 1 of a table_info row is the column's name.
    while (backupQuery.next())
        backupColumns << backupQuery.value(1).toString();

    QStringList currentColumns;
    if (!currentQuery.exec(info)) {
        warnFailed(info, currentQuery);
        return false;
    }
    while (currentQuery.next())
        currentColumns << currentQuery.value(1).toString();

    QStringList quotedColumns;
    for (const QString& column : backupColumns) {
        if (!currentColumns.contains(column)) {
            qWarning().noquote() << "merge: column" << column << "of" << table << "is gone";
            return false;
        }
        quotedColumns << quoteIdentifier(column);
    }
    if (backupColumns.isEmpty())
        return true;

    const QString select = QStringLiteral("SELECT %1 FROM %2").arg(quotedColumns.join(", "), quotedTable);
    if (!backupQuery.exec(select)) {
        warnFailed(select, backupQuery);
        return false;
    }
    QStringList marks;
    for (int i = 0; i < backupColumns.size(); ++i)
        marks << QStringLiteral("?");
    // For columns id and name of table user this gives INSERT INTO "user"("id", "name") VALUES(?,
    // ?). The SELECT lists the columns in the same order, so position i means the same column in
    // both.
    const QString insert = QStringLiteral("INSERT INTO %1(%2) VALUES(%3)")
                               .arg(quotedTable, quotedColumns.join(", "), marks.join(", "));
    if (!currentQuery.prepare(insert)) {
        warnFailed(insert, currentQuery);
        return false;
    }
    // The INSERT is prepared once and run for each row. A row that violates a constraint, such as
    // a key already present, ends the merge; nothing is replaced.
    while (backupQuery.next()) {
        for (int i = 0; i < backupColumns.size(); ++i)
            currentQuery.bindValue(i, backupQuery.value(i));
        if (!currentQuery.exec()) {
            warnFailed(QStringLiteral("a row of ") + table, currentQuery);
            return false;
        }
    }
    return true;
}

void CMergerCfgAndDatabase::CloseDbAndDelFile(QSqlDatabase*& backupConnection, QSqlDatabase*& currentConnection,
                                              const QString& backupPath, bool deleteBackup)
{
    for (QSqlDatabase** slot : {&backupConnection, &currentConnection}) {
        if (!*slot)
            continue;
        // Copied first because the name is needed after the handle is deleted, and
        // removeDatabase() wants no handle left. A null slot is skipped above.
        const QString name = (*slot)->connectionName();
        (*slot)->close();
        delete *slot;
        *slot = nullptr;
        QSqlDatabase::removeDatabase(name);
    }
    if (deleteBackup)
        QFile::remove(backupPath);
}

void CMergerCfgAndDatabase::keepFailedBackup(QSqlDatabase*& backupConnection, QSqlDatabase*& currentConnection,
                                             const QString& backupPath, bool deleteBackup)
{
    // Passes false so that the file survives, closed, for the rename below.
    CloseDbAndDelFile(backupConnection, currentConnection, backupPath, false);
    if (!deleteBackup)
        return;
    const QString kept = failedBackupName(backupPath);
    if (QFile::rename(backupPath, kept))
        qWarning().noquote() << "merge: the previous database is kept as" << kept;
    else
        qWarning().noquote() << "merge: cannot rename" << backupPath << "to" << kept;
}

QString CMergerCfgAndDatabase::failedBackupName(const QString& path)
{
    const QString base = path + QStringLiteral(".failed-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString name = base;
    // A taken name is followed by the same name with "-2", then "-3". QFile::rename() does not
    // overwrite, so the name must be free.
    for (int n = 2; QFile::exists(name); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

// For example, a"b becomes "a""b", which SQL reads back as the one name a"b.
QString CMergerCfgAndDatabase::quoteIdentifier(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
