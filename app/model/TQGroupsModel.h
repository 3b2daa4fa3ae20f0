// The one item model of the operator's device tree: groups at the root, the
// devices placed in each group below them, each placed device's channels
// below that. Every channel tree of the application shows this model; each
// view reads its own facet of a row through its own data role.
//
// The model itself loads the tree (its rows read from the database by
// TQGroupTreeStore, which also stores their order), answers the views and
// announces every change of its rows; the work on the tree is done by its
// parts, one concern each, which change rows only through the model's row
// operations: placing devices (TQGroupTreeImport), renaming
// (TQGroupTreeNames), removing (TQGroupTreeRemoval), moving and sorting
// (TQGroupTreeMoves), the strategy marks (TQGroupTreeMarks), look-ups by name
// and id (TQGroupTreeSearch), the playback selection (TQPlaybackSelection)
// and the icons (TQGroupTreeIcons).
// The members below that name a part's work hand it to the part.
#pragma once

#include "TQGroupTreeIcons.h"
#include "TQGroupTreeImport.h"
#include "TQGroupTreeMarks.h"
#include "TQGroupTreeMoves.h"
#include "TQGroupTreeNames.h"
#include "TQGroupTreeRemoval.h"
#include "TQGroupTreeSearch.h"
#include "TQGroupTreeStore.h"
#include "TQGroupTreeStrategies.h"
#include "TQPlaybackSelection.h"

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QMap>

