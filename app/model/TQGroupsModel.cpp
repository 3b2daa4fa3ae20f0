/*
 * Serves a three-level tree of groups, placed devices and channels to Qt's views and tells them
 * when its rows change. Init fills m_groups, a list that the store and several of the parts share
 * by reference. A read goes from an index to its object and on to that object's fields, the icons,
 * the marks or a hook; a write through setData goes to the marks or the playback selection. The
 * row operations edit the lists between Qt's begin and end calls, while the repaint methods emit
 * dataChanged. Indexes hold raw pointers, so an object must stay alive until the views have been
 * told that its row is gone.
 */
#include "TQGroupsModel.h"

#include "TQChannelAlarmStrategyTable.h"
#include "TQDevice.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupTable.h"
#include "TQGroupTreeHooks.h"
#include "TQLocalRecordScheduleTable.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQAutoTransaction.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <algorithm>

// Every index carries its tree object; the object's type tells the level,
// its QObject parent the level above, and a position hint the row, so
// parent() and rowCount() stay constant-time on trees of many thousand rows.
namespace {

// Group and device rows return this string for both playback check roles, where a channel row
// returns a number for the remote one, so a reader of those roles must tell the two kinds of value
// apart.
const QString kNoCheckBox = QStringLiteral("UnShowCheckBox");

// createIndex stored the group, device or channel pointer as void*, so this cast holds only while
// the TQModel_Base part lies at the very start of those objects.
TQModel_Base* objectOf(const QModelIndex& index)
{
    return static_cast<TQModel_Base*>(index.internalPointer());
}

// The hint counts only if the list really holds the object at that place; otherwise the list is
// searched and the hint corrected. After row 0 of three is removed, the last object still has hint
// 2, which is outside a list of two, so the search finds 1 and stores it. An absent object gets
// -1, which forces a new search next time. The object is read, so it must be alive and not null.
template <class T>
int rowIn(const QList<T*>& list, const T* object)
{
    const int hint = object->m_rowHint;
    if (hint >= 0 && hint < list.size() && list.at(hint) == object)
        return hint;
    const int row = int(list.indexOf(const_cast<T*>(object)));
    object->m_rowHint = row;
    return row;
}

} // namespace

TQGroupsModel::TQGroupsModel(QObject* parent)
    : QAbstractItemModel(parent)
{
    Init();
}

TQGroupsModel::~TQGroupsModel()
{
    // Declared first, so the transaction object outlives each step below, the freeing of the
    // groups included.
    TQAutoTransaction transaction;
    {
        TQLocalRecordScheduleTable schedules;
        schedules.delAllLocalRecordSchedules();
        TQChannelAlarmStrategyTable strategies;
        strategies.delAllChannelAlarmStrategys();
    }
    // saveAtClose expects both tables to be emptied already, which the block above did. This step
    // and the order numbers read the tree, so the groups may be freed only after both.
    saveRecordScheAndAlarmconfig();
    updataOrderNum();
    releaseGroups();
}

// Announces nothing to the views, so the caller must be inside a model reset or destroying the
// model. The list keeps pointers to freed groups until it is cleared at the end, and the index of
// devices by id is left to the caller.
void TQGroupsModel::releaseGroups()
{
    for (int i = m_groups.size() - 1; i >= 0; --i) {
        TQGroup* group = m_groups.at(i);
        group->setParent(nullptr);
        delete group;
    }
    m_groups.clear();
}

void TQGroupsModel::Init()
{
    beginResetModel();
    // The selection holds pointers to channels of the old tree, so it is emptied before those
    // channels are freed.
    m_playback.clear();
    releaseGroups();
    // The callback does not append the group; the store was given a reference to m_groups for
    // that. It makes the model the owner, seeds the row hint and connects the signal whose sender
    // checkStateChangeResponce later reads.
    m_store.read([this](TQGroup* group, int row) {
        group->setParent(this);
        group->m_rowHint = row;
        connect(group, &TQGroup::checkStateChange, this, &TQGroupsModel::checkStateChangeResponce);
    });
    // Rebuilt from the groups just read. The key is the id cast to int, and look-ups and removals
    // must use the same cast to find the entry.
    m_GroupDevs.clear();
    for (TQGroup* group : std::as_const(m_groups))
        for (TQGroupDevice* device : group->devices())
            m_GroupDevs.insert(int(device->ID), device);
    endResetModel();
    m_icons.load();
}

