#include "UpdateMerge.h"
#include "CMergerCfgAndDatabase.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQSchema.h>

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>

namespace {

// The new installation's database must exist with its tables before rows are
// merged into it; merging into a file the driver has just created empty
// would carry nothing over and still consume the backup.
void ensureSchema(const QString& path)
{
    if (QFile::exists(path))
        return;
    const QString name = QStringLiteral("tq_merge_schema");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (db.open())
            TQSchema::ensure(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

QString newestFailedName(const QString& backupDb)
{
    const QFileInfo info(backupDb);
    const QStringList kept = info.dir().entryList({info.fileName() + ".failed-*"}, QDir::Files, QDir::Time);
    return kept.isEmpty() ? QString() : info.dir().filePath(kept.first());
}

} // namespace

namespace UpdateMerge {

Result run(const QString& backupDir, const QString& currentIni, const QString& currentDb, const QString& appDir)
{
    Result result;
    if (!QFileInfo(backupDir).isDir())
        return result;
    const QDir backup(backupDir);

    CMergerCfgAndDatabase::MergerConfig(currentIni, backup.filePath(QFileInfo(currentIni).fileName()), true);
    Model_ServiceLocator::getSettings()->sync();

    const QString backupDb = backup.filePath(QFileInfo(currentDb).fileName());
    if (QFile::exists(backupDb))
        ensureSchema(currentDb);
    if (CMergerCfgAndDatabase::MergerDatabase(currentDb, backupDb, true)) {
        result.outcome = Merged;
        return result;
    }
    result.keptBackup = newestFailedName(backupDb);

    // The merge ran in one transaction, so the database is as installed; it
    // is still replaced by the pristine copy, but set aside, not deleted.
    result.keptCurrent = CMergerCfgAndDatabase::failedBackupName(currentDb);
    const bool setAside = !QFile::exists(currentDb) || QFile::rename(currentDb, result.keptCurrent);
    if (!setAside) {
        qWarning().noquote() << "merge: cannot set aside" << currentDb;
        result.keptCurrent.clear();
        result.outcome = Fatal;
        return result;
    }
    if (!QFile::exists(result.keptCurrent))
        result.keptCurrent.clear();
    if (QFile::copy(appDir + QStringLiteral("/default.db"), currentDb)) {
        QFile::setPermissions(currentDb, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                             | QFileDevice::WriteUser);
        result.outcome = DefaultInstalled;
        return result;
    }
    // Without a pristine copy the process ends; the database goes back in
    // place so that nothing is lost.
    if (!result.keptCurrent.isEmpty() && QFile::rename(result.keptCurrent, currentDb))
        result.keptCurrent.clear();
    result.outcome = Fatal;
    return result;
}

QString noticeFor(const Result& result)
{
    if (result.outcome != DefaultInstalled && result.outcome != Fatal)
        return QString();
    QString text = QStringLiteral("The database of the previous installation could not be carried over.");
    if (!result.keptBackup.isEmpty())
        text += QStringLiteral("\nIt is kept as %1.").arg(QDir::toNativeSeparators(result.keptBackup));
    if (result.outcome == DefaultInstalled) {
        text += QStringLiteral("\nThe program starts with an empty database.");
        if (!result.keptCurrent.isEmpty())
            text += QStringLiteral("\nThe database it replaced is kept as %1.")
                        .arg(QDir::toNativeSeparators(result.keptCurrent));
    } else {
        text += QStringLiteral("\nThe empty database \"default.db\" is missing beside the program, so the "
                               "program cannot start.");
    }
    return text;
}

} // namespace UpdateMerge
