// Keeps scheduled recording supplied with a record save path that has room.
// Each cycle of the recording worker measures the current save path, gives
// it up when it runs low, moves recording to the next usable path, and when
// no path has room either deletes the recordings of the oldest day (loop
// overwrite) or tells the worker to stop.
//
// Called on the recording worker's thread (scanDisk) and on the GUI thread
// (firstScanDisk, dirFullNoRecordChanege); the save paths and the index it
// works on guard themselves.
#pragma once

#include <TQLocalRecordFileInfo.h>

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

class TQDiskSpace;
class TQLocalRecordFileInfosMng;
class TQTreeModel;

class TQLocalRecordFileMng : public QObject
{
    Q_OBJECT
public:
    // The process's one, over the process's save paths and index.
    static TQLocalRecordFileMng* getInstance();

    TQLocalRecordFileMng(TQTreeModel* tree, TQLocalRecordFileInfosMng* index, const TQDiskSpace* space,
                         QObject* parent = nullptr);

    // The files the worker is writing now; loop overwrite never touches
    // them. Set by the worker; may be called on either thread.
    std::function<QSet<QString>()> filesInUse;

    // The per-cycle entry, with the worker's paused flag.
    void scanDisk(bool paused);
    // When the status table starts: lets recording run unless every path
    // is full and nothing may be deleted.
    void firstScanDisk();

    bool isEveryDirFull() const;
    // Whether loop overwrite may delete now: allowed at all, something
    // closed to delete, and (without immediate overwrite) old enough.
    bool isNeedDelOldFile() const;
    void FileRecordMonitor();
    // Frees the oldest day when every path is full; then the first usable
    // path, or -1.
    int getNextSaveIndex1();
    // Deletes the indexed record files of the oldest day; the number of
    // files deleted.
    int delOldVideoFile();
    // Free MB of the path's volume; false when it cannot be measured.
    bool caculateDirSize(const QString& path, quint64& freeMB) const;

    // Whether the file lies in a day folder ("yyyyMMdd") right under one of
    // the save paths, links resolved: only such files are ever deleted.
    static bool isInsideSavePath(const QString& file, const QStringList& savePaths);

public slots:
    // The management page saved its loop setting.
    void dirFullNoRecordChanege(bool start);

signals:
    void switchLocalRecordFilepath();
    void DirFullSignal(bool start);
    void doWorkReq();

private:
    TQLocalRecordFileInfoPtr oldestClosedEntry() const;
    void chooseNextPath(int current);

    TQTreeModel* m_tree;
    TQLocalRecordFileInfosMng* m_index;
    const TQDiskSpace* m_space;
};
