/*
 * Maps each channel id to its file entries and keeps a key only while its list holds a file. add()
 * makes the key with the first file and remove() erases it with the last, so contains() only has
 * to look for the key. The lock covers each lookup together with its change.
 */
#include "ChannelFiles.h"

#include <QMutexLocker>

void ChannelFiles::clear()
{
    QMutexLocker lock(&m_mutex);
    m_files.clear();
}

bool ChannelFiles::add(int channelId, const TQLocalRecordFileInfoPtr& entry)
{
    if (!entry || int(entry->ChannelId) != channelId)
        return false;
    QMutexLocker lock(&m_mutex);
    auto it = m_files.find(channelId);
    if (it != m_files.end()) {
        it->append(entry);
        return false;
    }
    m_files.insert(channelId, {entry});
    return true;
}

ChannelFiles::Removed ChannelFiles::remove(const TQLocalRecordFileInfoPtr& entry)
{
    if (!entry)
        return Removed::None;
    QMutexLocker lock(&m_mutex);
    auto it = m_files.find(int(entry->ChannelId));
    if (it == m_files.end() || !it->removeOne(entry))
        return Removed::None;
    if (!it->isEmpty())
        return Removed::One;
    m_files.erase(it);
    return Removed::Last;
}

bool ChannelFiles::contains(int channelId) const
{
    QMutexLocker lock(&m_mutex);
    return m_files.contains(channelId);
}

QList<TQLocalRecordFileInfoPtr> ChannelFiles::files(int channelId) const
{
    QMutexLocker lock(&m_mutex);
    // An unknown channel gives an empty list and adds no key.
    return m_files.value(channelId);
}
