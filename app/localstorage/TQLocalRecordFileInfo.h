// One file written by scheduled local recording, as the index of recorded
// files holds it: whose it is, where it lies, when it was opened and, once
// it is closed, the times of its first and last frame.
//
// Entries are shared between the recording worker's thread and the GUI
// thread: they travel as shared pointers, so an entry that loop overwrite
// drops stays valid for a reader that still holds it. The fields set when
// the entry is made never change afterwards; the times change and are read
// under the entry's own lock.
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QMutex>
#include <QSharedPointer>
#include <QString>

class TQLocalRecordFileInfo
{
public:
    struct Times
    {
        QDateTime start; // first frame; null while the file is open
        QDateTime end;   // last frame; null while the file is open
        bool valid = false; // both are known
    };

    TQLocalRecordFileInfo() = default;
    TQLocalRecordFileInfo(const TQLocalRecordFileInfo&) = delete;
    TQLocalRecordFileInfo& operator=(const TQLocalRecordFileInfo&) = delete;

    Times times() const;
    void setTimes(const Times& times);

    // Set before the entry is shared.
    qint64 ID = -1; // row id, given by the database on insert
    qint64 GroupDevId = -1;
    qint64 ChannelId = -1;
    QString filePath;  // absolute
    QDateTime SaveTime; // local time the file was opened

private:
    mutable QMutex m_mutex;
    Times m_times;
};

using TQLocalRecordFileInfoPtr = QSharedPointer<TQLocalRecordFileInfo>;
Q_DECLARE_METATYPE(TQLocalRecordFileInfoPtr)
