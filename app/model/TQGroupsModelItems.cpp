// The item-model interface of the group tree: indexes, roles, the playback
// check, index operations and the repaints the tree objects ask for.
//
// Every index carries its tree object; the object's type tells the level,
// its QObject parent the level above, and a position hint the row, so
// parent() and rowCount() stay constant-time on trees of many thousand rows.
#include "TQDevice.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupTreeHooks.h"
#include "TQGroupsModel.h"

#include <GlobalArg.h>
#include <TQSeam.h>
#include <Model_MsgHelper.h>

namespace {

// Groups and devices answer the two playback check roles with this text, where a channel gives its
// check value.
const QString kNoCheckBox = QStringLiteral("UnShowCheckBox");

// Call it with valid indexes only: an invalid one holds a null pointer, and the callers read
// m_type at once. The pointer went in as a group, device or channel and comes out as TQModel_Base,
// so that base must sit at the very start of those classes.
TQModel_Base* objectOf(const QModelIndex& index)
{
    return static_cast<TQModel_Base*>(index.internalPointer());
}

// The hint is trusted only if the list really holds the object there; otherwise the list is
// searched and the hint renewed. An object with hint 5 that moved to row 4 costs one search, and
// the next call is direct. An absent object gives -1. The hint is read from the object, so it must
// be alive.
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

// Doubles as a membership test: null and groups outside the model give -1, which callers use to
// reject them.
int TQGroupsModel::groupRow(const TQGroup* group) const
{
    return group ? rowIn(m_groups, group) : -1;
}

// hasIndex checks row and column against rowCount and columnCount, so the group list can be read
// below without another range test.
QModelIndex TQGroupsModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    if (!parent.isValid()) {
        TQGroup* group = m_groups.at(row);
        // Leaving the hint here spares a later parent() or indexFromObject() the search through
        // the list.
        group->m_rowHint = row;
        return createIndex(row, column, group);
    }
    TQModel_Base* object = objectOf(parent);
    if (object->m_type == TQModel_Base::GroupType) {
        TQGroupDevice* device = static_cast<TQGroup*>(object)->getDevice(row);
        if (!device)
            return QModelIndex();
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

// The row is that of the parent within its own level, not that of the index passed in. Groups have
// no parent, and an object detached from the level above gets an invalid index.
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
    // Only column 0 has children, as is usual for Qt tree models. An invalid index has column -1,
    // passes this test and gets the number of groups.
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

// The icon names do not follow the states one to one: a connecting device gets the offline icon,
// an offline one the logout icon. Other states show no icon.
QVariant TQGroupsModel::deviceIcon(const TQGroupDevice* device) const
{
    switch (device->devStatus()) {
    case TQDevice::DEV_ONLINE:
        return m_deviceIcon;
    case TQDevice::DEV_CONNECTING:
        return m_deviceOfflineIcon;
    case TQDevice::DEV_OFFLINE:
        return m_deviceLogoutIcon;
    default:
        return QVariant();
    }
}

QVariant TQGroupsModel::channelIcon(int status) const
{
    switch (status) {
    case TQGroupChannel::ClosedOffline:
        return m_channelDisconnectIcon;
    case TQGroupChannel::ClosedOnline:
        return m_channelIcon;
    case TQGroupChannel::OpenOnline:
        return m_channelPreviewIcon;
    case TQGroupChannel::OpenOffline:
        return m_channelOfflineOnPreviewIcon;
    default:
        return QVariant();
    }
}

QVariant TQGroupsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // Only the row under the drag gets a value. The empty variant elsewhere keeps "no drop line"
    // distinct from a false m_dropAbove.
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
            return m_groupIcon;
        case PlaybackCheckRole:
        case LocalPlaybackCheckRole:
            return kNoCheckBox;
        // Groups and devices return a state stored in the object, while a channel's mark is asked
        // from recordMark and alarmMark.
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
            return deviceIcon(device);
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
            // arg() fills the lowest marker number first, so %3 takes the second value. NO counts
            // from 0: a channel named Gate with NO 0 reads Gate(1).
            return QStringLiteral("%1(%3)").arg(channel->Name, QString::number(channel->NO + 1));
        case Qt::DecorationRole:
            return channelIcon(channel->playbackStatus());
        case LiveDecorationRole:
            return channelIcon(channel->previewStatus());
        case EmapDecorationRole: {
            const int status = channel->previewStatus();
            // The status serves as array index, hence the range test; only 0 to 3 have an alarm
            // icon, and anything else falls back to channelIcon.
            if (channel->m_onEmap && status >= 0 && status < 4)
                return m_channelAlarmIcons[status];
            return channelIcon(status);
        }
        case PlaybackCheckRole:
            return int(channel->m_checkState);
        case LocalPlaybackCheckRole:
            return TQSeam<TQGroupTreeHooks>::first([channel](TQGroupTreeHooks& h) { return h.localPlaybackMark(channel); });
        case RecordScheduleRole:
            return recordMark(channel);
        case AlarmStrategyRole:
            return alarmMark(channel);
        default:
            return QVariant();
        }
    }
    default:
        return QVariant();
    }
}

