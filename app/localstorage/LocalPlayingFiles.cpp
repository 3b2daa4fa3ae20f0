/*
 * Keeps which recorded files of one day each playback window shows. A fixed set of records holds a
 * channel and its list of files sorted by start time, and a separate table pairs windows with
 * records, so several windows can share one list. addPlayingFileInfo does the main work: it
 * empties everything when the day changes, reuses a record that already lists the channel, or
 * fills a free one from the source, asking LocalPlaybackAdapter for time ranges not yet known. The
 * other methods read those lists or change the pairs. The day's overall start and end are computed
 * on request, so that call belongs after the lists are filled.
 */
#include "LocalPlayingFiles.h"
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
    return window >= 0 && window < LocalPlayingFiles::kRecords;
}

// The index keeps wall-clock times and the play library's times are taken
// as UTC; list entries hold the wall-clock time marked UTC, so entries of
// either origin compare by their clock times in any time zone.
QDateTime wallClock(const QDateTime& time)
{
    return QDateTime(time.date(), time.time(), Qt::UTC);
}

} // namespace

LocalPlayingFiles::LocalPlayingFiles(Source source)
    : m_source(std::move(source))
{
    // The records live as long as this object; what comes and goes is their files list. A slot
    // number or record pointer therefore stays valid while its list is replaced, and a non-null
    // list marks a record as filled.
    for (int i = 0; i < kRecords; ++i)
        m_wndInfos.append(new _Local_WndInfo);
}

LocalPlayingFiles::~LocalPlayingFiles()
{
    for (_Local_WndInfo* info : std::as_const(m_wndInfos)) {
        delete info->files;
        delete info;
    }
}

// Null entries are skipped but keep their place: with A, null, B checked, B is at position 2.
int LocalPlayingFiles::checkedPosition(const QList<TQGroupChannel*>& checked, qint64 channelId)
{
    for (int i = 0; i < checked.size(); ++i)
        if (checked.at(i) && checked.at(i)->ID == channelId)
            return i;
    return -1;
}

int LocalPlayingFiles::recordOfChannel(qint64 channelId) const
{
    for (int slot = 0; slot < m_wndInfos.size(); ++slot) {
        const _Local_WndInfo* record = m_wndInfos.at(slot);
        // The list is tested as well because channelId keeps its old value after the list is
        // freed.
        if (record->files && record->channelId == int(channelId))
            return slot;
    }
    return -1;
}

// A record without a list can still be paired with a window, so the pairs are checked too. The
// pair of exceptWindow does not count, since that window is about to get a new one.
bool LocalPlayingFiles::recordInUse(int slot, int exceptWindow) const
{
    if (m_wndInfos.at(slot)->files)
        return true;
    for (auto it = m_wndChannelPairs.cbegin(); it != m_wndChannelPairs.cend(); ++it)
        if (it.key() != exceptWindow && it.value() == slot)
            return true;
    return false;
}

void LocalPlayingFiles::releaseWindow(int windowIndex)
{
    // The list goes first: removeLocalWndInfo finds the record, and whether another window shares
    // it, through the pair that the next step removes.
    removeLocalWndInfo(windowIndex);
    m_wndChannelPairs.remove(windowIndex);
}

// Frees the lists but keeps the records. List pointers obtained earlier from
// getPlayingFileInfoForIndex are invalid afterwards.
void LocalPlayingFiles::initPlayingFileInfo()
{
    for (_Local_WndInfo* record : std::as_const(m_wndInfos)) {
        delete record->files;
        record->files = nullptr;
    }
    m_wndChannelPairs.clear();
}

void LocalPlayingFiles::CreatePlayingFileInfo(const QDate& date)
{
    // Needed even for the day already shown, because addPlayingFileInfo clears on a change of date
    // and would otherwise reuse the old lists.
    initPlayingFileInfo();
    const QList<TQGroupChannel*> channels = m_source.checked();
    // The place in the checked list is the window number, so a null entry leaves its window empty
    // and does not shift the later ones.
    for (int p = 0; p < channels.size() && p < kRecords; ++p)
        if (channels.at(p))
            addPlayingFileInfo(channels.at(p), date, p);
}

