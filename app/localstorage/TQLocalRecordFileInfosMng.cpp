/*
 * Keeps the in-memory list of recorded files in step with its table. The constructor loads the
 * rows and prunes those whose file is gone; later calls add, complete and delete single entries.
 * Adding and deleting go to the database first and touch the list only on success, while
 * updateVideoTimes changes the entry in memory first and stores it afterwards. m_mutex guards the
 * list alone; an entry's times have their own lock.
 */
#include "TQLocalRecordFileInfosMng.h"
#include "FileSearch.h"
#include "TQLocalRecordFileInfoTable.h"

#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <TQLogging.h>
#include <QDebug>
#include <QFileInfo>
#include <QMutexLocker>

TQLocalRecordFileInfosMng::TQLocalRecordFileInfosMng(QObject* parent)
    : QObject(parent)
{
    TQLocalRecordFileInfoTable table;
    const QList<TQLocalRecordFileInfoPtr> rows = table.getAllRecordFiles();
    QList<TQLocalRecordFileInfoPtr> kept;
    kept.reserve(rows.size());
    for (const TQLocalRecordFileInfoPtr& entry : rows) {
        // A row whose delete fails is still left out of the list, and is tried again at the next
        // load.
        if (QFileInfo::exists(entry->filePath))
            kept.append(entry);
        else
            table.delRecordFile(entry.get());
    }
    QMutexLocker lock(&m_mutex);
    m_files = kept;
}

QList<TQLocalRecordFileInfoPtr> TQLocalRecordFileInfosMng::fileList() const
{
    QMutexLocker lock(&m_mutex);
    return m_files;
}

TQLocalRecordFileInfoPtr TQLocalRecordFileInfosMng::addRecordFile(TQGroupChannel* channel, const QString& path)
{
    if (!channel)
        return {};
    auto entry = TQLocalRecordFileInfoPtr::create();
    entry->ChannelId = channel->ID;
    if (const TQGroupDevice* device = channel->getGroupDev())
        entry->GroupDevId = device->ID;
    entry->filePath = path;
    entry->SaveTime = QDateTime::currentDateTime();
    addRecordFile(entry);
    return entry;
}

bool TQLocalRecordFileInfosMng::addRecordFile(const TQLocalRecordFileInfoPtr& entry)
{
    if (!entry)
        return false;
    TQLocalRecordFileInfoTable table;
    // The row comes first because the insert gives the entry the ID that later updates and deletes
    // need.
    if (!table.addRecordFile(entry.get()))
        return false;
    QMutexLocker lock(&m_mutex);
    m_files.append(entry);
    return true;
}

bool TQLocalRecordFileInfosMng::delRecordFile(const TQLocalRecordFileInfoPtr& entry)
{
    if (!entry)
        return false;
    TQLocalRecordFileInfoTable table;
    if (!table.delRecordFile(entry.get()))
        return false;
    QMutexLocker lock(&m_mutex);
    // Shared pointers compare by address, so only the very entry that was listed is found. For
    // another one the result is -1 and the list stays as it is, though the row is gone.
    const int at = int(m_files.indexOf(entry));
    qCDebug(lcLocalStorage).noquote() << "index" << at << entry->filePath;
    if (at >= 0)
        m_files.removeAt(at);
    return true;
}

void TQLocalRecordFileInfosMng::updateVideoTimes(TQGroupChannel* channel, quint64 first, quint64 last)
{
    if (!channel)
        return;
    TQLocalRecordFileInfo::Times t;
    t.start = FileSearch::changeQuint64ToTime(first);
    t.end = FileSearch::changeQuint64ToTime(last);
    t.valid = true;
    qCDebug(lcLocalStorage) << "start time or end time " << first << last;
    TQLocalRecordFileInfoPtr done;
    {
        QMutexLocker lock(&m_mutex);
        // Searches from the end because new entries are appended: with open entries of the channel
        // at positions 4 and 7, position 7 gets the times.
        for (int i = int(m_files.size()) - 1; i >= 0; --i) {
            const TQLocalRecordFileInfoPtr& entry = m_files.at(i);
            if (entry->ChannelId == channel->ID && !entry->times().valid) {
                entry->setTimes(t);
                done = entry;
                break;
            }
        }
    }
    // The list lock is released by now, so readers do not wait for the database; done keeps the
    // entry alive even if it is dropped from the list meanwhile.
    if (done) {
        TQLocalRecordFileInfoTable table;
        table.updateRecordFile(done.get());
    }
}

TQLocalRecordFileInfoPtr TQLocalRecordFileInfosMng::getOldestRecordFile() const
{
    QMutexLocker lock(&m_mutex);
    TQLocalRecordFileInfoPtr oldest;
    // Compares SaveTime instead of taking the front, so the result does not depend on list order,
    // for example after the clock was set back between two files.
    for (const TQLocalRecordFileInfoPtr& entry : m_files)
        if (!oldest || entry->SaveTime < oldest->SaveTime)
            oldest = entry;
    return oldest;
}
