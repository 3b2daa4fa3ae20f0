// The one item model of the operator's device tree: groups at the root, the
// devices placed in each group below them, each placed device's channels
// below that. Every channel tree of the application shows this model; each
// view reads its own facet of a row through its own data role.
#pragma once

#include "TQGroupTreeStrategies.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QMutex>

class TQDevice;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQLocalRecordSchedule;
class TQLocalRecordStrategy;
class TQModel_Base;
struct LoginRsp;

class TQGroupsModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    // Data roles beyond Qt's display, decoration and tool tip. The delegate
    // of each view reads its own.
    enum Role {
        PlaybackCheckRole = Qt::UserRole + 1,      // remote-playback check: 0 or 2
        LiveDecorationRole = Qt::UserRole + 2,     // icon by live-view status
        DropLineRole = Qt::UserRole + 3,           // drop line above (true) or below the row
        EmapDecorationRole = Qt::UserRole + 4,     // e-map tree icon
        RecordScheduleRole = Qt::UserRole + 5,     // record-schedule mark
        LocalPlaybackCheckRole = Qt::UserRole + 6, // local-playback check: 0, 1 or 2
        AlarmStrategyRole = Qt::UserRole + 8,      // alarm-strategy mark
    };

    // Object types of objectTypeFromindex() and modifyItemRequest().
    enum OBJECT_TYPE_E { GROUP_TYPE = 1, GROUP_DEVICE_TYPE = 2, GROUP_CHANNEL_TYPE = 3 };


    // The text of a playback selection past the number of playback windows.
    static QString playbackLimitText();

    // Loads the tree from the database.
    explicit TQGroupsModel(QObject* parent = nullptr);
    // Writes the channels' record schedules and alarm strategies and the
    // changed order numbers in one transaction, then frees the tree.
    ~TQGroupsModel() override;

    void Init();

    QList<TQGroup*> toList() const { return m_groups; }
    // A new group, last, stored; null (with a toast) when the name is taken
    // exactly or the row cannot be stored.
    TQGroup* addGroup(const QString& name);
    bool exist(const QString& name) const;
    TQGroup* getGroup(const qint64& id) const;

    // The remote-playback selection in checking order; the first clears it.
    QList<TQGroupChannel*> getAllCheckedChannels();
    QList<TQGroupChannel*> getCurCheckedChannels() const { return m_checkedChannels; }
    // Drops a channel that is going away from the playback selection.
    bool removeCheckedChannel(TQGroupChannel* channel);

    bool updateAllData();

    // --- placing devices and channels
    // 1 placed (a new placed device, or channels added to the one the group
    // has); 0 nothing to add, an invalid target or a rolled-back placement
    // (text 484); 2 a channel target; other values refused.
    int importDevice(TQDevice* device, const QModelIndex& target);
    int importDeviceSubFunction(TQDevice* device, const QModelIndex& target, TQGroup* group);
    int importVirtualDevSubFunction(TQDevice* device, const QModelIndex& target, TQGroup* group);
    // Takes the channel over: 0 placed, anything else discarded it.
    int importChannel(TQGroupChannel* channel, const QModelIndex& target);
    // An administrator holds the full rights on a channel it placed.
    void addChannleRightForAdminuser(TQGroupChannel* channel);
    // The record-schedule (true) or alarm (false) mark of a placed device
    // from its channels, then of its group from its placed devices.
    void updateChannelState(TQGroupDevice* device, bool recordTree);
    void updateChannelState(TQGroup* group, bool recordTree);

    // --- renaming and deleting items. Results: 0 done; the refusals and
    // failures are told by a toast.
    // -1 refused or failed, -2 invalid index, -3 another kind of row.
    int treeItemmodify(const QModelIndex& index, QString& newName);
    // -1 or -2 failed (-2 also for an invalid index). The caller has closed
    // the channels' views and holds the record-schedule manager's mutex.
    int treeItemDelete(const QModelIndex& index);
    // Every placed device of the stored device takes the name; the channels
    // virtual devices show of it are named after it. -1 for an id below 1
    // or a row that could not be stored.
    int ModifyDeviceName(qint64 deviceId, const QString& newName);
    QList<int> getChildChannlesFromItem(TQGroup* group) const;
    QList<int> getChildChannlesFromItem(TQGroupDevice* device) const;

    // --- devices that go, channels that go
    // The device's channels leave the playback selection.
    void UpdatecheckedChannelsFordelDevice(TQDevice* device);
    // Every placed device of the device leaves the tree; takes the
    // record-schedule manager's mutex.
    void deleteTreeItemByDelRealDev(TQDevice* device);
    // One placed device leaves the tree and the database with its channels.
    void destroyDevResponse(TQGroupDevice* device);
    // The channels past the device's channel count leave every placed
    // device of it (its zero channel stays while the device has one); takes
    // the record-schedule manager's mutex.
    void updateDevChannelNum(TQDevice* device);
    // The channels that show a virtual device's member channel leave the
    // playback selection, and the tree (the second takes the
    // record-schedule manager's mutex).
    void updateVirtualChannelFordel(quint64 virtualChID);
    void deltreeItemByVirtualChannel(quint64 deviceId, quint64 virtualChID);
    // The first placed device of the virtual device takes the name; -1 when
    // it could not be stored.
    int ModifyVirtualDevName(TQDevice* device, const QString& name);
    // 0 invalid, 1 group, 2 group device, 3 channel.
    int objectTypeFromindex(const QModelIndex& index) const;
    void* objectPointFromIndex(const QModelIndex& index) const;
    QModelIndex indexFromObjectPoint(void* object) const;

    void saveRecordScheAndAlarmconfig() { m_strategies.saveAtClose(); }

    // Local-record and alarm strategy assignments: the tree's
    // TQGroupTreeStrategies. The recording worker walks the strategies'
    // channel lists under the record-schedule manager's mutex, which callers
    // of the first and last hold.
    //
    // Each channel takes the strategy and the two flags of the first
    // schedule row of its id, and joins that strategy's channel list.
    void initTreeForRecordStategyIDs(const QList<TQLocalRecordSchedule*>& schedules)
    {
        m_strategies.initRecordStrategies(schedules);
    }
    // Makes the strategy the one the record-schedule tree shows and
    // recomputes the marks of group devices and groups (none, some, all of
    // their channels on it).
    void updateTreeForRecordStategyID(TQLocalRecordStrategy* strategy);
    // Channels of the strategy are left without one; their list in the
    // strategy is not touched.
    void delTreeForRecordStategyID(TQLocalRecordStrategy* strategy) { m_strategies.forgetRecordStrategy(strategy); }
    // The alarm strategy the alarm-configuration tree shows, and the marks
    // recomputed from it.
    void updateTreeForAlarmStategyID(quint64 id);
    // Channels of the strategy are left without one (marked as taken off).
    void delTreeForAlarmStategyID(quint64 id) { m_strategies.forgetAlarmStrategy(id); }
    // The record schedules and the alarm strategies of every channel, each
    // table rewritten in one transaction (the pages' Save).
    void saveLocalRecordSche() { m_strategies.saveRecordSchedules(); }
    void saveAlarmconfig() { m_strategies.saveAlarmStrategies(); }

    // --- moving items (the device-management tree's drops)
    // 1 a placed device or a channel moved; -2 invalid target; -1 anything
    // else (also after a group moved). A placed device that changes group
    // moves only once its new group is stored.
    int moveItemToNewLocation(const QModelIndex& source, const QModelIndex& target, bool above);
    // Groups, and the placed devices of each, in name order (code units,
    // capitals first); the views keep their indexes. Nothing is stored.
    void SortGroups();

    // Whether the channel is one of the tree's; the pointer is compared,
    // never followed, so a freed channel can be asked about.
    bool hasChannel(const TQGroupChannel* channel) const;
    void updataOrderNum();
    int m_GroupDevsRemoveLtem(TQGroupDevice* device);

    // Item model.
    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    using QObject::parent;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QModelIndex indexFromObject(TQGroup* group) const;
    QModelIndex indexFromObject(TQGroupDevice* device) const;
    QModelIndex indexFromObject(TQGroupChannel* channel) const;
    QModelIndex childIndex(QModelIndex index, int n) const;
    QModelIndex getDefaultIndex() const;
    QList<QModelIndex> getAllGroupIndexs() const;
    QList<QModelIndex> getAllDeviceIndexs() const;
    QList<QModelIndex> getAllDeviceIndexs(const QModelIndex& index) const;
    TQGroup* previousGroup(TQGroup* group) const;
    TQGroup* nextGroup(TQGroup* group) const;
    TQGroupDevice* getLastDevice(TQGroup* group) const;
    TQGroup* changeModelIndex(const QModelIndex& index) const;

    TQGroupChannel* searchChannelWithnames(const QString& groupName, const QString& deviceName,
                                           const QString& channelName) const;
    TQGroupDevice* searchGroupDevById(int id) const { return m_GroupDevs.value(id, nullptr); }
    TQGroupChannel* getChannelById(TQGroupDevice* device, qint64 id) const;
    // The channels of the tree with these ids, keyed by id; each found one
    // is marked as standing on an e-map and its row repainted. Ids of no
    // channel are left out.
    QMap<int, TQGroupChannel*> searchChannelsForEmap(const QList<int>& channelIds);
    // True when the channel is one of a hybrid recorder's analog channels.
    static bool IsAnalogChannel(const TQGroupChannel* channel, const LoginRsp& reply);

    // Repaints; none of them changes data.
    void update(TQGroup* group);
    void updateIndex(const QModelIndex& index);
    void updateAllChanelsSatte();
    void updateChannelsForModel(QList<TQGroupChannel*> channels);
    void updateDevChIcon(TQGroup* group, TQGroupDevice* device);
    void updateChIcon(TQGroupDevice* device, TQGroupChannel* channel);
    void updateChannelhotSpot(TQGroupChannel* channel);

    // Written by the device-management tree while a drag hovers over a row.
    QModelIndex m_dragOverIndex;
    bool m_dropAbove = false;

