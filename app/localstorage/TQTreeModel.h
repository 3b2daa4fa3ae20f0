// The one item model of local playback. It holds:
// - the record save paths that scheduled recording writes into (a
//   RecordSavePaths of its own, which it answers for);
// - the local channel tree: copies of the groups, group devices and
//   channels that have indexed record files, and per channel id the list of
//   its files;
// - the channels checked for local playback, and the file lists of the 32
//   playback windows with their pairing (a LocalPlayingFiles of its own,
//   made from those channels and the per-channel lists).
//
// The tree and the checked channels belong to the GUI thread. The save paths
// and the per-channel file lists are also used by the recording worker's
// thread: they are guarded, and readers get copies.
#pragma once

#include "ChannelFiles.h"
#include "LocalPlayingFiles.h"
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
#include <QTime>
#include <QVector>

#include <vector>

class QTableWidget;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;

class TQTreeModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    static constexpr int kChannelSlots = LocalPlayingFiles::kRecords;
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
    void refreshSpaceCells(QTableWidget* table) { m_recordPaths.refreshSpaceCells(table); }

    // Page-open flag of the local playback page; while it is set, the
    // settings dialog and the record page leave the folders alone.
    bool localPlaybackOpen = false;

    // ---- Files and the local tree -------------------------------------------
    // Rebuilds the tree and the per-channel lists from the index.
    void update();
    void addchannelId2Path(int channelId, const TQLocalRecordFileInfoPtr& entry) { m_files.add(channelId, entry); }
    bool isGroupChannelExit(int channelId) const { return m_files.contains(channelId); }
    // A copy of the channel's files, in the order they were filed.
    QList<TQLocalRecordFileInfoPtr> channelFiles(int channelId) const { return m_files.files(channelId); }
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
    // ---- The windows' file lists (LocalPlayingFiles; GUI thread): the calls
    // of the same names there.
    void addVideoFremAndChannelIndexpair(int windowIndex, int slot)
    {
        m_playing.addVideoFremAndChannelIndexpair(windowIndex, slot);
    }
    void removeVideoFremAndChannelIndexpair(int windowIndex, int slot)
    {
        m_playing.removeVideoFremAndChannelIndexpair(windowIndex, slot);
    }
    int searcheChannelIndex(int windowIndex, bool* shared = nullptr) const
    {
        return m_playing.searcheChannelIndex(windowIndex, shared);
    }
    bool removeLocalWndInfo(int windowIndex) { return m_playing.removeLocalWndInfo(windowIndex); }
    _Local_WndInfo* wndInfo(int slot) const { return m_playing.wndInfo(slot); }
    int isTheFilesIsPlaying(const QStringList& files) const { return m_playing.isTheFilesIsPlaying(files); }
    QList<QDate> searchLocalVodeosDates(const QDate& date, TQGroupChannel* channel)
    {
        return m_playing.searchLocalVodeosDates(date, channel);
    }
    static bool mergeFileTimeAndSort(QList<_Local_recfile_info_t>* list, const _Local_recfile_info_t& info)
    {
        return LocalPlayingFiles::mergeFileTimeAndSort(list, info);
    }
    void CreatePlayingFileInfo(const QDate& date) { m_playing.CreatePlayingFileInfo(date); }
    void initPlayingFileInfo() { m_playing.initPlayingFileInfo(); }
    void addPlayingFileInfo(TQGroupChannel* channel, const QDate& date, int windowIndex)
    {
        m_playing.addPlayingFileInfo(channel, date, windowIndex);
    }
    QList<_Local_recfile_info_t>* getPlayingFileInfoForIndex(int windowIndex) const
    {
        return m_playing.getPlayingFileInfoForIndex(windowIndex);
    }
    _Local_WndInfo* initPlayFrameLocalWndInfo(const TQGroupChannel* channel) const
    {
        return m_playing.initPlayFrameLocalWndInfo(channel);
    }
    static QString SearchChannelPlayFile(const _Local_WndInfo* record, int position)
    {
        return LocalPlayingFiles::SearchChannelPlayFile(record, position);
    }
    static std::vector<__VIDEO_FILEINFO_S__> createVideoFileInfoFromLocalWndInfo(const _Local_WndInfo* record)
    {
        return LocalPlayingFiles::createVideoFileInfoFromLocalWndInfo(record);
    }
    QString changeFileName2AbsPath(const QString& name) const { return m_playing.changeFileName2AbsPath(name); }
    void updateVideoFremAndChannelIndexpair(const TQGroupChannel* channel, int windowIndex)
    {
        m_playing.updateVideoFremAndChannelIndexpair(channel, windowIndex);
    }
    void updateVideoFremAndChannelIndexpair(int windowIndex, int slot)
    {
        m_playing.updateVideoFremAndChannelIndexpair(windowIndex, slot);
    }
    void caculateStartTImeEndTimeForAllChannel() { m_playing.caculateStartTImeEndTimeForAllChannel(); }
    QTime playingStart() const { return m_playing.playingStart(); }
    QTime playingEnd() const { return m_playing.playingEnd(); }
    QDate playingDate() const { return m_playing.playingDate(); }
    QStringList takeUnreadableFiles() { return m_playing.takeUnreadableFiles(); }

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
    void unlistRemovedRows(const QModelIndex& parent, int first, int last);

    RecordSavePaths m_recordPaths;

    QIcon m_groupIcon;
    QIcon m_deviceIcon;
    QIcon m_channelIcon;

    ChannelFiles m_files;

    QList<TQGroupChannel*> m_searchChannels; // local tree channels, not owned
    QList<TQGroup*> m_localGroups;            // owned
    bool m_resetting = false;                 // rebuilding inside a model reset
    LocalPlayingFiles m_playing;
};
