// The file lists of the local playback windows: one record per channel
// played, built for one date from the index, and the pairing of windows
// with records.
#include "TQTreeModel.h"
#include "FileSearch.h"
#include "LocalPlaybackAdapter.h"

#include <TQAppSettings.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace {

bool validWindow(int window)
{
    return window >= 0 && window < TQTreeModel::kChannelSlots;
}

// The index keeps wall-clock times and the play library's times are taken
// as UTC; list entries hold the wall-clock time marked UTC, so entries of
// either origin compare by their clock times in any time zone.
QDateTime wallClock(const QDateTime& time)
{
    return QDateTime(time.date(), time.time(), Qt::UTC);
}

} // namespace

int TQTreeModel::recordOfChannel(qint64 channelId) const
{
    for (int slot = 0; slot < m_wndInfos.size(); ++slot) {
        const _Local_WndInfo* record = m_wndInfos.at(slot);
        if (record->files && record->channelId == int(channelId))
            return slot;
    }
    return -1;
}

bool TQTreeModel::recordInUse(int slot, int exceptWindow) const
{
    if (m_wndInfos.at(slot)->files)
        return true;
    for (auto it = m_wndChannelPairs.cbegin(); it != m_wndChannelPairs.cend(); ++it)
        if (it.key() != exceptWindow && it.value() == slot)
            return true;
    return false;
}

void TQTreeModel::releaseWindow(int windowIndex)
{
    removeLocalWndInfo(windowIndex);
    m_wndChannelPairs.remove(windowIndex);
}

void TQTreeModel::initPlayingFileInfo()
{
    for (_Local_WndInfo* record : std::as_const(m_wndInfos)) {
        delete record->files;
        record->files = nullptr;
    }
    m_wndChannelPairs.clear();
}

void TQTreeModel::CreatePlayingFileInfo(const QDate& date)
{
    initPlayingFileInfo();
    const QList<TQGroupChannel*> channels = m_searchChannels;
    for (int p = 0; p < channels.size() && p < kChannelSlots; ++p)
        if (channels.at(p))
            addPlayingFileInfo(channels.at(p), date, p);
}

void TQTreeModel::addPlayingFileInfo(TQGroupChannel* channel, const QDate& date, int windowIndex)
{
    if (!channel || !validWindow(windowIndex))
        return;
    const int position = checkedPosition(channel->ID);
    if (position < 0)
        return;
    if (date != m_playingDate) {
        initPlayingFileInfo();
        m_playingDate = date;
    }
    const int id = int(channel->ID);
    const int listed = recordOfChannel(id);
    if (listed >= 0) {
        if (searcheChannelIndex(windowIndex) != listed) {
            releaseWindow(windowIndex);
            m_wndChannelPairs.insert(windowIndex, listed);
        }
        return;
    }
    // The window leaves whatever it showed; the channel takes the record of
    // its place in the checked list when that is free, else the first free
    // one. There are as many records as windows, so one is always free once
    // the window let go of its own.
    releaseWindow(windowIndex);
    const QList<TQLocalRecordFileInfoPtr> files = channelFiles(id);
    if (files.isEmpty())
        return;
    int slot = recordInUse(position, windowIndex) ? -1 : position;
    for (int s = 0; slot < 0 && s < kChannelSlots; ++s)
        if (!recordInUse(s, windowIndex))
            slot = s;
    if (slot < 0)
        return;
    _Local_WndInfo* record = m_wndInfos.at(slot);
    record->channelId = id;
    record->files = new QList<_Local_recfile_info_t>;
    m_wndChannelPairs.insert(windowIndex, slot);

    for (const TQLocalRecordFileInfoPtr& entry : files) {
        if (int(entry->ChannelId) != id)
            continue;
        TQLocalRecordFileInfo::Times times = entry->times();
        const QDate started = times.valid ? times.start.date() : entry->SaveTime.date();
        if (started != date || !QFileInfo::exists(entry->filePath))
            continue;
        if (!times.valid) {
            // Still being recorded (or its close was never seen): the play
            // range comes from the file, and again at the next listing.
            uint64_t first = 0;
            uint64_t last = 0;
            if (!TQSeam<LocalPlaybackAdapter>::one().readTimeRange(entry->filePath, first, last)) {
                m_unreadable.append(entry->filePath);
                continue;
            }
            times.start = FileSearch::changeQuint64ToTime(first);
            times.end = FileSearch::changeQuint64ToTime(last);
            entry->setTimes(times);
        }
        if (times.start.date() != date)
            continue;
        mergeFileTimeAndSort(record->files, {entry->filePath, wallClock(times.start), wallClock(times.end)});
    }
}