// The comparison is exact and case-sensitive: with a group "Gate" present, "gate" still counts as
// free.
bool TQGroupsModel::exist(const QString& name) const
{
    for (const TQGroup* group : m_groups)
        if (group->Name == name)
            return true;
    return false;
}

TQGroup* TQGroupsModel::getGroup(const qint64& id) const
{
    for (TQGroup* group : m_groups)
        if (group->ID == id)
            return group;
    return nullptr;
}

// The row is stored in the database before the tree is touched, so a failure only has to delete
// the new object and the views notice nothing. With three groups present, the new one is built
// with the number 3 and also lands on row 3.
TQGroup* TQGroupsModel::addGroup(const QString& name)
{
    if (exist(name)) {
        Msg() << LoadStringFromID(475);
        return nullptr;
    }
    auto* group = new TQGroup(name, ushort(m_groups.size()), nullptr);
    TQGroupTable table;
    if (!table.addGroup(group)) {
        delete group;
        Msg() << LoadStringFromID(476);
        return nullptr;
    }
    TQLog::AddGroupOperation(group->ID);
    connect(group, &TQGroup::checkStateChange, this, &TQGroupsModel::checkStateChangeResponce);
    const int row = m_groups.size();
    // Views must hear of the new row while the list still has its old length; the append therefore
    // stands between the two calls.
    beginInsertRows(QModelIndex(), row, row);
    group->setParent(this);
    group->m_rowHint = row;
    m_groups.append(group);
    endInsertRows();
    return group;
}

// The selection is taken before the repaint, so the views read the check role again after it has
// been given up. Every group is repainted because the channels can lie anywhere in the tree. A
// second call in a row returns an empty list.
QList<TQGroupChannel*> TQGroupsModel::getAllCheckedChannels()
{
    const QList<TQGroupChannel*> checked = m_playback.takeAll();
    for (TQGroup* group : std::as_const(m_groups))
        update(group);
    return checked;
}

bool TQGroupsModel::updateAllData()
{
    for (TQGroup* group : std::as_const(m_groups))
        update(group);
    return true;
}

// Returns 1 if an entry was removed and 0 for null or an unknown id. The device's id is read, so
// this must run before the device is freed.
int TQGroupsModel::m_GroupDevsRemoveLtem(TQGroupDevice* device)
{
    return device ? int(m_GroupDevs.remove(int(device->ID))) : 0;
}

// NO counts from zero: with an analog count of 16, channels 0 to 15 give true and 16 gives false.
// The count is read at a fixed byte position, so any change to the layout of LoginRsp before it
// breaks this test. A null channel gives false.
bool TQGroupsModel::IsAnalogChannel(const TQGroupChannel* channel, const LoginRsp& reply)
{
    // The second channel count of the login reply: a hybrid recorder's
    // analog channels come first.
    const uchar analogCount = reinterpret_cast<const uchar*>(&reply)[245];
    return channel && channel->NO < analogCount;
}

// Null gives -1, but any other pointer is read for its hint and must therefore point to a living
// group.
int TQGroupsModel::groupRow(const TQGroup* group) const
{
    return group ? rowIn(m_groups, group) : -1;
}

QModelIndex TQGroupsModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, which is what makes the
    // unchecked at(row) below valid.
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid()) {
        TQGroup* group = m_groups.at(row);
        group->m_rowHint = row;
        return createIndex(row, column, group);
    }
    TQModel_Base* object = objectOf(parent);
    if (object->m_type == TQModel_Base::GroupType) {
        TQGroupDevice* device = static_cast<TQGroup*>(object)->getDevice(row);
        if (!device)
            return QModelIndex();
        // Refreshing the hint here lets a later parent() or indexFromObject() on this object find
        // its row without a search.
        device->m_rowHint = row;
        return createIndex(row, column, device);
    }
    if (object->m_type == TQModel_Base::DeviceType) {
        const QList<TQGroupChannel*>& channels = static_cast<TQGroupDevice*>(object)->m_channels;
        if (row >= channels.size())
            return QModelIndex();
        TQGroupChannel* channel = channels.at(row);
        channel->m_rowHint = row;
        return createIndex(row, column, channel);
    }
    return QModelIndex();
}

