// The indexed record files of the local tree's channels, per channel id (its
// low 32 bits), each list in the order its files were filed. The GUI thread
// fills and changes it; the recording worker's thread reads it: every call
// takes the lock, and readers get copies.
#pragma once

#include "TQLocalRecordFileInfo.h"

#include <QList>
#include <QMap>
#include <QMutex>

class ChannelFiles
{
public:
    void clear();
    // Files an entry under channelId; an entry of another channel is left
    // out. True when it was the channel's first.
    bool add(int channelId, const TQLocalRecordFileInfoPtr& entry);
    // Takes an entry off its channel's list. Last when it was the channel's
    // only file: the channel then has no list any more.
    enum class Removed { None, One, Last };
    Removed remove(const TQLocalRecordFileInfoPtr& entry);
    bool contains(int channelId) const;
    QList<TQLocalRecordFileInfoPtr> files(int channelId) const;

private:
    mutable QMutex m_mutex;
    QMap<int, QList<TQLocalRecordFileInfoPtr>> m_files;
};