signals:
    void modelCheckBoxChange();
    void deleteItemForhotSpotDeleted(QList<int> channelIds);
    void localRecordScheduleStateChange(QModelIndex index);
    void modifyItemRequest(TQGroupsModel::OBJECT_TYPE_E itemType, qint64 id, QString newName);

public slots:
    void checkStateChangeResponce();
    void localRecordScheduleStateChangeRes(QModelIndex index);

private:
    // Stores a placed device's new name and tells the views and the log;
    // false (toast 489) when the row is refused.
    bool renamePlacedDevice(TQGroup* group, TQGroupDevice* placed, const QString& name);
    int groupRow(const TQGroup* group) const;
    QVariant deviceIcon(const TQGroupDevice* device) const;
    QVariant channelIcon(int status) const;
    bool setPlaybackCheck(TQGroupChannel* channel, int value);
    void releaseGroups();
    // Role 37 and 40 edits; the first takes the record-schedule manager's
    // mutex around the strategies' channel lists.
    bool setRecordMark(TQModel_Base* object, int value);
    bool setAlarmMark(TQModel_Base* object, int value);
    int recordMark(const TQGroupChannel* channel) const;
    int alarmMark(const TQGroupChannel* channel) const;
    void repaintChannels(TQGroupDevice* device);
    int moveGroup(TQGroup* group, const QModelIndex& target, bool above);
    int moveGroupDevice(TQGroupDevice* device, const QModelIndex& target, bool above);
    int moveChannel(TQGroupChannel* channel, const QModelIndex& target, bool above);
    // What a device placement showed, to take back when its transaction is
    // rolled back.
    struct ImportLog
    {
        TQGroupDevice* device = nullptr;
        QList<TQGroupChannel*> channels;
    };
    void takeBackImport(const ImportLog& log);
    // A stored channel joins the placed device at the row, announced; a
    // stored placed device joins the group at the row, announced.
    void appendChannel(TQGroupDevice* device, TQGroupChannel* channel, int row, int status);
    void appendGroupDevice(TQGroup* group, TQGroupDevice* device, int row);
    ImportLog* m_importLog = nullptr;
    // The placed device leaves its group's rows; its channels are unhooked
    // first. The object is deleted after the views let go of it.
    void removeGroupDeviceRow(TQGroup* group, TQGroupDevice* device);
    // The channels leave their placed device's rows, one row each, and are
    // deleted after; ids of the channels removed.
    QList<int> removeChannelRows(TQGroupDevice* device, const QList<TQGroupChannel*>& channels);
    // Gives every placed device of the device id and the channels virtual
    // devices show of it the name; -1 at the first row not stored.
    int renameDeviceEverywhere(qint64 deviceId, const QString& name);

    int m_checkedCount = 0;
    QList<TQGroupChannel*> m_checkedChannels; // not owned, in checking order

public:
    // Selected on the record-schedule and alarm-configuration pages.
    TQLocalRecordStrategy* m_curRecordStrategy = nullptr;
    quint64 m_curAlarmStrategyID = quint64(-1);

private:
    QList<TQGroup*> m_groups; // owned
    TQGroupTreeStrategies m_strategies{m_groups};
    QIcon m_groupIcon;
    QIcon m_deviceIcon, m_deviceOfflineIcon, m_deviceLogoutIcon;
    QIcon m_channelDisconnectIcon, m_channelIcon, m_channelPreviewIcon, m_channelOfflineOnPreviewIcon;
    QIcon m_channelAlarmIcons[4];
    QHash<int, TQGroupDevice*> m_GroupDevs; // every placed device by its id's low 32 bits
};
