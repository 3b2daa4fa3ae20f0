// The searches over the day folders (yyyyMMdd) that FileSearch names its
// files into. They read only the names in the day folders that the span
// covers; no file is opened and no index is kept. Each appends the paths
// found, sorted by name within each folder, to out.
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class QDir;
class TQGroupChannel;
class TQGroupDevice;

class DayFolderSearch
{
public:
    DayFolderSearch() = delete;

    // FileSearch::searchFilesInDirList.
    static void searchFilesInDirList(QStringList& out, TQGroupDevice* device, TQGroupChannel* channel,
                                     unsigned type, const QStringList& dirs, const QDateTime& from,
                                     const QDateTime& to, const QStringList& filters);
    // FileSearch::searchFiles.
    static void searchFiles(QStringList& out, TQGroupDevice* device, TQGroupChannel* channel, unsigned type,
                            const QDir& dayFolder, const QTime& from, const QTime& to,
                            const QStringList& filters);
    // FileSearch::searchOldFilesInDirList.
    static void searchOldFilesInDirList(QStringList& out, const QStringList& dirs, const QDateTime& from,
                                        const QDateTime& to, const QStringList& filters);
    // FileSearch::searchOldFiles.
    static void searchOldFiles(QStringList& out, const QDir& dayFolder, const QList<quint64>& deviceIds,
                               const QList<quint64>& channelIds, const QDateTime& from, const QDateTime& to,
                               const QStringList& filters);
};