// The row in the result is the parent's own place in its list, not the child's. For channel 5 of a
// device that stands third in its group, the result is row 2 with the device's pointer. Groups,
// and objects whose chain upwards is broken, give an invalid index, which Qt takes as the root.
QModelIndex TQGroupsModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return QModelIndex();
    TQModel_Base* object = objectOf(index);
    if (object->m_type == TQModel_Base::DeviceType) {
        TQGroup* group = static_cast<TQGroupDevice*>(object)->getGroup();
        const int row = groupRow(group);
        return row < 0 ? QModelIndex() : createIndex(row, 0, group);
    }
    if (object->m_type == TQModel_Base::ChannelType) {
        TQGroupDevice* device = static_cast<TQGroupChannel*>(object)->getGroupDev();
        const TQGroup* group = device ? device->getGroup() : nullptr;
        const int row = group ? rowIn(group->devices(), device) : -1;
        return row < 0 ? QModelIndex() : createIndex(row, 0, device);
    }
    return QModelIndex();
}

int TQGroupsModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention only column 0 has children. The root passes this test because an invalid
    // index has column -1.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return int(m_groups.size());
    TQModel_Base* object = objectOf(parent);
    if (object->m_type == TQModel_Base::GroupType)
        return int(static_cast<TQGroup*>(object)->devices().size());
    if (object->m_type == TQModel_Base::DeviceType)
        return int(static_cast<TQGroupDevice*>(object)->m_channels.size());
    return 0;
}

int TQGroupsModel::columnCount(const QModelIndex& parent) const
{
    Q_UNUSED(parent);
    return 1;
}

QVariant TQGroupsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Answered before the switch because a row of any level can be the one under the drag. The
    // value has three states: true for above, false for below, and empty for every row not hovered
    // over.
    if (role == DropLineRole)
        return index == m_dragOverIndex ? QVariant(m_dropAbove) : QVariant();
    TQModel_Base* object = objectOf(index);
    switch (object->m_type) {
    case TQModel_Base::GroupType: {
        const auto* group = static_cast<const TQGroup*>(object);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return group->Name;
        case Qt::DecorationRole:
        case LiveDecorationRole:
        case EmapDecorationRole:
            return m_icons.group();
        case PlaybackCheckRole:
        case LocalPlaybackCheckRole:
            return kNoCheckBox;
        case RecordScheduleRole:
            return group->m_recordCheckState;
        case AlarmStrategyRole:
            return int(group->m_alarmCheckState);
        default:
            return QVariant();
        }
    }
    case TQModel_Base::DeviceType: {
        const auto* device = static_cast<const TQGroupDevice*>(object);
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return device->Name;
        case Qt::DecorationRole:
        case LiveDecorationRole:
            return m_icons.device(device);
        case PlaybackCheckRole:
        case LocalPlaybackCheckRole:
            return kNoCheckBox;
        case RecordScheduleRole:
            return device->m_recordCheckState;
        case AlarmStrategyRole:
            return int(device->m_alarmCheckState);
        default:
            return QVariant();
        }
    }
    case TQModel_Base::ChannelType: {
        const auto* channel = static_cast<const TQGroupChannel*>(object);
        switch (role) {
        case Qt::DisplayRole:
            return channel->Name;
        case Qt::ToolTipRole:
            // The two-argument arg() fills the lowest marker first and the next one second, so %3
            // takes the number although there is no %2. A channel "Gate" with NO 4 reads
            // "Gate(5)".
            return QStringLiteral("%1(%3)").arg(channel->Name, QString::number(channel->NO + 1));
        case Qt::DecorationRole:
            return m_icons.channel(channel->playbackStatus());
        case LiveDecorationRole:
            return m_icons.channel(channel->previewStatus());
        case EmapDecorationRole:
            return m_icons.emapChannel(channel);
        case PlaybackCheckRole:
            return int(channel->m_checkState);
        case LocalPlaybackCheckRole:
            // The model stores no local-playback mark of its own; the value comes from the hook,
            // so a change there shows only after the row is repainted.
            return TQSeam<TQGroupTreeHooks>::first([channel](TQGroupTreeHooks& h) { return h.localPlaybackMark(channel); });
        case RecordScheduleRole:
            return m_marks.recordMark(channel);
        case AlarmStrategyRole:
            return m_marks.alarmMark(channel);
        default:
            return QVariant();
        }
    }
    default:
        return QVariant();
    }
}