#include <functional>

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
    static QString playbackLimitText() { return TQPlaybackSelection::limitText(); }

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
    QList<TQGroupChannel*> getCurCheckedChannels() const { return m_playback.channels(); }
    // Drops a channel that is going away from the playback selection.
    bool removeCheckedChannel(TQGroupChannel* channel) { return m_playback.remove(channel); }

    bool updateAllData();

    // --- placing devices and channels
    // 1 placed (a new placed device, or channels added to the one the group
    // has); 0 nothing to add, an invalid target or a rolled-back placement
    // (text 484); 2 a channel target; other values refused.
    int importDevice(TQDevice* device, const QModelIndex& target) { return m_import.importDevice(device, target); }
    int importDeviceSubFunction(TQDevice* device, const QModelIndex& target, TQGroup* group)
    {
        return m_import.importRealDevice(device, target, group);
    }
    int importVirtualDevSubFunction(TQDevice* device, const QModelIndex& target, TQGroup* group)
    {
        return m_import.importVirtualDevice(device, target, group);
    }
    // Takes the channel over: 0 placed, anything else discarded it.
    int importChannel(TQGroupChannel* channel, const QModelIndex& target)
    {
        return m_import.importChannel(channel, target);
    }
    // An administrator holds the full rights on a channel it placed.
    void addChannleRightForAdminuser(TQGroupChannel* channel) { TQGroupTreeImport::grantAdministrator(channel); }
    // The record-schedule (true) or alarm (false) mark of a placed device
    // from its channels, then of its group from its placed devices.
    void updateChannelState(TQGroupDevice* device, bool recordTree) { m_marks.updateMark(device, recordTree); }
    void updateChannelState(TQGroup* group, bool recordTree) { m_marks.updateMark(group, recordTree); }

    // --- renaming and deleting items. Results: 0 done; the refusals and
    // failures are told by a toast.
    // -1 refused or failed, -2 invalid index, -3 another kind of row.
    int treeItemmodify(const QModelIndex& index, QString& newName) { return m_names.rename(index, newName); }
    // -1 or -2 failed (-2 also for an invalid index). The caller has closed
    // the channels' views and holds the record-schedule manager's mutex.
    int treeItemDelete(const QModelIndex& index) { return m_removal.remove(index); }
    // Every placed device of the stored device takes the name; the channels
    // virtual devices show of it are named after it. -1 for an id below 1
    // or a row that could not be stored.
    int ModifyDeviceName(qint64 deviceId, const QString& newName) { return m_names.renameDevice(deviceId, newName); }
    QList<int> getChildChannlesFromItem(TQGroup* group) const { return TQGroupTreeSearch::channelIds(group); }
    QList<int> getChildChannlesFromItem(TQGroupDevice* device) const { return TQGroupTreeSearch::channelIds(device); }

    // --- devices that go, channels that go
    // The device's channels leave the playback selection.
    void UpdatecheckedChannelsFordelDevice(TQDevice* device) { m_playback.removeDevice(device); }
    // Every placed device of the device leaves the tree; takes the
    // record-schedule manager's mutex.
    void deleteTreeItemByDelRealDev(TQDevice* device) { m_removal.removeDevice(device); }
    // One placed device leaves the tree and the database with its channels.
    void destroyDevResponse(TQGroupDevice* device) { m_removal.removePlacedDevice(device); }
    // The channels past the device's channel count leave every placed
    // device of it (its zero channel stays while the device has one); takes
    // the record-schedule manager's mutex.
    void updateDevChannelNum(TQDevice* device) { m_removal.removeChannelsPastCount(device); }
    // The channels that show a virtual device's member channel leave the
    // playback selection, and the tree (the second takes the
    // record-schedule manager's mutex).
    void updateVirtualChannelFordel(quint64 virtualChID) { m_playback.removeVirtualChannel(virtualChID); }
    void deltreeItemByVirtualChannel(quint64 deviceId, quint64 virtualChID)
    {
        m_removal.removeVirtualChannel(deviceId, virtualChID);
    }
    // The first placed device of the virtual device takes the name; -1 when
    // it could not be stored.
    int ModifyVirtualDevName(TQDevice* device, const QString& name) { return m_names.renameVirtualDevice(device, name); }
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
    void updateTreeForRecordStategyID(TQLocalRecordStrategy* strategy) { m_marks.showRecordStrategy(strategy); }
    // Channels of the strategy are left without one; their list in the
    // strategy is not touched.
    void delTreeForRecordStategyID(TQLocalRecordStrategy* strategy) { m_strategies.forgetRecordStrategy(strategy); }
    // The alarm strategy the alarm-configuration tree shows, and the marks
    // recomputed from it.
    void updateTreeForAlarmStategyID(quint64 id) { m_marks.showAlarmStrategy(id); }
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
    int moveItemToNewLocation(const QModelIndex& source, const QModelIndex& target, bool above)
    {
        return m_moves.move(source, target, above);
    }
    // Groups, and the placed devices of each, in name order (code units,
    // capitals first); the views keep their indexes. Nothing is stored.
    void SortGroups() { m_moves.sortByName(); }

    // Whether the channel is one of the tree's; the pointer is compared,
    // never followed, so a freed channel can be asked about.
    bool hasChannel(const TQGroupChannel* channel) const { return m_search.contains(channel); }
    void updataOrderNum() { m_store.storeOrder(); }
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
                                           const QString& channelName) const
    {
        return m_search.channelByNames(groupName, deviceName, channelName);
    }
    TQGroupDevice* searchGroupDevById(int id) const { return m_GroupDevs.value(id, nullptr); }
    TQGroupChannel* getChannelById(TQGroupDevice* device, qint64 id) const
    {
        return TQGroupTreeSearch::channelById(device, id);
    }
    // The channels of the tree with these ids, keyed by id; each found one
    // is marked as standing on an e-map and its row repainted. Ids of no
    // channel are left out.
    QMap<int, TQGroupChannel*> searchChannelsForEmap(const QList<int>& channelIds)
    {
        return m_search.markOnEmap(channelIds);
    }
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
    void repaintRow(const QModelIndex& index);
    void repaintChannels(TQGroupDevice* device);

    // --- the rows of the tree, changed and announced to the views. The
    // parts change the tree only through these.
    // A stored placed device joins the group at the row (kept inside the
    // list) and the index of placed devices by id.
    void insertGroupDevice(TQGroup* group, TQGroupDevice* device, int row);
    // A stored channel joins the placed device at the row (kept inside the
    // list).
    void insertChannel(TQGroupDevice* device, TQGroupChannel* channel, int row);
    // The row leaves the tree (a placed device also the index by id); the
    // object is not deleted, nor are the objects below it.
    void takeChannel(TQGroupDevice* device, TQGroupChannel* channel);
    void takeGroupDevice(TQGroup* group, TQGroupDevice* device);
    void takeGroup(TQGroup* group);
    // Announces the row moving to stand before row `to` of `toParent`, and
    // lets `move` rearrange the lists; false, nothing moved, when the views
    // refuse the move (a row moved into itself).
    bool moveRow(const QModelIndex& fromParent, int from, const QModelIndex& toParent, int to,
                 const std::function<void()>& move);
    // `reorder` rearranges rows in their lists; the views' indexes follow
    // the objects to their new rows.
    void reorderRows(const std::function<void()>& reorder);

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

public:
    // Selected on the record-schedule and alarm-configuration pages.
    TQLocalRecordStrategy* m_curRecordStrategy = nullptr;
    quint64 m_curAlarmStrategyID = quint64(-1);

private:
    void releaseGroups();
    int groupRow(const TQGroup* group) const;

    QList<TQGroup*> m_groups; // owned
    QHash<int, TQGroupDevice*> m_GroupDevs; // every placed device by its id's low 32 bits
    TQGroupTreeStore m_store{m_groups};
    TQGroupTreeIcons m_icons;
    TQPlaybackSelection m_playback;
    TQGroupTreeStrategies m_strategies{m_groups};
    TQGroupTreeMarks m_marks{*this, m_groups};
    TQGroupTreeSearch m_search{*this, m_groups};
    TQGroupTreeImport m_import{*this};
    TQGroupTreeNames m_names{*this, m_groups};
    TQGroupTreeRemoval m_removal{*this, m_groups};
    TQGroupTreeMoves m_moves{*this, m_groups};
};