// Takes 2 for checked and 0 for unchecked; other values change nothing and return true. Being over
// the limit also returns true, so setData still emits modelCheckBoxChange. False comes only from a
// failed removal from the checked list.
bool TQGroupsModel::setPlaybackCheck(TQGroupChannel* channel, int value)
{
    if (value == 2) {
        const unsigned* windows = GlobalArg::supportPlayBackWnd();
        // The limit is read at each check. With a limit of 4, the fourth channel raises the
        // counter from 3 to 4 and the fifth is refused. Without a limit to read, every check is
        // refused.
        if (windows && unsigned(m_checkedCount) < *windows) {
            // Counter and list must change together, because the functions that drop deleted
            // channels lower both.
            ++m_checkedCount;
            m_checkedChannels.append(channel);
            channel->setCheckState(2);
        } else {
            Msg() << playbackLimitText();
        }
    } else if (value == 0) {
        if (!removeCheckedChannel(channel))
            return false;
        channel->setCheckState(0);
    }
    return true;
}

// The two mark roles go to their own setters for an object of any level; the playback roles act on
// channels only. What is ignored still returns true.
bool TQGroupsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid())
        return false;
    if (index.column() != 0)
        return true;
    TQModel_Base* object = objectOf(index);
    if (role == RecordScheduleRole)
        return setRecordMark(object, value.toInt());
    if (role == AlarmStrategyRole)
        return setAlarmMark(object, value.toInt());
    if (role != PlaybackCheckRole && role != LocalPlaybackCheckRole)
        return true;
    if (object->m_type != TQModel_Base::ChannelType)
        return true;
    // LocalPlaybackCheckRole stores nothing here and goes straight on to the signal.
    if (role == PlaybackCheckRole && !setPlaybackCheck(static_cast<TQGroupChannel*>(object), value.toInt()))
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

// Gives 0 for an invalid index. Whatever is neither group nor device is reported as a channel.
int TQGroupsModel::objectTypeFromindex(const QModelIndex& index) const
{
    if (!index.isValid())
        return 0;
    switch (objectOf(index)->m_type) {
    case TQModel_Base::GroupType:
        return GROUP_TYPE;
    case TQModel_Base::DeviceType:
        return GROUP_DEVICE_TYPE;
    default:
        return GROUP_CHANNEL_TYPE;
    }
}

// The caller has to learn the type from objectTypeFromindex before casting the result.
void* TQGroupsModel::objectPointFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? index.internalPointer() : nullptr;
}

QModelIndex TQGroupsModel::indexFromObjectPoint(void* object) const
{
    // The pointer may be anything: it is only compared, never followed.
    if (!object)
        return QModelIndex();
    // rowIn cannot be used here, because it reads the hint out of the object. The lists are
    // searched level by level instead, which takes time in proportion to the size of the tree.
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

// Unlike indexFromObjectPoint, this and its two overloads read the object, so they need null or a
// live one.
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

// Checks n itself instead of going through hasIndex, and leaves the row hint alone. Channels have
// no children and give an invalid index.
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

// Devices come in tree order, each with its row inside its own group. The indexes are plain, not
// persistent, so they must be used before rows change.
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

// A device gives just itself, a group its devices, and a channel nothing.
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
    // The test for more than 0 excludes both the first group and a row of -1 for an unknown one.
    return row > 0 ? m_groups.at(row - 1) : nullptr;
}

