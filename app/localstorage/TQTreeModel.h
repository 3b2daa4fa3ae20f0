// The one item model of local playback. It holds:
// - the record save paths that scheduled recording writes into (a
//   RecordSavePaths of its own, which it answers for);
// - the local channel tree: copies of the groups, group devices and
//   channels that have indexed record files, and per channel id the list of
//   its files;
// - the channels checked for local playback, the file lists of the 32
//   playback windows (one record per channel played) and the pairing of
//   windows with those records.
//
// The tree and the checked channels belong to the GUI thread. The save paths
// and the per-channel file lists are also used by the recording worker's
// thread: they are guarded, and readers get copies.
#pragma once

#include "RecordSavePaths.h"
#include "TQDiskSpace.h"
#include "TQLocalRecordFileInfo.h"

#include <TQGroupsModel.h>

#include <QTQSdkRecords.h>

#include <QAbstractItemModel>
#include <QDate>
#include <QDateTime>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QTime>
#include <QVector>

#include <vector>

class QTableWidget;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;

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
    QList<_Local_recfile_info_t>* files = nullptr; // owned by the model; null when empty
};

class TQTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int kChannelSlots = 32;
    // The check box of a channel row: its check state as an int, or
    // kNoCheckBox for a group or device row.
    static constexpr int CheckRole = Qt::UserRole + 1;
    static const QString kNoCheckBox;

    // The process's model, made on first use on the GUI thread.
    static TQTreeModel* getInstance();

    // Sets up the save paths, measuring them through space.
    explicit TQTreeModel(const TQDiskSpace* space = TQDiskSpace::system(), QObject* parent = nullptr);
    ~TQTreeModel() override;

    // ---- Item model --------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    using QObject::parent;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // CheckRole on a channel: 2 lists it for playback (at most 32, each
    // once), 0 unlists it. Refused (toast) without the local playback right.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The node of an index (the caller checks its kind first); null for an
    // invalid index.
    TQGroupChannel* ObjectPointFromIndex(const QModelIndex& index) const;
    // The row of a tree channel; invalid for anything else.
    QModelIndex indexFromObjectPoint(TQGroupChannel* channel) const;
    // 0 invalid, 1 group, 2 group device, 3 channel.
    int objectTypeFromindex(const QModelIndex& index) const;
    QList<TQGroup*> localGroups() const { return m_localGroups; }

    // ---- Save paths (any thread): the RecordSavePaths calls of the same names.
    void initSavePath() { m_recordPaths.initSavePath(); }
    void initSaveVideoPath() { m_recordPaths.initSaveVideoPath(); }
    QVector<_LocalSavePathInfo_S> savePaths() const { return m_recordPaths.savePaths(); }
    int getCurVideoSavePathIndex() { return m_recordPaths.getCurVideoSavePathIndex(); }
    QString getCurSavedPath() { return m_recordPaths.getCurSavedPath(); }
    bool isEveryDirFull() const { return m_recordPaths.isEveryDirFull(); }
    void setSavePathFlag(int index, int flag) { m_recordPaths.setSavePathFlag(index, flag); }
    void setCurVideoSavePathIndex(int index) { m_recordPaths.setCurVideoSavePathIndex(index); }
    void appendSavePath(const _LocalSavePathInfo_S& path) { m_recordPaths.appendSavePath(path); }
    void modifyLocalVideoSavePathState(int index, Qt::CheckState state)
    {
        m_recordPaths.modifyLocalVideoSavePathState(index, state);
    }
    void modifyVideoSavePathFlag(const QString& filePath) { m_recordPaths.modifyVideoSavePathFlag(filePath); }
    void delEmptyDir() { m_recordPaths.delEmptyDir(); }
    void WriteSaveVideoPath() { m_recordPaths.WriteSaveVideoPath(); }
    void toSaveVideoPathTableWidget(QTableWidget* table) { m_recordPaths.toSaveVideoPathTableWidget(table); }

    // Page-open flag of the local playback page; while it is set, the
    // settings dialog and the record page leave the folders alone.
    bool localPlaybackOpen = false;

    // ---- Files and the local tree -------------------------------------------
    // Rebuilds the tree and the per-channel lists from the index.
    void update();
    void addchannelId2Path(int channelId, const TQLocalRecordFileInfoPtr& entry);
    bool isGroupChannelExit(int channelId) const;
    // A copy of the channel's files, in the order they were filed.
    QList<TQLocalRecordFileInfoPtr> channelFiles(int channelId) const;
    // Makes the tree nodes of one indexed file, under "AlreadyDeletedGroup"
    // and with numbered names when the group tree no longer has its device.
    void addLocalRecordFileTree(const TQLocalRecordFileInfoPtr& entry);
    void addRecordFileUpdateTree(const TQLocalRecordFileInfoPtr& entry);
    void delRecordFileUpdateTree(const TQLocalRecordFileInfoPtr& entry);
    TQGroupDevice* isGroupDeviceExist(const QString& name, qint64 id) const;
    TQGroupChannel* isGroupChannelExist(TQGroupDevice* device, const QString& name, qint64 id) const;
    TQGroup* CreateLocalGroup(TQGroup* group);
    void insertLocalGroups(TQGroup* group);

    // ---- Checked channels and windows (GUI thread) -----------------------------
    // Channels are matched by id: the group tree's channel and this tree's
    // copy stand for one another.
    bool isGroupChanelChecked(const TQGroupChannel* channel) const;
    QList<TQGroupChannel*> getCurCheckedChannels() const { return m_searchChannels; }
    // False when every channel slot is taken; true without change for a
    // listed channel.
    bool addChannelTosearchChannels(TQGroupChannel* channel);
    bool removeChannelTosearchChannels(int windowIndex, TQGroupChannel* channel);
    void clearAllChecked();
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

    // ---- File lists of the playback windows (GUI thread) --------------------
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