// True does not mean that something changed: other columns, unknown roles, and playback checks on
// group or device rows are accepted and ignored. False comes from an invalid index, a refused
// playback check or the marks.
bool TQGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (index.column() != 0)
        return true;
    TQModel_Base* object = objectOf(index);
    if (role == RecordScheduleRole)
        return m_marks.setRecordMark(object, value.toInt());
    if (role == AlarmStrategyRole)
        return m_marks.setAlarmMark(object, value.toInt());
    if (role != PlaybackCheckRole && role != LocalPlaybackCheckRole)
        return true;
    if (object->m_type != TQModel_Base::ChannelType)
        return true;
    // A refused check returns before the signal. For the local-playback role nothing is stored
    // here; the signal alone tells listeners that the box was clicked.
    if (role == PlaybackCheckRole && !m_playback.check(static_cast<TQGroupChannel*>(object), value.toInt()))
        return false;
    emit modelCheckBoxChange();
    return true;
}

QVariant TQGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(section);
    Q_UNUSED(orientation);
    Q_UNUSED(role);
    return QVariant();
}

Qt::DropActions TQGroupsModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::ItemFlags TQGroupsModel::flags(const QModelIndex& index) const
{
    // Nothing can be dropped below the last row.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled | Qt::ItemIsUserCheckable
         | Qt::ItemIsEnabled;
}

int TQGroupsModel::objectTypeFromindex(const QModelIndex& index) const
{
    if (!index.isValid())
        return 0;
    switch (objectOf(index)->m_type) {
    case TQModel_Base::GroupType:
        return GROUP_TYPE;
    case TQModel_Base::DeviceType:
        return GROUP_DEVICE_TYPE;
    // Any type other than group or device is reported as a channel.
    default:
        return GROUP_CHANNEL_TYPE;
    }
}

void* TQGroupsModel::objectPointFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? index.internalPointer() : nullptr;
}

// rowIn cannot serve here because it reads the hint out of the object. The casts below merely give
// indexOf the list's element type, and the price is a walk over the whole tree for a pointer that
// is not in it.
QModelIndex TQGroupsModel::indexFromObjectPoint(void* object) const
{
    // The pointer may be anything: it is only compared, never followed.
    if (!object)
        return QModelIndex();
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups.at(i) == object)
            return createIndex(i, 0, object);
    for (const TQGroup* group : m_groups) {
        const int j = int(group->devices().indexOf(static_cast<TQGroupDevice*>(object)));
        if (j >= 0)
            return createIndex(j, 0, object);
    }
    for (const TQGroup* group : m_groups)
        for (const TQGroupDevice* device : group->devices()) {
            const int k = int(device->m_channels.indexOf(static_cast<TQGroupChannel*>(object)));
            if (k >= 0)
                return createIndex(k, 0, object);
        }
    return QModelIndex();
}

// The three overloads read the object and its links upwards, so unlike the search by bare pointer
// they need a living object. Null, or an object no longer in its parent's list, gives an invalid
// index.
QModelIndex TQGroupsModel::indexFromObject(TQGroup* group) const
{
    const int row = groupRow(group);
    return row < 0 ? QModelIndex() : createIndex(row, 0, group);
}

QModelIndex TQGroupsModel::indexFromObject(TQGroupDevice* device) const
{
    const TQGroup* group = device ? device->getGroup() : nullptr;
    const int row = group ? rowIn(group->devices(), device) : -1;
    return row < 0 ? QModelIndex() : createIndex(row, 0, device);
}