void LocalPlayingFiles::addPlayingFileInfo(TQGroupChannel* channel, const QDate& date, int windowIndex)
{
    if (!channel || !validWindow(windowIndex))
        return;
    // Tested before the date, so a call for an unchecked channel leaves the current day and its
    // lists as they were.
    const int position = checkedPosition(m_source.checked(), channel->ID);
    if (position < 0)
        return;
    // All lists belong to one day: asking for another date in one window empties the other windows
    // too.
    if (date != m_playingDate) {
        initPlayingFileInfo();
        m_playingDate = date;
    }
    const int id = int(channel->ID);
    // A channel already listed is shared and not searched again, so files added since then do not
    // appear until its list has been released.
    const int listed = recordOfChannel(id);
    if (listed >= 0) {
        // Without this test, a window alone on its record would free the very list it is to keep.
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
    const QList<TQLocalRecordFileInfoPtr> files = m_source.files(id);
    if (files.isEmpty())
        return;
    // For example, a channel at position 0 whose record 0 is taken starts with -1, and the loop
    // then picks the lowest free record, say 1.
    int slot = recordInUse(position, windowIndex) ? -1 : position;
    for (int s = 0; slot < 0 && s < kRecords; ++s)
        if (!recordInUse(s, windowIndex))
            slot = s;
    if (slot < 0)
        return;
    _Local_WndInfo* record = m_wndInfos.at(slot);
    record->channelId = id;
    // Made before the files are filtered, so a window can end up with an empty list, which is not
    // the same as a null one.
    record->files = new QList<_Local_recfile_info_t>;
    m_wndChannelPairs.insert(windowIndex, slot);

    for (const TQLocalRecordFileInfoPtr& entry : files) {
        if (int(entry->ChannelId) != id)
            continue;
        TQLocalRecordFileInfo::Times times = entry->times();
        // Without a known range the save date stands in, which spares opening files of other days
        // just to read their times.
        const QDate started = times.valid ? times.start.date() : entry->SaveTime.date();
        if (started != date || !QFileInfo::exists(entry->filePath))
            continue;
        if (!times.valid) {
            // Still being recorded (or its close was never seen): the play
            // range comes from the file, and again at the next listing.
            uint64_t first = 0;
            uint64_t last = 0;
            if (!TQSeam<LocalPlaybackAdapter>::one().readTimeRange(entry->filePath, first, last)) {
                // One file that cannot be read does not end the listing; it is noted for
                // takeUnreadableFiles and the rest go on.
                m_unreadable.append(entry->filePath);
                continue;
            }
            times.start = FileSearch::changeQuint64ToTime(first);
            times.end = FileSearch::changeQuint64ToTime(last);
            entry->setTimes(times);
        }
        // Checked again because the range read from the file can disagree with the save date:
        // saved at 00:00:01 on the 2nd with a first frame at 23:59:59 on the 1st, it belongs to
        // the 1st and is left out.
        if (times.start.date() != date)
            continue;
        mergeFileTimeAndSort(record->files, {entry->filePath, wallClock(times.start), wallClock(times.end)});
    }
}

// Null for a bad window number, a window without a pair or a record without a list. The list stays
// owned by its record and is valid until that is released or the day changes.
QList<_Local_recfile_info_t>* LocalPlayingFiles::getPlayingFileInfoForIndex(int windowIndex) const
{
    if (!validWindow(windowIndex))
        return nullptr;
    const int slot = searcheChannelIndex(windowIndex);
    // addVideoFremAndChannelIndexpair stores slots unchecked, so the range is tested before the
    // lookup.
    if (slot < 0 || slot >= kRecords)
        return nullptr;
    return m_wndInfos.at(slot)->files;
}

_Local_WndInfo* LocalPlayingFiles::initPlayFrameLocalWndInfo(const TQGroupChannel* channel) const
{
    const int slot = channel ? recordOfChannel(channel->ID) : -1;
    return slot < 0 ? nullptr : m_wndInfos.at(slot);
}

QString LocalPlayingFiles::SearchChannelPlayFile(const _Local_WndInfo* record, int position)
{
    if (!record || !record->files || position < 0 || position >= record->files->size())
        return QString();
    return record->files->at(position).path;
}

// Since entries can be left out, a position in the result need not match the position in the
// record's list.
std::vector<__VIDEO_FILEINFO_S__> LocalPlayingFiles::createVideoFileInfoFromLocalWndInfo(const _Local_WndInfo* record)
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
        // The conversion takes the fields as UTC, which suits the wall-clock times stored in the
        // list. It lands half a second early: 08:00:00 becomes 07:59:59.5, which still rounds to
        // 08:00:00.
        entry.startTime = FileSearch::changeQDateTimeToQuint64(file.start);
        entry.endTime = FileSearch::changeQDateTimeToQuint64(file.end);
        entries.push_back(entry);
    }
    return entries;
}

// Uses the day last set by addPlayingFileInfo, so the name must belong to that day.
QString LocalPlayingFiles::changeFileName2AbsPath(const QString& name) const
{
    return QStringLiteral("%1/%2/%3")
        .arg(TQAppSettings::instance()->fileVideo.value(), m_playingDate.toString(QStringLiteral("yyyyMMdd")), name);
}

// Moves an existing pair to the channel's record. A window without a pair gets none, and a channel
// without a list leaves the pair as it was; no list is made or freed.
void LocalPlayingFiles::updateVideoFremAndChannelIndexpair(const TQGroupChannel* channel, int windowIndex)
{
    if (!channel || !m_wndChannelPairs.contains(windowIndex))
        return;
    const int slot = recordOfChannel(channel->ID);
    if (slot >= 0)
        m_wndChannelPairs.insert(windowIndex, slot);
}

void LocalPlayingFiles::updateVideoFremAndChannelIndexpair(int windowIndex, int slot)
{
    if (!validWindow(windowIndex) || slot < 0 || slot >= kRecords)
        return;
    m_wndChannelPairs.insert(windowIndex, slot);
}

