// The start-up step that merges what an update left in the backup folder
// into the settings file and database, and what happens when the database
// cannot be merged.
#pragma once

#include <QString>

namespace UpdateMerge {

enum Outcome {
    NothingToMerge,   // no backup folder
    Merged,           // both files merged (or absent)
    DefaultInstalled, // the database merge failed; "default.db" replaced the database
    Fatal,            // the database merge failed and "default.db" could not be copied
};

struct Result
{
    Outcome outcome = NothingToMerge;
    // After a failed database merge: where the previous installation's
    // database and the database set aside for "default.db" are kept.
    QString keptBackup;
    QString keptCurrent;
};

// backupDir: the "backup" folder of the user data folder. currentIni: the
// settings file (synced through the settings object afterwards). appDir: the
// folder of "default.db". No file is deleted on failure: the backup and the
// database replaced by "default.db" stay under ".failed-..." names, and when
// "default.db" cannot be copied the database is put back where it was.
Result run(const QString& backupDir, const QString& currentIni, const QString& currentDb, const QString& appDir);

// What the operator is told after a failed database merge; empty otherwise.
QString noticeFor(const Result& result);

} // namespace UpdateMerge