QModelIndex TQGroupsModel::indexFromObject(TQGroupChannel* channel) const
{
    const TQGroupDevice* device = channel ? channel->getGroupDev() : nullptr;
    const int row = device ? rowIn(device->m_channels, channel) : -1;
    return row < 0 ? QModelIndex() : createIndex(row, 0, channel);
}

// Unlike index(), an invalid index does not stand for the root here: it gives an invalid result,
// not group n.
QModelIndex TQGroupsModel::childIndex(QModelIndex index, int n) const
{
    if (!index.isValid() || n < 0)
        return QModelIndex();
    TQModel_Base* object = objectOf(index);
    if (object->m_type == TQModel_Base::GroupType) {
        TQGroupDevice* device = static_cast<TQGroup*>(object)->getDevice(n);
        return device ? createIndex(n, 0, device) : QModelIndex();
    }
    if (object->m_type == TQModel_Base::DeviceType) {
        const QList<TQGroupChannel*>& channels = static_cast<TQGroupDevice*>(object)->m_channels;
        return n < channels.size() ? createIndex(n, 0, channels.at(n)) : QModelIndex();
    }
    return QModelIndex();
}

QModelIndex TQGroupsModel::getDefaultIndex() const
{
    return m_groups.isEmpty() ? QModelIndex() : createIndex(0, 0, m_groups.first());
}

QList<QModelIndex> TQGroupsModel::getAllGroupIndexs() const
{
    QList<QModelIndex> indexes;
    for (int i = 0; i < m_groups.size(); ++i)
        indexes.append(createIndex(i, 0, m_groups.at(i)));
    return indexes;
}

// Row numbers start again in each group: groups with two devices and one device give rows 0, 1 and
// 0.
QList<QModelIndex> TQGroupsModel::getAllDeviceIndexs() const
{
    QList<QModelIndex> indexes;
    for (const TQGroup* group : m_groups) {
        const QList<TQGroupDevice*>& devices = group->devices();
        for (int j = 0; j < devices.size(); ++j)
            indexes.append(createIndex(j, 0, devices.at(j)));
    }
    return indexes;
}

// A group gives its devices, a device gives itself, and a channel or an invalid index gives an
// empty list.
QList<QModelIndex> TQGroupsModel::getAllDeviceIndexs(const QModelIndex& index) const
{
    QList<QModelIndex> indexes;
    if (!index.isValid())
        return indexes;
    TQModel_Base* object = objectOf(index);
    if (object->m_type == TQModel_Base::DeviceType) {
        indexes.append(index);
    } else if (object->m_type == TQModel_Base::GroupType) {
        const QList<TQGroupDevice*>& devices = static_cast<TQGroup*>(object)->devices();
        for (int j = 0; j < devices.size(); ++j)
            indexes.append(createIndex(j, 0, devices.at(j)));
    }
    return indexes;
}

TQGroup* TQGroupsModel::previousGroup(TQGroup* group) const
{
    const int row = groupRow(group);
    // The test for row > 0 covers both the first group and one not in the list, whose row is -1.
    return row > 0 ? m_groups.at(row - 1) : nullptr;
}

TQGroup* TQGroupsModel::nextGroup(TQGroup* group) const
{
    const int row = groupRow(group);
    // The lower bound matters: an unknown group has row -1, and -1 + 1 would otherwise hand back
    // the first group.
    return row >= 0 && row + 1 < m_groups.size() ? m_groups.at(row + 1) : nullptr;
}

TQGroupDevice* TQGroupsModel::getLastDevice(TQGroup* group) const
{
    return group && !group->devices().isEmpty() ? group->devices().last() : nullptr;
}

