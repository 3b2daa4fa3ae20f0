// The index of the files that scheduled local recording wrote: a list in
// memory in the order the files were opened, mirrored row for row in
// TLocalRecordFileInfo. The recording worker adds an entry when it opens a
// file and completes it when it closes the file; loop overwrite drops the
// oldest; the local channel tree and local playback read the list. Every
// operation may run on either thread: the list is guarded, readers get a
// copy of it, and the database calls run on the calling thread's
// connection outside the guard.
#pragma once

#include "TQLocalRecordFileInfo.h"

#include <QList>
#include <QMutex>
#include <QObject>

class TQGroupChannel;

class TQLocalRecordFileInfosMng : public QObject
{
    Q_OBJECT
public:
    // Loads the index; rows whose files are gone are dropped from the list
    // and the table.
    explicit TQLocalRecordFileInfosMng(QObject* parent = nullptr);

    // A copy of the list, oldest first.
    QList<TQLocalRecordFileInfoPtr> fileList() const;

    // A new open entry of the channel's file, stored and listed; null for a
    // null channel. The entry is returned also when its row could not be
    // stored; it is then not listed.
    TQLocalRecordFileInfoPtr addRecordFile(TQGroupChannel* channel, const QString& path);
    // Stores the entry's row and, when that worked, lists it.
    bool addRecordFile(const TQLocalRecordFileInfoPtr& entry);
    // Deletes the entry's row and, when that worked, takes it off the list.
    bool delRecordFile(const TQLocalRecordFileInfoPtr& entry);
    // The channel's newest open entry gets the times of its first and last
    // frame (microseconds since 1970); older open entries stay open.
    void updateVideoTimes(TQGroupChannel* channel, quint64 first, quint64 last);
    // The entry opened first; of equal times the one listed first. Null for
    // an empty index.
    TQLocalRecordFileInfoPtr getOldestRecordFile() const;

private:
    mutable QMutex m_mutex;
    QList<TQLocalRecordFileInfoPtr> m_files;
};
