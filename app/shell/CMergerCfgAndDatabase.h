// Carries the settings file and the database of the previous installation,
// left in the backup folder by an update, into the new installation's files:
// what the operator configured and stored goes over, what the new files
// define and the old ones did not stays.
#pragma once

#include <QString>

class QSqlDatabase;
class QSqlQuery;

class CMergerCfgAndDatabase
{
public:
    CMergerCfgAndDatabase() = delete;

    // Writes every key that only the backup settings file has into the
    // current one, and the backup's language when the current language mask
    // offers it. With deleteBackup the backup file is removed. Always true.
    static bool MergerConfig(const QString& currentIni, const QString& backupIni, bool deleteBackup);

    // Copies the rows of every table the two databases share (tables whose
    // names contain "old" in any case, and SQLite's own, excepted) into the
    // current database, all in one transaction: a table that cannot take its
    // rows leaves the current database exactly as it was. True when there is
    // no backup, or it was merged. With deleteBackup a merged backup is
    // removed; a backup that could not be merged or opened is kept under
    // failedBackupName() so that later starts do not try it again.
    static bool MergerDatabase(const QString& currentDb, const QString& backupDb, bool deleteBackup);

    // Copies every row of one table; the backup's columns must all be in the
    // current table. Values are bound as they are read, NULL included.
    static bool MergerTwoTable(QSqlQuery& backupQuery, QSqlQuery& currentQuery, QString table);

    // Closes and frees each open connection (its pointer becomes null), then
    // removes the backup file when deleteBackup is set.
    static void CloseDbAndDelFile(QSqlDatabase*& backupConnection, QSqlDatabase*& currentConnection,
                                  const QString& backupPath, bool deleteBackup);

    // The name a backup that could not be merged is kept under:
    // "<path>.failed-yyyyMMdd-hhmmss", with a number added when that exists.
    static QString failedBackupName(const QString& path);

    // An SQL identifier in double quotes, inner quotes doubled.
    static QString quoteIdentifier(const QString& name);

private:
    static void keepFailedBackup(QSqlDatabase*& backupConnection, QSqlDatabase*& currentConnection,
                                 const QString& backupPath, bool deleteBackup);
};
