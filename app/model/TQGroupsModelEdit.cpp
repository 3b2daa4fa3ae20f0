// Renaming and deleting items of the group tree, and the tree following the
// devices model: deleted devices, fallen channel counts, deleted member
// channels and renamed virtual devices.
//
// Rows leave in this order everywhere: the database row first (a refusal
// changes nothing), the channels unhooked from recording, the playback
// selection, the alarm linkage and the rights, the e-map told, the rows
// removed, and the objects deleted last, once no view holds an index of
// them (a live tile lets go of its channel when the channel is destroyed).
#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDeviceSessionHooks.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupChannelTable.h"
#include "TQGroupDevice.h"
#include "TQGroupDeviceTable.h"
#include "TQGroupTable.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQAutoTransaction.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <TQLogging.h>
#include <QDebug>
#include <QMutexLocker>

namespace {

// QMutexLocker accepts a null pointer and then locks nothing, so the callers pass this result on
// without testing it.
QMutex* scheduleMutex()
{
    return TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); });
}

void toast(const QString& text)
{
    if (Model_MsgHelper* msg = Msg())
        *msg << text;
}

qint64 groupIdOf(const TQGroupDevice* device)
{
    const TQGroup* group = device ? device->getGroup() : nullptr;
    return group ? group->ID : -1;
}

// Reaches group and device through the channel, so it needs a live channel; one without a device
// is logged with -1 for both.
void logChannelChange(const TQGroupChannel* channel)
{
    const TQGroupDevice* device = channel->getGroupDev();
    TQLog::ModifyGroupChannelOperation(groupIdOf(device), device ? device->ID : -1, channel->ID);
}

} // namespace

// --- renaming

int TQGroupsModel::treeItemmodify(const QModelIndex& index, QString& newName)
{
    // Returns 0 when renamed, -1 when the change is refused or cannot be stored, -2 for an invalid
    // index and -3 for another type. m_type alone decides the casts below.
    if (!index.isValid()) {
        toast(LoadStringFromID(486));
        return -2;
    }
    auto* object = static_cast<TQModel_Base*>(index.internalPointer());
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        TQGroupDevice* device = channel->getGroupDev();
        if (!device || device->checkChannel(channel, CHECK_CHANNEL_NAME))
            return -1;
        // Compares only within one device, so the same name under another device passes. The
        // channel itself is skipped: keeping its present name is no clash.
        for (const TQGroupChannel* other : std::as_const(device->m_channels)) {
            if (other != channel && other->Name == newName) {
                toast(QStringLiteral("Channel Name already exists"));
                return -1;
            }
        }
        channel->Name = newName;
        // This emits dataChanged without a role list, so views read the new name again as well as
        // the icon.
        updateChIcon(device, channel);
        TQGroupChannelTable table;
        table.modifyGroupChannel(channel);
        logChannelChange(channel);
        emit modifyItemRequest(GROUP_CHANNEL_TYPE, channel->ID, newName);
        return 0;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        if (exist(newName)) {
            toast(LoadStringFromID(475));
            return -1;
        }
        group->Name = newName;
        const QModelIndex row = indexFromObject(group);
        emit dataChanged(row, row);
        TQGroupTable table;
        if (!table.modifyGroup(group)) {
            toast(LoadStringFromID(487));
            return -1;
        }
        emit modifyItemRequest(GROUP_TYPE, group->ID, newName);
        TQLog::ModifyGroupOperation(group->ID);
        return 0;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        const TQGroup* group = device->getGroup();
        if (group && group->checkDevice(device, CHECK_DEVICE_NAME)) {
            toast(LoadStringFromID(488));
            return -1;
        }
        // The same device can be placed in several groups; going by DeviceID reaches its other
        // placements and the channels virtual devices show of it.
        return renameDeviceEverywhere(device->DeviceID, newName);
    }
    default:
        return -3;
    }
}

int TQGroupsModel::ModifyDeviceName(qint64 deviceId, const QString& newName)
{
    if (deviceId < 1)
        return -1;
    return renameDeviceEverywhere(deviceId, newName);
}

