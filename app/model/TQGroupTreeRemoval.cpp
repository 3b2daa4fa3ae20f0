/*
 * Takes channels, placed devices and groups out of the tree, on request through remove or because
 * a device or some of its channels went away. The public methods choose what goes and delete the
 * database rows; removeChannelRows and removeGroupDeviceRow then unhook the channels, take the
 * rows out of the model and free the objects. removeDevice, removeChannelsPastCount and
 * removeVirtualChannel lock the record-schedule mutex themselves, while remove and
 * removePlacedDevice lock nothing.
 */
#include "TQGroupTreeRemoval.h"

#include "TQDevice.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupChannelTable.h"
#include "TQGroupDevice.h"
#include "TQGroupDeviceTable.h"
#include "TQGroupTable.h"
#include "TQGroupTreeSearch.h"
#include "TQGroupTreeStrategies.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQAutoTransaction.h>
#include <TQLogging.h>

#include <QDebug>
#include <QMutexLocker>

// Works in separate passes: the ids are copied while the channels still exist, and all rows are
// out of the model before the first channel is deleted. The callers pass a list of their own, not
// the device's m_channels, so the loops do not depend on what takeChannel does to that list. An
// empty list sends no signal.
QList<int> TQGroupTreeRemoval::removeChannelRows(TQGroupDevice* device, const QList<TQGroupChannel*>& channels)
{
    QList<int> ids;
    if (!device || channels.isEmpty())
        return ids;
    TQGroupDevice::unhookChannels(channels);
    for (const TQGroupChannel* channel : channels)
        ids.append(int(channel->ID));
    emit m_model.deleteItemForhotSpotDeleted(ids);
    for (TQGroupChannel* channel : channels)
        m_model.takeChannel(device, channel);
    for (TQGroupChannel* channel : channels) {
        channel->setParent(nullptr);
        delete channel;
    }
    return ids;
}

void TQGroupTreeRemoval::removeGroupDeviceRow(TQGroup* group, TQGroupDevice* device)
{
    // A device that is not in this group is neither unhooked nor deleted. The caller has to tell
    // the e-map beforehand, since the channel ids cannot be read afterwards.
    if (!group->devices().contains(device))
        return;
    TQGroupDevice::unhookChannels(device->m_channels);
    device->subScribeAlarm(false);
    m_model.takeGroupDevice(group, device);
    device->setParent(nullptr);
    delete device;
}

int TQGroupTreeRemoval::remove(const QModelIndex& index)
{
    if (!index.isValid()) {
        if (Model_MsgHelper* msg = Msg())
            *msg << LoadStringFromID(486);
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
        removeChannelRows(device, {channel});
        return 0;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        TQGroup* group = device->getGroup();
        TQGroupDeviceTable table;
        if (!group || !table.deleteGroupDevice(device))
            return -2;
        emit m_model.deleteItemForhotSpotDeleted(TQGroupTreeSearch::channelIds(device));
        removeGroupDeviceRow(group, device);
        return 0;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        TQGroupTable table;
        // The group must have a row in the model before its database row is touched, so the order
        // of these two tests matters.
        if (!m_model.indexFromObject(group).isValid() || !table.deleteGroup(group))
            return -1;
        emit m_model.deleteItemForhotSpotDeleted(TQGroupTreeSearch::channelIds(group));
        const QList<TQGroupDevice*> devices = group->devices();
        // Goes from the last device to the first, so that taking one out does not shift the rows
        // still to come. devices is a copy, so the index stays valid whatever happens to the
        // group's own list.
        for (int i = int(devices.size()) - 1; i >= 0; --i) {
            TQGroupDevice* device = devices.at(i);
            TQGroupDevice::unhookChannels(device->m_channels);
            device->subScribeAlarm(false);
            m_model.m_GroupDevsRemoveLtem(device);
        }
        m_model.takeGroup(group);
        group->setParent(nullptr);
        delete group;
        return 0;
    }
    default:
        return -1;
    }
}