QList<_Local_recfile_info_t>* TQTreeModel::getPlayingFileInfoForIndex(int windowIndex) const
{
    if (!validWindow(windowIndex))
        return nullptr;
    const int slot = searcheChannelIndex(windowIndex);
    if (slot < 0 || slot >= kChannelSlots)
        return nullptr;
    return m_wndInfos.at(slot)->files;
}

_Local_WndInfo* TQTreeModel::initPlayFrameLocalWndInfo(const TQGroupChannel* channel) const
{
    const int slot = channel ? recordOfChannel(channel->ID) : -1;
    return slot < 0 ? nullptr : m_wndInfos.at(slot);
}

QString TQTreeModel::SearchChannelPlayFile(const _Local_WndInfo* record, int position)
{
    if (!record || !record->files || position < 0 || position >= record->files->size())
        return QString();
    return record->files->at(position).path;
}

std::vector<__VIDEO_FILEINFO_S__> TQTreeModel::createVideoFileInfoFromLocalWndInfo(const _Local_WndInfo* record)
{
    std::vector<__VIDEO_FILEINFO_S__> entries;
    if (!record || !record->files)
        return entries;
    entries.reserve(size_t(record->files->size()));
    for (const _Local_recfile_info_t& file : std::as_const(*record->files)) {
        __VIDEO_FILEINFO_S__ entry;
        std::memset(&entry, 0, sizeof entry);
        // A path too long for the entry is left out rather than cut: a cut
        // path names another file.
        if (!FileSearch::QMemcpy(entry.path, file.path, sizeof entry.path))
            continue;
        entry.startTime = FileSearch::changeQDateTimeToQuint64(file.start);
        entry.endTime = FileSearch::changeQDateTimeToQuint64(file.end);
        entries.push_back(entry);
    }
    return entries;
}

QString TQTreeModel::changeFileName2AbsPath(const QString& name) const
{
    return QStringLiteral("%1/%2/%3")
        .arg(TQAppSettings::instance()->fileVideo.value(), m_playingDate.toString(QStringLiteral("yyyyMMdd")), name);
}

void TQTreeModel::updateVideoFremAndChannelIndexpair(const TQGroupChannel* channel, int windowIndex)
{
    if (!channel || !m_wndChannelPairs.contains(windowIndex))
        return;
    const int slot = recordOfChannel(channel->ID);
    if (slot >= 0)
        m_wndChannelPairs.insert(windowIndex, slot);
}

void TQTreeModel::updateVideoFremAndChannelIndexpair(int windowIndex, int slot)
{
    if (!validWindow(windowIndex) || slot < 0 || slot >= kChannelSlots)
        return;
    m_wndChannelPairs.insert(windowIndex, slot);
}

void TQTreeModel::caculateStartTImeEndTimeForAllChannel()
{
    m_playingStart = QTime(23, 59, 59);
    m_playingEnd = QTime(0, 0, 0);
    for (const _Local_WndInfo* record : std::as_const(m_wndInfos)) {
        if (!record->files)
            continue;
        for (const _Local_recfile_info_t& file : std::as_const(*record->files)) {
            m_playingStart = std::min(m_playingStart, file.start.time());
            m_playingEnd = std::max(m_playingEnd, file.end.time());
        }
    }
}