signals:
    void LocalRecordChannleCheckBoxChange();
    void modelCheckBoxChange();
    // The current save path changed or was lost (RecordSavePaths's own
    // signal, passed on).
    void curSavePathChangeReq();

public slots:
    // A newly recorded file (the recording worker's thread reaches this
    // queued).
    void addRecordFile(const TQLocalRecordFileInfoPtr& entry);
    // A deleted file; callable from any thread, runs on the model's.
    void delRecordFile(const TQLocalRecordFileInfoPtr& entry);
    void modifyItemResponse(TQGroupsModel::OBJECT_TYPE_E type, qint64 id, const QString& name);
    // The record folder setting changed: adds the nodes of indexed files
    // that are missing, keeping the checked channels.
    void recordVideoFilePathChange();

private:
    enum Kind { NoKind = 0, GroupKind = 1, DeviceKind = 2, ChannelKind = 3 };
    Kind kindOf(const void* node) const;
    QModelIndex indexOfGroup(TQGroup* group) const;
    QModelIndex indexOfDevice(TQGroupDevice* device) const;
    TQGroupDevice* deviceOfChannel(const TQGroupChannel* channel) const;
    void appendDevice(TQGroup* group, TQGroupDevice* device);
    void appendChannel(TQGroupDevice* device, TQGroupChannel* channel);
    void clearTree();
    int checkedPosition(qint64 channelId) const;
    int recordOfChannel(qint64 channelId) const;
    bool recordInUse(int slot, int exceptWindow) const;
    void releaseWindow(int windowIndex);
    void unlistRemovedRows(const QModelIndex& parent, int first, int last);

    RecordSavePaths m_recordPaths;

    QIcon m_groupIcon;
    QIcon m_deviceIcon;
    QIcon m_channelIcon;

    mutable QMutex m_filesMutex;
    QMap<int, QList<TQLocalRecordFileInfoPtr>> m_channelFiles; // by the low 32 bits of the channel id

    QList<TQGroupChannel*> m_searchChannels; // local tree channels, not owned
    QList<_Local_WndInfo*> m_wndInfos;        // kChannelSlots, owned
    QMap<int, int> m_wndChannelPairs;         // window -> slot
    QList<TQGroup*> m_localGroups;            // owned
    bool m_resetting = false;                 // rebuilding inside a model reset
    QDate m_playingDate;
    QStringList m_unreadable;
    QTime m_playingStart;
    QTime m_playingEnd;
};