// Climbs from a row of any level to its group. The last check returns null for a group that is not
// in the list, which also covers a device or channel without one.
TQGroup* TQGroupsModel::changeModelIndex(const QModelIndex& index) const
{
    if (!index.isValid())
        return nullptr;
    TQModel_Base* object = objectOf(index);
    TQGroup* group = nullptr;
    if (object->m_type == TQModel_Base::GroupType)
        group = static_cast<TQGroup*>(object);
    else if (object->m_type == TQModel_Base::DeviceType)
        group = static_cast<TQGroupDevice*>(object)->getGroup();
    else if (TQGroupDevice* device = static_cast<TQGroupChannel*>(object)->getGroupDev())
        group = device->getGroup();
    return groupRow(group) >= 0 ? group : nullptr;
}

// Repaints. A dataChanged range never spans two parents, so a branch is
// announced row by row of each level.

void TQGroupsModel::update(TQGroup* group)
{
    const int row = groupRow(group);
    if (row < 0)
        return;
    const QModelIndex groupIndex = createIndex(row, 0, group);
    emit dataChanged(groupIndex, groupIndex);
    const QList<TQGroupDevice*>& devices = group->devices();
    // first() and last() need a non-empty list, so this return must stay ahead of the next signal.
    if (devices.isEmpty())
        return;
    // One range covers all devices, since they share a parent, but channels need one range per
    // device. A group with three devices that all have channels thus sends five signals: one for
    // itself, one for the devices and three for channels.
    emit dataChanged(createIndex(0, 0, devices.first()), createIndex(int(devices.size()) - 1, 0, devices.last()));
    for (TQGroupDevice* device : devices)
        repaintChannels(device);
}

void TQGroupsModel::checkStateChangeResponce()
{
    // sender() names the group only while the slot runs in answer to a signal. Called directly it
    // gives null, and update() then does nothing.
    update(qobject_cast<TQGroup*>(sender()));
}

void TQGroupsModel::localRecordScheduleStateChangeRes(QModelIndex index)
{
    emit dataChanged(index, index);
}

// Repaints the whole group around the index, not just its row: a channel's index also refreshes
// its siblings and the group's other devices.
void TQGroupsModel::updateIndex(const QModelIndex& index)
{
    if (index.isValid())
        update(changeModelIndex(index));
}

void TQGroupsModel::updateAllChanelsSatte()
{
    for (const TQGroup* group : std::as_const(m_groups))
        for (TQGroupDevice* device : group->devices())
            repaintChannels(device);
}

// Sends one signal per channel because the channels may stand under different devices. Those no
// longer in a device's list are skipped, but their pointers are still read and must be alive.
void TQGroupsModel::updateChannelsForModel(QList<TQGroupChannel*> channels)
{
    for (TQGroupChannel* channel : std::as_const(channels)) {
        const QModelIndex i = indexFromObject(channel);
        if (i.isValid())
            emit dataChanged(i, i);
    }
}

void TQGroupsModel::updateDevChIcon(TQGroup* group, TQGroupDevice* device)
{
    if (!group || !device)
        return;
    // The device must belong to the group passed in; for any other pair nothing is repainted.
    const int row = rowIn(group->devices(), device);
    if (row < 0)
        return;
    const QModelIndex deviceIndex = createIndex(row, 0, device);
    emit dataChanged(deviceIndex, deviceIndex);
    repaintChannels(device);
}

void TQGroupsModel::updateChIcon(TQGroupDevice* device, TQGroupChannel* channel)
{
    if (!device || !channel)
        return;
    const int row = rowIn(device->m_channels, channel);
    if (row < 0)
        return;
    const QModelIndex i = createIndex(row, 0, channel);
    emit dataChanged(i, i);
}

void TQGroupsModel::updateChannelhotSpot(TQGroupChannel* channel)
{
    if (channel)
        updateChIcon(channel->getGroupDev(), channel);
}

void TQGroupsModel::repaintRow(const QModelIndex& index)
{
    emit dataChanged(index, index);
}

void TQGroupsModel::repaintChannels(TQGroupDevice* device)
{
    const QList<TQGroupChannel*>& channels = device->m_channels;
    if (!channels.isEmpty())
        emit dataChanged(createIndex(0, 0, channels.first()), createIndex(int(channels.size()) - 1, 0, channels.last()));
}

// Row changes: each change of a list stands between the announcements the
// views and their persistent indexes need.

