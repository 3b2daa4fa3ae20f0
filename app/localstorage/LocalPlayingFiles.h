// The file lists of the local playback windows: one record per channel
// played, built for one date from the index, and the pairing of windows
// with records. A record holds one channel's files of the playing date; each
// window with files is paired with the record of its own channel, and
// windows showing one channel share its record. GUI thread only.
#pragma once

#include "TQLocalRecordFileInfo.h"

#include <QTQSdkRecords.h>

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTime>

#include <functional>
#include <vector>

class TQGroupChannel;

// One file to play.
struct _Local_recfile_info_t
{
    QString path;
    QDateTime start;
    QDateTime end;
};

// The file list of the channel that plays in one window slot.
struct _Local_WndInfo
{
    int channelId = 0;
    QList<_Local_recfile_info_t>* files = nullptr; // owned by the lists; null when empty
};

class LocalPlayingFiles
{
public:
    // As many records as playback windows.
    static constexpr int kRecords = 32;

    // What the lists are made from: the channels checked for playback, in
    // checking order, and a copy of a channel's indexed files.
    struct Source
    {
        std::function<QList<TQGroupChannel*>()> checked;
        std::function<QList<TQLocalRecordFileInfoPtr>(int channelId)> files;
    };

    explicit LocalPlayingFiles(Source source);
    ~LocalPlayingFiles();
    LocalPlayingFiles(const LocalPlayingFiles&) = delete;
    LocalPlayingFiles& operator=(const LocalPlayingFiles&) = delete;

    // A record holds one channel's files of the playing date; each window
    // with files is paired with the record of its own channel, and windows
    // showing one channel share its record.
    //
    // Frees every list, then lists the files of each checked channel; the
    // channel at position p of the checked list gets record p.
    void CreatePlayingFileInfo(const QDate& date);
    // Frees every list and forgets every pairing; the date stays.
    void initPlayingFileInfo();
    // Lists the channel's files of the date (a new date frees every list
    // first) and pairs the window with them, replacing its old pairing. A
    // channel already listed is shared, not listed again. Nothing for a
    // channel that is not checked or a window outside 0-31; a channel
    // without files leaves the window unpaired.
    void addPlayingFileInfo(TQGroupChannel* channel, const QDate& date, int windowIndex);
    // The window's list; null without one.
    QList<_Local_recfile_info_t>* getPlayingFileInfoForIndex(int windowIndex) const;
    // The record listing the channel's files; null when none does.
    _Local_WndInfo* initPlayFrameLocalWndInfo(const TQGroupChannel* channel) const;
    static QString SearchChannelPlayFile(const _Local_WndInfo* record, int position);
    // The record's list as the play library takes it; empty without files.
    static std::vector<__VIDEO_FILEINFO_S__> createVideoFileInfoFromLocalWndInfo(const _Local_WndInfo* record);
    QString changeFileName2AbsPath(const QString& name) const;
    // A window that is paired moves to the record of the channel (after two
    // windows swapped their channels); nothing for a channel without one.
    void updateVideoFremAndChannelIndexpair(const TQGroupChannel* channel, int windowIndex);
    // Pairs the window with a record (both 0-31), replacing its old pair.
    void updateVideoFremAndChannelIndexpair(int windowIndex, int slot);
    // The earliest start and latest end time of day over every list;
    // 23:59:59 to 00:00:00 without files.
    void caculateStartTImeEndTimeForAllChannel();
    QTime playingStart() const { return m_playingStart; }
    QTime playingEnd() const { return m_playingEnd; }
    QDate playingDate() const { return m_playingDate; }
    // Record files that exist but could not be read while dates or lists
    // were made (damaged: left out of them), since the last call.
    QStringList takeUnreadableFiles();

    // ---- The pairing of windows with records
    void addVideoFremAndChannelIndexpair(int windowIndex, int slot);
    void removeVideoFremAndChannelIndexpair(int windowIndex, int slot);
    // The window's slot, -1 without one; shared tells whether another
    // window plays the same slot.
    int searcheChannelIndex(int windowIndex, bool* shared = nullptr) const;
    bool removeLocalWndInfo(int windowIndex);
    _Local_WndInfo* wndInfo(int slot) const;
    // How many of the files the local playback windows play now: every
    // equal pair of a given file and a file of a record's list (windows
    // sharing a channel's record count once).
    int isTheFilesIsPlaying(const QStringList& files) const;
    // The start date of every existing file of the channel, one per file in
    // index order; a file whose times are not known yet is opened to read
    // them. The date given plays no part.
    QList<QDate> searchLocalVodeosDates(const QDate& date, TQGroupChannel* channel);
    // Inserts the file in start order; false, unchanged, when it lies inside
    // a listed file.
    static bool mergeFileTimeAndSort(QList<_Local_recfile_info_t>* list, const _Local_recfile_info_t& info);

private:
    // The channel's place in the checked list, -1 when it is not checked.
    static int checkedPosition(const QList<TQGroupChannel*>& checked, qint64 channelId);
    int recordOfChannel(qint64 channelId) const;
    bool recordInUse(int slot, int exceptWindow) const;
    void releaseWindow(int windowIndex);

    Source m_source;
    QList<_Local_WndInfo*> m_wndInfos; // kRecords, owned
    QMap<int, int> m_wndChannelPairs;  // window -> slot
    QDate m_playingDate;
    QStringList m_unreadable;
    QTime m_playingStart;
    QTime m_playingEnd;
};