// Does not stop at the first match, since a device can have several placements. Returns 0 also
// when nothing matched, and -1 at the first placement that cannot be stored.
int TQGroupsModel::renameDeviceEverywhere(qint64 deviceId, const QString& name)
{
    for (TQGroup* group : std::as_const(m_groups)) {
        for (TQGroupDevice* device : group->devices()) {
            if (device->m_isVirtual) {
                // A virtual device keeps its own name; the channels it shows
                // of the renamed device say where they come from.
                for (TQGroupChannel* channel : std::as_const(device->m_channels)) {
                    // m_device becomes null when the device behind the channel is deleted, so it
                    // is tested before its ID is read.
                    if (!channel->m_device || channel->m_device->ID != deviceId)
                        continue;
                    // All values go in with one arg() call, so a percent sign in the device name
                    // is not taken for a marker. NO counts from 0: after a rename to Gate, NO 3
                    // ends in (Gate_4).
                    channel->Name = QStringLiteral("%1(%2_%3)").arg(LoadStringFromID(1489), name,
                                                                      QString::number(channel->NO + 1));
                    updateChIcon(device, channel);
                    TQGroupChannelTable table;
                    table.modifyGroupChannel(channel);
                    logChannelChange(channel);
                    emit modifyItemRequest(GROUP_CHANNEL_TYPE, channel->ID, channel->Name);
                }
                continue;
            }
            if (device->DeviceID != deviceId)
                continue;
            if (!renamePlacedDevice(group, device, name))
                return -1;
        }
    }
    return 0;
}

// Handles a single placement. The signal and the log entry follow only once the table has accepted
// the row; false ends the walk in renameDeviceEverywhere.
bool TQGroupsModel::renamePlacedDevice(TQGroup* group, TQGroupDevice* placed, const QString& name)
{
    placed->Name = name;
    const QModelIndex row = indexFromObject(placed);
    emit dataChanged(row, row);
    TQGroupDeviceTable table;
    if (!table.modifyGroupDevice(placed)) {
        toast(LoadStringFromID(489));
        return false;
    }
    emit modifyItemRequest(GROUP_DEVICE_TYPE, placed->ID, name);
    TQLog::ModifyGroupDeviceOperation(group->ID, placed->ID);
    return true;
}

// Renames at most one placement: the search ends at the first virtual one backed by this very
// object. A device that is not placed gives 0.
int TQGroupsModel::ModifyVirtualDevName(TQDevice* device, const QString& name)
{
    if (!device)
        return 0;
    const QList<TQGroup*> groups = m_groups;
    for (TQGroup* group : groups) {
        const QList<TQGroupDevice*> devices = group->devices();
        for (TQGroupDevice* placed : devices) {
            if (!placed->m_isVirtual || placed->m_realDevice != device)
                continue;
            return renamePlacedDevice(group, placed, name) ? 0 : -1;
        }
    }
    return 0;
}

// --- lookups

QList<int> TQGroupsModel::getChildChannlesFromItem(TQGroup* group) const
{
    QList<int> ids;
    if (group)
        for (TQGroupDevice* device : group->devices())
            ids.append(getChildChannlesFromItem(device));
    return ids;
}

QList<int> TQGroupsModel::getChildChannlesFromItem(TQGroupDevice* device) const
{
    // Copies the IDs out, so the list stays usable after the channels are deleted. A null device
    // gives an empty list.
    QList<int> ids;
    if (device)
        for (const TQGroupChannel* channel : std::as_const(device->m_channels))
            ids.append(int(channel->ID));
    return ids;
}

// --- deleting

QList<int> TQGroupsModel::removeChannelRows(TQGroupDevice* device, const QList<TQGroupChannel*>& channels)
{
    // Expects the database rows to be gone already. The list passed in must not be
    // device->m_channels itself, because that one shrinks while this one is walked. The IDs are
    // collected before the objects die.
    QList<int> ids;
    if (!device || channels.isEmpty())
        return ids;
    TQGroupDevice::unhookChannels(channels);
    for (const TQGroupChannel* channel : channels)
        ids.append(int(channel->ID));
    emit deleteItemForhotSpotDeleted(ids);
    const QModelIndex parent = indexFromObject(device);
    for (TQGroupChannel* channel : channels) {
        // Looked up afresh each time, since a removal shifts the rows behind it: when rows 4 and 6
        // leave in that order, the second is found at 5. Scattered rows need a begin and end pair
        // each.
        const int row = int(device->m_channels.indexOf(channel));
        if (row < 0)
            continue;
        beginRemoveRows(parent, row, row);
        device->m_channels.removeAt(row);
        endRemoveRows();
    }
    for (TQGroupChannel* channel : channels) {
        // Detached first, so the former parent no longer lists the channel among its children
        // while the channel is being destroyed.
        channel->setParent(nullptr);
        delete channel;
    }
    return ids;
}