void LocalPlayingFiles::caculateStartTImeEndTimeForAllChannel()
{
    // Start and end begin at opposite extremes so that the first file replaces both. Files of
    // 08:00 to 09:00 and 07:30 to 08:15 give 07:30 and 09:00; with no files the start stays later
    // than the end.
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

void LocalPlayingFiles::addVideoFremAndChannelIndexpair(int windowIndex, int slot)
{
    // An existing pair wins here, unlike in updateVideoFremAndChannelIndexpair, which overwrites
    // it.
    if (!m_wndChannelPairs.contains(windowIndex))
        m_wndChannelPairs.insert(windowIndex, slot);
}

// An argument of -1 skips its half. By slot, the first pair found is removed and other windows on
// that record keep theirs; the loop must stop there because erase invalidates the iterator.
void LocalPlayingFiles::removeVideoFremAndChannelIndexpair(int windowIndex, int slot)
{
    if (windowIndex != -1)
        m_wndChannelPairs.remove(windowIndex);
    if (slot != -1) {
        for (auto it = m_wndChannelPairs.begin(); it != m_wndChannelPairs.end(); ++it) {
            if (it.value() == slot) {
                m_wndChannelPairs.erase(it);
                break;
            }
        }
    }
}

// Gives -1 for a window without a pair. With windows 0 and 3 both on record 2, either one yields 2
// and sets shared to true.
int LocalPlayingFiles::searcheChannelIndex(int windowIndex, bool* shared) const
{
    const int slot = m_wndChannelPairs.value(windowIndex, -1);
    if (shared)
        *shared = slot != -1
            && std::count(m_wndChannelPairs.cbegin(), m_wndChannelPairs.cend(), slot) > 1;
    return slot;
}

// Frees the window's list unless another window still shows it, in which case the result is false.
// The pair stays either way; releaseWindow removes it.
bool LocalPlayingFiles::removeLocalWndInfo(int windowIndex)
{
    bool shared = false;
    const int slot = searcheChannelIndex(windowIndex, &shared);
    if (slot < 0 || shared || slot >= m_wndInfos.size())
        return false;
    _Local_WndInfo* info = m_wndInfos.at(slot);
    delete info->files;
    info->files = nullptr;
    return true;
}

_Local_WndInfo* LocalPlayingFiles::wndInfo(int slot) const
{
    // A slot outside the list gives null here, where at() would require a valid one.
    return m_wndInfos.value(slot, nullptr);
}

// Counts the listed files named in the argument, not just those on screen at the moment. Paths
// must match as text, and a path given twice counts twice.
int LocalPlayingFiles::isTheFilesIsPlaying(const QStringList& files) const
{
    // Windows that show one channel share its record: its files count once.
    int playing = 0;
    for (const _Local_WndInfo* info : m_wndInfos) {
        if (!info->files)
            continue;
        for (const _Local_recfile_info_t& file : std::as_const(*info->files))
            playing += int(files.count(file.path));
    }
    return playing;
}

// Returns one date per file in the source's order, so a day with three files appears three times.
QList<QDate> LocalPlayingFiles::searchLocalVodeosDates(const QDate&, TQGroupChannel* channel)
{
    QList<QDate> dates;
    if (!channel)
        return dates;
    for (const TQLocalRecordFileInfoPtr& entry : m_source.files(int(channel->ID))) {
        if (entry->ChannelId != channel->ID || !QFileInfo::exists(entry->filePath))
            continue;
        TQLocalRecordFileInfo::Times times = entry->times();
        if (times.valid) {
            dates.append(times.start.date());
            continue;
        }
        // A file still being recorded, or one whose close was not seen: its
        // play range is read from the file itself.
        uint64_t first = 0;
        uint64_t last = 0;
        if (!TQSeam<LocalPlaybackAdapter>::one().readTimeRange(entry->filePath, first, last)) {
            m_unreadable.append(entry->filePath);
            continue;
        }
        times.start = FileSearch::changeQuint64ToTime(first);
        times.end = FileSearch::changeQuint64ToTime(last);
        entry->setTimes(times);
        dates.append(times.start.date());
    }
    return dates;
}

// Hands the list over and empties it, so a failure is reported once. Duplicates arise because both
// the day listing and the date search can fail on the same file.
QStringList LocalPlayingFiles::takeUnreadableFiles()
{
    QStringList files = m_unreadable;
    files.removeDuplicates();
    m_unreadable.clear();
    return files;
}

// Keeps the list sorted by start and rejects a file lying strictly inside a listed one. With 08:00
// to 09:00 and 10:00 to 11:00 listed, 10:10 to 10:20 is refused, while 09:30 to 09:40 goes in at
// position 1. Equal bounds do not count as inside, and a file with an equal start goes after the
// one already there.
bool LocalPlayingFiles::mergeFileTimeAndSort(QList<_Local_recfile_info_t>* list, const _Local_recfile_info_t& info)
{
    if (!list)
        return false;
    int at = int(list->size());
    for (int i = 0; i < list->size(); ++i) {
        const _Local_recfile_info_t& e = list->at(i);
        if (e.start < info.start && info.end < e.end)
            return false;
        if (info.start < e.start) {
            at = i;
            break;
        }
    }
    list->insert(at, info);
    return true;
}
