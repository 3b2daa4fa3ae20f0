/*
 * Watches the free space of the current save path and decides where recording goes on. A scan runs
 * through FileRecordMonitor(), which flags the current path usable or full, and from there through
 * chooseNextPath() to getNextSaveIndex1(), which deletes the oldest day first if every path is
 * full. The flags and the current index live in the tree model, the file entries in the index;
 * this class keeps no copy of either. The outcome leaves by signals: a path switch, or a stop or
 * go for the worker.
 */
#include "TQLocalRecordFileMng.h"

#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQClock.h>
#include <TQDiskSpace.h>
#include <TQLocalDiskInfo.h>
#include <TQLocalRecordFileInfosMng.h>
#include <TQSeam.h>
#include <TQStorageLimits.h>
#include <TQTreeModel.h>

#include <TQLogging.h>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <atomic>

namespace {

TQAppSettings* settings() { return TQAppSettings::instance(); }

bool isDayFolderName(const QString& name)
{
    // The length alone is not enough: "20240230" has eight characters but is no date, so it is
    // refused.
    return name.size() == 8 && QDate::fromString(name, QStringLiteral("yyyyMMdd")).isValid();
}

} // namespace

TQLocalRecordFileMng* TQLocalRecordFileMng::getInstance()
{
    static std::atomic<TQLocalRecordFileMng*> instance{nullptr};
    if (TQLocalRecordFileMng* mng = instance.load())
        return mng;
    auto* mng = new TQLocalRecordFileMng(TQTreeModel::getInstance(), Model_ServiceLocator::getLocalRecordFiles(),
                                         TQDiskSpace::system());
    // The first caller may be on another thread; slots queued to the manager should run on the
    // application's thread whoever made it.
    if (QCoreApplication* app = QCoreApplication::instance())
        mng->moveToThread(app->thread());
    TQLocalRecordFileMng* expected = nullptr;
    // Two threads may both get here. The exchange lets one store its object; the other finds the
    // stored one in expected, drops its own and returns that.
    if (!instance.compare_exchange_strong(expected, mng)) {
        delete mng;
        return expected;
    }
    return mng;
}

TQLocalRecordFileMng::TQLocalRecordFileMng(TQTreeModel* tree, TQLocalRecordFileInfosMng* index,
                                           const TQDiskSpace* space, QObject* parent)
    : QObject(parent)
    , m_tree(tree)
    , m_index(index)
    , m_space(space)
{
}

bool TQLocalRecordFileMng::isEveryDirFull() const { return m_tree->isEveryDirFull(); }

bool TQLocalRecordFileMng::caculateDirSize(const QString& path, quint64& freeMB) const
{
    quint64 total = 0;
    return TQLocalDiskInfo::getDiskSizeInfo(path, total, freeMB, m_space);
}

TQLocalRecordFileInfoPtr TQLocalRecordFileMng::oldestClosedEntry() const
{
    if (!m_index)
        return {};
    const QSet<QString> open = filesInUse ? filesInUse() : QSet<QString>();
    TQLocalRecordFileInfoPtr oldest;
    // The comparison is strict, so of entries with the same time the first in the list wins.
    for (const TQLocalRecordFileInfoPtr& entry : m_index->fileList())
        if (!open.contains(entry->filePath) && (!oldest || entry->SaveTime < oldest->SaveTime))
            oldest = entry;
    return oldest;
}

bool TQLocalRecordFileMng::isNeedDelOldFile() const
{
    if (!settings()->localRecordSaveIsCover.value())
        return false;
    // Files being written are never deleted: an index of nothing else
    // offers nothing to make room with.
    const TQLocalRecordFileInfoPtr oldest = oldestClosedEntry();
    if (!oldest)
        return false;
    if (settings()->localRecordAutoCover.value())
        return true;
    const QDate today = TQSeam<TQClock>::one().now().date();
    // The age counts in whole days: with 30 days, a file of 1 March may go from 31 March on,
    // whatever the hour it was saved.
    return oldest->SaveTime.date().addDays(settings()->localRecordDurationDays.value()) <= today;
}

void TQLocalRecordFileMng::scanDisk(bool paused)
{
    if (!paused) {
        FileRecordMonitor();
        return;
    }
    // A paused worker writes nothing, so the disk is looked at again only when deleting could make
    // room; the signal then lifts the pause.
    if (isEveryDirFull() && isNeedDelOldFile()) {
        FileRecordMonitor();
        emit DirFullSignal(true);
    }
}

void TQLocalRecordFileMng::firstScanDisk()
{
    if (isEveryDirFull()) {
        if (!isNeedDelOldFile())
            return;
        FileRecordMonitor();
    }
    emit DirFullSignal(true);
}