TQGroup* TQGroupsModel::nextGroup(TQGroup* group) const
{
    const int row = groupRow(group);
    // Without the test for 0 or more, an unknown group with row -1 would get row 0, the first
    // group, as its successor.
    return row >= 0 && row + 1 < m_groups.size() ? m_groups.at(row + 1) : nullptr;
}

TQGroupDevice* TQGroupsModel::getLastDevice(TQGroup* group) const
{
    return group && !group->devices().isEmpty() ? group->devices().last() : nullptr;
}

// Climbs from any level to the group above; a group's own index gives that group.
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
    // Returns a group only if the model still lists it, so callers need only test for null.
    return groupRow(group) >= 0 ? group : nullptr;
}

// Repaints. A dataChanged range never spans two parents, so a branch is
// announced row by row of each level.

void TQGroupsModel::update(TQGroup* group)
{
    // Stops for null or unknown groups. Otherwise the group, its devices and each device's
    // channels are announced as separate ranges: three devices with channels make five signals.
    const int row = groupRow(group);
    if (row < 0)
        return;
    const QModelIndex groupIndex = createIndex(row, 0, group);
    emit dataChanged(groupIndex, groupIndex);
    const QList<TQGroupDevice*>& devices = group->devices();
    if (devices.isEmpty())
        return;
    emit dataChanged(createIndex(0, 0, devices.first()), createIndex(int(devices.size()) - 1, 0, devices.last()));
    for (TQGroupDevice* device : devices) {
        const QList<TQGroupChannel*>& channels = device->m_channels;
        if (!channels.isEmpty())
            emit dataChanged(createIndex(0, 0, channels.first()),
                             createIndex(int(channels.size()) - 1, 0, channels.last()));
    }
}

void TQGroupsModel::checkStateChangeResponce()
{
    // sender() is set only while a signal is being delivered. Called directly, or by something
    // other than a group, this passes null and update() does nothing.
    update(qobject_cast<TQGroup*>(sender()));
}

void TQGroupsModel::localRecordScheduleStateChangeRes(QModelIndex index)
{
    emit dataChanged(index, index);
}

void TQGroupsModel::updateIndex(const QModelIndex& index)
{
    // Repaints the whole group branch, even when the index is that of a single channel.
    if (index.isValid())
        update(changeModelIndex(index));
}

// Announces channel rows only, one range per device; group and device rows are not repainted.
void TQGroupsModel::updateAllChanelsSatte()
{
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices()) {
            const QList<TQGroupChannel*>& channels = device->m_channels;
            if (!channels.isEmpty())
                emit dataChanged(createIndex(0, 0, channels.first()),
                                 createIndex(int(channels.size()) - 1, 0, channels.last()));
        }
}

// The channels may belong to different devices, so each is announced by itself. Those no longer in
// the tree are skipped.
void TQGroupsModel::updateChannelsForModel(QList<TQGroupChannel*> channels)
{
    for (TQGroupChannel* channel : std::as_const(channels)) {
        const QModelIndex i = indexFromObject(channel);
        if (i.isValid())
            emit dataChanged(i, i);
    }
}

// Repaints one device row and its channels, leaving the rest of the group alone. Nothing happens
// if the group does not list the device.
void TQGroupsModel::updateDevChIcon(TQGroup* group, TQGroupDevice* device)
{
    if (!group || !device)
        return;
    const int row = rowIn(group->devices(), device);
    if (row < 0)
        return;
    const QModelIndex deviceIndex = createIndex(row, 0, device);
    emit dataChanged(deviceIndex, deviceIndex);
    const QList<TQGroupChannel*>& channels = device->m_channels;
    if (!channels.isEmpty())
        emit dataChanged(createIndex(0, 0, channels.first()),
                         createIndex(int(channels.size()) - 1, 0, channels.last()));
}

// Repaints a single channel row. The renaming functions use it as well, so it must go on
// announcing all roles, not just the icon.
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

// Null is accepted, and so is a channel without a device, which updateChIcon turns away.
void TQGroupsModel::updateChannelhotSpot(TQGroupChannel* channel)
{
    if (channel)
        updateChIcon(channel->getGroupDev(), channel);
}