// The callers, treeItemDelete and destroyDevResponse, deal with the database row and the e-map
// signal beforehand. A device that is not in the group is left untouched.
void TQGroupsModel::removeGroupDeviceRow(TQGroup* group, TQGroupDevice* device)
{
    const int row = int(group->devices().indexOf(device));
    if (row < 0)
        return;
    TQGroupDevice::unhookChannels(device->m_channels);
    device->subScribeAlarm(false);
    // Keyed by the ID of the placement, not by DeviceID; read before the object is deleted.
    m_GroupDevs.remove(int(device->ID));
    beginRemoveRows(indexFromObject(group), row, row);
    group->takeDevice(device);
    endRemoveRows();
    device->setParent(nullptr);
    delete device;
}

int TQGroupsModel::treeItemDelete(const QModelIndex& index)
{
    if (!index.isValid()) {
        toast(LoadStringFromID(486));
        return -2;
    }
    auto* object = static_cast<TQModel_Base*>(index.internalPointer());
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        TQGroupDevice* device = channel->getGroupDev();
        TQGroupChannelTable table;
        if (!device || !table.deleteGroupChannel(channel))
            return -1;
        // Emits deleteItemForhotSpotDeleted itself, so this case does not, unlike the two below.
        removeChannelRows(device, {channel});
        return 0;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        TQGroup* group = device->getGroup();
        TQGroupDeviceTable table;
        if (!group || !table.deleteGroupDevice(device))
            return -2;
        // Must come before the removal, because the IDs are read from channels that still have to
        // exist.
        emit deleteItemForhotSpotDeleted(getChildChannlesFromItem(device));
        removeGroupDeviceRow(group, device);
        return 0;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        const int row = groupRow(group);
        TQGroupTable table;
        if (row < 0 || !table.deleteGroup(group))
            return -1;
        emit deleteItemForhotSpotDeleted(getChildChannlesFromItem(group));
        const QList<TQGroupDevice*> devices = group->devices();
        // The devices get no row removals of their own, as the group leaves as one top-level row.
        // Only their hooks, alarm subscriptions and m_GroupDevs entries are undone singly.
        for (int i = int(devices.size()) - 1; i >= 0; --i) {
            TQGroupDevice* device = devices.at(i);
            TQGroupDevice::unhookChannels(device->m_channels);
            device->subScribeAlarm(false);
            m_GroupDevs.remove(int(device->ID));
        }
        beginRemoveRows(QModelIndex(), row, row);
        m_groups.removeAt(row);
        endRemoveRows();
        group->setParent(nullptr);
        delete group;
        return 0;
    }
    default:
        return -1;
    }
}

// A channel inside a virtual device is matched by that virtual device, others by m_device. The
// check state kept in the channel is not changed here.
void TQGroupsModel::UpdatecheckedChannelsFordelDevice(TQDevice* device)
{
    if (!device)
        return;
    // Runs backwards so that removeAt shifts no entry still to be visited. If entries 1 and 3 of
    // five match, 3 goes first, then 1, and the counter falls from 5 to 3 with the list.
    for (int i = int(m_checkedChannels.size()) - 1; i >= 0; --i) {
        const TQGroupChannel* channel = m_checkedChannels.at(i);
        const TQDevice* d = channel->m_inVirtualDevice ? channel->m_virtualDevice : channel->m_device;
        if (d && d->ID == device->ID) {
            m_checkedChannels.removeAt(i);
            --m_checkedCount;
        }
    }
}

void TQGroupsModel::updateVirtualChannelFordel(quint64 virtualChID)
{
    // Cast to quint64, -1 becomes 18446744073709551615; the test keeps that marker from being
    // compared like a real channel number.
    if (virtualChID == quint64(-1))
        return;
    for (int i = int(m_checkedChannels.size()) - 1; i >= 0; --i) {
        const TQGroupChannel* channel = m_checkedChannels.at(i);
        if (channel && channel->m_inVirtualDevice && channel->VirtualChID == virtualChID) {
            m_checkedChannels.removeAt(i);
            --m_checkedCount;
        }
    }
}

void TQGroupsModel::deleteTreeItemByDelRealDev(TQDevice* device)
{
    if (!device)
        return;
    // Held until the call returns; destroyDevResponse runs under it and takes no lock itself.
    QMutexLocker lock(scheduleMutex());
    const QList<TQGroup*> groups = m_groups;
    for (TQGroup* group : groups) {
        // A copy, because destroyDevResponse takes devices out of the group's own list during this
        // loop.
        const QList<TQGroupDevice*> devices = group->devices();
        for (TQGroupDevice* placed : devices) {
            // Virtual placements are not excepted: when the deleted device is itself the one
            // behind a virtual placement, that placement goes too.
            if (placed->m_realDevice == device) {
                destroyDevResponse(placed);
                continue;
            }
            // A virtual device keeps the channels it took from the device,
            // without a device behind them, as after a member went missing.
            for (TQGroupChannel* channel : std::as_const(placed->m_channels))
                if (channel->m_device == device)
                    channel->m_device = nullptr;
        }
    }
}