void TQGroupTreeRemoval::removeDevice(TQDevice* device)
{
    if (!device)
        return;
    QMutexLocker lock(TQGroupTreeStrategies::recordScheduleMutex());
    // Both lists are copied because removePlacedDevice takes entries out while the loops run.
    const QList<TQGroup*> groups = m_groups;
    for (TQGroup* group : groups) {
        const QList<TQGroupDevice*> devices = group->devices();
        for (TQGroupDevice* placed : devices) {
            if (placed->m_realDevice == device) {
                removePlacedDevice(placed);
                // The call above may have deleted placed, so its channels must not be read.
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

void TQGroupTreeRemoval::removePlacedDevice(TQGroupDevice* device)
{
    qCDebug(lcModel) << "TQGroupsModel::destroyDevResponse";
    TQGroup* group = device ? device->getGroup() : nullptr;
    // A null device gives a null group, and this test relies on indexFromObject returning no valid
    // index for it, as group is followed right below.
    if (!m_model.indexFromObject(group).isValid()) {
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
        emit m_model.deleteItemForhotSpotDeleted(TQGroupTreeSearch::channelIds(device));
    removeGroupDeviceRow(group, device);
}

void TQGroupTreeRemoval::removeChannelsPastCount(TQDevice* device)
{
    if (!device)
        return;
    const int count = int(device->ChannelNum);
    // The zero channel counts in the channel count while the device has
    // one; it goes only when the device no longer offers it.
    const bool zero = device->hasZeroChannel();
    // Channel numbers start at 0. With a count of 16 and no zero channel, 0 to 15 stay and 16
    // goes. With a zero channel, a count of 17 covers 16 ordinary ones, so the limit is 17 - 1 =
    // 16 and again 0 to 15 stay.
    auto goes = [count, zero](const TQGroupChannel* channel) {
        if (zero)
            return channel->NO != TQGroupChannel::ZeroChannelNo && int(channel->NO) >= count - 1;
        return int(channel->NO) >= count;
    };

    QMutexLocker lock(TQGroupTreeStrategies::recordScheduleMutex());
    QList<QPair<TQGroupDevice*, QList<TQGroupChannel*>>> removed;
    {
        // Inside this block rows are deleted and channels only collected; the tree itself changes
        // after the commit has succeeded.
        TQAutoTransaction transaction;
        TQGroupChannelTable table;
        for (const TQGroup* group : std::as_const(m_groups)) {
            for (TQGroupDevice* placed : group->devices()) {
                if (!placed->m_realDevice || placed->m_isVirtual || placed->m_realDevice->ID != device->ID)
                    continue;
                QList<TQGroupChannel*> gone;
                // Back to front, so that the later removal takes the last rows first and the
                // positions of the others hold. A channel whose row cannot be deleted is not
                // collected and stays in the tree.
                for (int i = int(placed->m_channels.size()) - 1; i >= 0; --i) {
                    TQGroupChannel* channel = placed->m_channels.at(i);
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

void TQGroupTreeRemoval::removeVirtualChannel(quint64 deviceId, quint64 virtualChID)
{
    if (deviceId == quint64(-1) || virtualChID == quint64(-1))
        return;
    QMutexLocker lock(TQGroupTreeStrategies::recordScheduleMutex());
    const QList<TQGroup*> groups = m_groups;
    for (TQGroup* group : groups) {
        for (TQGroupDevice* placed : group->devices()) {
            if (!placed->m_isVirtual || !placed->m_realDevice || quint64(placed->m_realDevice->ID) != deviceId)
                continue;
            // Collected first and removed after the loop, because m_channels must not change while
            // it is being walked.
            QList<TQGroupChannel*> gone;
            TQGroupChannelTable table;
            for (TQGroupChannel* channel : std::as_const(placed->m_channels))
                if (channel->VirtualChID == virtualChID && table.deleteGroupChannel(channel))
                    gone.append(channel);
            removeChannelRows(placed, gone);
        }
    }
}