void TQGroupsModel::insertGroupDevice(TQGroup* group, TQGroupDevice* device, int row)
{
    m_GroupDevs.insert(int(device->ID), device);
    // Clamped before the announcement, because the views must be told the row really used: in a
    // list of three, 9 becomes 3 and -1 becomes 0. The group must already be in the tree, or its
    // index would be invalid and the views would take the insertion for a new root row.
    row = std::clamp(row, 0, int(group->devices().size()));
    beginInsertRows(indexFromObject(group), row, row);
    group->insertDevice(row, device);
    endInsertRows();
}

void TQGroupsModel::insertChannel(TQGroupDevice* device, TQGroupChannel* channel, int row)
{
    row = std::clamp(row, 0, int(device->m_channels.size()));
    beginInsertRows(indexFromObject(device), row, row);
    // The links upwards are set before endInsertRows, since the views may ask for the channel's
    // parent as soon as the insertion is announced as done.
    channel->setParent(device);
    channel->GroupDeviceID = device->ID;
    device->m_channels.insert(row, channel);
    // Only the new channel's hint is set. Those of the channels pushed down are now one too low
    // and are corrected by rowIn when next used.
    channel->m_rowHint = row;
    channel->m_checkOwner = device;
    endInsertRows();
}

void TQGroupsModel::takeChannel(TQGroupDevice* device, TQGroupChannel* channel)
{
    const int row = int(device->m_channels.indexOf(channel));
    if (row < 0)
        return;
    // The views must hear of the removal while the row can still be read. A channel not in the
    // list has returned above, so begin and end stay paired.
    beginRemoveRows(indexFromObject(device), row, row);
    device->m_channels.removeAt(row);
    endRemoveRows();
}

void TQGroupsModel::takeGroupDevice(TQGroup* group, TQGroupDevice* device)
{
    const int row = int(group->devices().indexOf(device));
    if (row < 0)
        return;
    m_GroupDevs.remove(int(device->ID));
    beginRemoveRows(indexFromObject(group), row, row);
    group->takeDevice(device);
    endRemoveRows();
}

// The index of devices by id is not changed here, so devices still in the group keep their entries
// unless takeGroupDevice removes them first.
void TQGroupsModel::takeGroup(TQGroup* group)
{
    const int row = groupRow(group);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_groups.removeAt(row);
    endRemoveRows();
}

bool TQGroupsModel::moveRow(const QModelIndex& fromParent, int from, const QModelIndex& toParent, int to,
                            const std::function<void()>& move)
{
    // Within one parent, `to` counts rows as they stand before the move: to put row 1 behind row
    // 3, pass 4, although the object ends up at 3. For row 1, Qt refuses 1 and 2 because nothing
    // would move. The callback must do exactly the move announced.
    if (!beginMoveRows(fromParent, from, from, toParent, to))
        return false;
    move();
    endMoveRows();
    return true;
}

void TQGroupsModel::reorderRows(const std::function<void()>& reorder)
{
    emit layoutAboutToBeChanged();
    // Read after the signal, because views may create persistent indexes in answer to it, and
    // before the reordering, while the old rows are still recorded. The pointers in these indexes
    // identify the objects afterwards, so the callback must not delete any.
    const QModelIndexList from = persistentIndexList();
    reorder();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& i : from) {
        auto* object = objectOf(i);
        QModelIndex moved;
        if (object->m_type == TQModel_Base::GroupType)
            moved = indexFromObject(static_cast<TQGroup*>(object));
        else if (object->m_type == TQModel_Base::DeviceType)
            moved = indexFromObject(static_cast<TQGroupDevice*>(object));
        else
            moved = indexFromObject(static_cast<TQGroupChannel*>(object));
        // The look-up gives column 0, so the old column is restored. An object that is not found
        // still adds an invalid index, because both lists must have equal length and matching
        // positions for the exchange below.
        to.append(moved.isValid() ? moved.sibling(moved.row(), i.column()) : QModelIndex());
    }
    // Must come before layoutChanged, since the views use their stored indexes again when that
    // signal arrives.
    changePersistentIndexList(from, to);
    emit layoutChanged();
}