void TQGroupsModel::destroyDevResponse(TQGroupDevice* device)
{
    qCDebug(lcModel) << "TQGroupsModel::destroyDevResponse";
    TQGroup* group = device ? device->getGroup() : nullptr;
    // groupRow gives -1 for null too, so this one test covers a null device, a device without a
    // group and a group outside the model.
    if (groupRow(group) < 0) {
        qCDebug(lcModel) << "invalid group" << " TQGroupsModel::destroyDevResponse";
        return;
    }
    if (!group->devices().contains(device)) {
        qCDebug(lcModel) << "invalid device" << " TQGroupsModel::destroyDevResponse";
        return;
    }
    // The placed device goes whatever the database says: the device it
    // shows is going, and its row normally went with the device's.
    TQGroupDeviceTable table;
    if (!table.deleteGroupDevice(device))
        qWarning() << "placed device" << device->ID << "leaves the tree, its row could not be deleted";
    if (!device->m_channels.isEmpty())
        emit deleteItemForhotSpotDeleted(getChildChannlesFromItem(device));
    removeGroupDeviceRow(group, device);
}

// Only removes channels, adding none. The table rows go first, inside a transaction and with the
// tree merely read; the tree follows after the commit.
void TQGroupsModel::updateDevChannelNum(TQDevice* device)
{
    if (!device)
        return;
    const int count = int(device->ChannelNum);
    // The zero channel counts in the channel count while the device has
    // one; it goes only when the device no longer offers it.
    const bool zero = device->hasZeroChannel();
    // NO counts from 0. With a ChannelNum of 17 including a zero channel, 0 to 15 stay and 16 and
    // up go, except ZeroChannelNo. With 16 and no zero channel, everything from 16 up goes.
    auto goes = [count, zero](const TQGroupChannel* channel) {
        if (zero)
            return channel->NO != TQGroupChannel::ZeroChannelNo && int(channel->NO) >= count - 1;
        return int(channel->NO) >= count;
    };

    QMutexLocker lock(scheduleMutex());
    // Channels wait here until the commit has succeeded, so a failed one leaves the tree as it
    // was.
    QList<QPair<TQGroupDevice*, QList<TQGroupChannel*>>> removed;
    {
        TQAutoTransaction transaction;
        TQGroupChannelTable table;
        for (const TQGroup* group : std::as_const(m_groups)) {
            for (TQGroupDevice* placed : group->devices()) {
                if (!placed->m_realDevice || placed->m_isVirtual || placed->m_realDevice->ID != device->ID)
                    continue;
                QList<TQGroupChannel*> gone;
                for (int i = int(placed->m_channels.size()) - 1; i >= 0; --i) {
                    TQGroupChannel* channel = placed->m_channels.at(i);
                    // A channel whose row could not be deleted is not collected and so stays in
                    // the tree too.
                    if (goes(channel) && table.deleteGroupChannel(channel))
                        gone.append(channel);
                }
                if (!gone.isEmpty())
                    removed.append({placed, gone});
            }
        }
        // Rolled back: every channel is still stored, so every one stays.
        if (!transaction.commit())
            return;
    }
    for (const auto& entry : std::as_const(removed))
        removeChannelRows(entry.first, entry.second);
}

void TQGroupsModel::deltreeItemByVirtualChannel(quint64 deviceId, quint64 virtualChID)
{
    if (deviceId == quint64(-1) || virtualChID == quint64(-1))
        return;
    QMutexLocker lock(scheduleMutex());
    const QList<TQGroup*> groups = m_groups;
    for (TQGroup* group : groups) {
        for (TQGroupDevice* placed : group->devices()) {
            if (!placed->m_isVirtual || !placed->m_realDevice || quint64(placed->m_realDevice->ID) != deviceId)
                continue;
            QList<TQGroupChannel*> gone;
            TQGroupChannelTable table;
            for (TQGroupChannel* channel : std::as_const(placed->m_channels))
                if (channel->VirtualChID == virtualChID && table.deleteGroupChannel(channel))
                    gone.append(channel);
            // Called after the walk because it shortens placed->m_channels. With nothing collected
            // it returns at once, without a signal.
            removeChannelRows(placed, gone);
        }
    }
}