void TQLocalRecordFileMng::FileRecordMonitor()
{
    const int idx = m_tree->getCurVideoSavePathIndex();
    // With no current path there is nothing to measure; a path is looked for only if a deletion
    // may free one.
    if (idx == -1) {
        if (isEveryDirFull() && isNeedDelOldFile())
            chooseNextPath(idx);
        return;
    }
    const QVector<_LocalSavePathInfo_S> paths = m_tree->savePaths();
    if (idx >= paths.size() || paths.at(idx).flag == _LocalSavePathInfo_S::NotUsed)
        return;
    quint64 freeMB = 0;
    // A volume that cannot be measured (a disk slow to answer, a network
    // mount away for a moment) is not taken for full: giving it up would
    // delete recordings to make room that may well be there.
    if (!caculateDirSize(paths.at(idx).path, freeMB))
        return;
    // Room must exceed the limit: a volume exactly at it counts as full.
    if (freeMB > TQStorageLimits::workerFullAtMB.load()) {
        m_tree->setSavePathFlag(idx, _LocalSavePathInfo_S::Usable);
        return;
    }
    m_tree->setSavePathFlag(idx, _LocalSavePathInfo_S::Full);
    // Asked after the flag above is set, since this path may have been the last one with room.
    if (isEveryDirFull() && !isNeedDelOldFile()) {
        emit DirFullSignal(false);
        return;
    }
    chooseNextPath(idx);
}

void TQLocalRecordFileMng::chooseNextPath(int current)
{
    const int next = getNextSaveIndex1();
    if (next == -1)
        qCDebug(lcLocalRecord) << "nextIndex is not valid" << next;
    // If the deletion made the current path usable again and it comes first, recording goes on
    // without a switch. Finding none stores -1, which the next FileRecordMonitor() takes as having
    // no current path.
    if (next != current) {
        qCDebug(lcLocalRecord) << "nextIndex" << next;
        m_tree->setCurVideoSavePathIndex(next);
        emit switchLocalRecordFilepath();
    }
}

int TQLocalRecordFileMng::getNextSaveIndex1()
{
    if (isEveryDirFull()) {
        delOldVideoFile();
        m_tree->delEmptyDir();
    }
    // Read after the deletion, which may have changed the flags through the tree model.
    const QVector<_LocalSavePathInfo_S> paths = m_tree->savePaths();
    for (int i = 0; i < paths.size(); ++i)
        if (paths.at(i).flag == _LocalSavePathInfo_S::Usable)
            return i;
    return -1;
}

bool TQLocalRecordFileMng::isInsideSavePath(const QString& file, const QStringList& savePaths)
{
    const QFileInfo info(file);
    // Empty for a file that does not exist, so such a file is never inside.
    const QString canonical = info.canonicalFilePath();
    if (canonical.isEmpty())
        return false;
    // For /rec/20240501/a.mp4 the day folder is 20240501 and the root to compare is /rec; a file
    // one level deeper fails the name test.
    const QFileInfo day(QFileInfo(canonical).absolutePath());
    if (!isDayFolderName(day.fileName()))
        return false;
    const QString root = QFileInfo(day.absolutePath()).canonicalFilePath();
    for (const QString& path : savePaths) {
        // A save path that is not there resolves to an empty string and must match nothing.
        const QString saveRoot = QFileInfo(path).canonicalFilePath();
        if (!saveRoot.isEmpty() && saveRoot == root)
            return true;
    }
    return false;
}

int TQLocalRecordFileMng::delOldVideoFile()
{
    const TQLocalRecordFileInfoPtr oldest = oldestClosedEntry();
    if (!oldest)
        return 0;
    // The oldest entry only names the day; every closed file of that day goes with it.
    const QDate day = oldest->SaveTime.date();
    const QSet<QString> open = filesInUse ? filesInUse() : QSet<QString>();
    QStringList roots;
    for (const _LocalSavePathInfo_S& p : m_tree->savePaths())
        roots.append(p.path);

    int deleted = 0;
    for (const TQLocalRecordFileInfoPtr& entry : m_index->fileList()) {
        if (entry->SaveTime.date() != day || open.contains(entry->filePath))
            continue;
        const QString path = entry->filePath; // as stored: '\' is a name character here
        const bool exists = QFileInfo::exists(path);
        if (exists && isInsideSavePath(path, roots)) {
            if (!QFile::remove(path)) {
                qCWarning(lcLocalRecord).noquote() << "delete file failure" << ('"' + path + '"');
                // The entry stays in the index, so that a later round tries the file again.
                continue;
            }
            ++deleted;
            m_tree->modifyVideoSavePathFlag(path);
        } else if (exists) {
            // A file the index holds but that lies outside every save path
            // (the operator moved or dropped the path) is not ours to
            // delete; it leaves the index, or this day would be tried for
            // ever.
            qCDebug(lcLocalRecord).noquote() << "not under a save path, kept:" << ('"' + path + '"');
        } else {
            qCDebug(lcLocalRecord).noquote() << entry->ChannelId << ('"' + path + '"');
        }
        m_tree->delRecordFile(entry);
        m_index->delRecordFile(entry);
    }
    return deleted;
}

void TQLocalRecordFileMng::dirFullNoRecordChanege(bool start)
{
    if (start && isNeedDelOldFile())
        emit doWorkReq();
}
