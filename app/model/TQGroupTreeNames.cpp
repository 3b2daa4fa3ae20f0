/*
 * Gives groups, channels and placed devices of the tree new names. rename casts the index to its
 * row object and handles a channel or a group on the spot, while a placed device is renamed
 * through its device id, because one device can stand in several groups. That walk is shared with
 * renameDevice and also reaches the channels that virtual devices show of the device. On each path
 * the name changes in memory first, then the row is written, and modifyItemRequest is emitted
 * after the write.
 */
#include "TQGroupTreeNames.h"

#include "TQDevice.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupChannelTable.h"
#include "TQGroupDevice.h"
#include "TQGroupDeviceTable.h"
#include "TQGroupTable.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <TQLog.h>

namespace {

void renameToast(const QString& text)
{
    if (Model_MsgHelper* msg = Msg())
        *msg << text;
}

// A channel without a placed device, or a placed device without a group, is logged with -1 in
// place of the missing id.
void logChannelRename(const TQGroupChannel* channel)
{
    const TQGroupDevice* device = channel->getGroupDev();
    const TQGroup* group = device ? device->getGroup() : nullptr;
    TQLog::ModifyGroupChannelOperation(group ? group->ID : -1, device ? device->ID : -1, channel->ID);
}

} // namespace

int TQGroupTreeNames::rename(const QModelIndex& index, const QString& newName)
{
    if (!index.isValid()) {
        renameToast(LoadStringFromID(486));
        return -2;
    }
    // The pointer must have been stored in the index as a TQModel_Base pointer, and m_type must
    // match the object's real class, because the casts below are unchecked.
    auto* object = static_cast<TQModel_Base*>(index.internalPointer());
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        TQGroupDevice* device = channel->getGroupDev();
        if (!device || device->checkChannel(channel, CHECK_CHANNEL_NAME))
            return -1;
        for (const TQGroupChannel* other : std::as_const(device->m_channels)) {
            // Only channels of the same placed device are compared, case included. The channel
            // itself is left out, so giving it the name it already has passes this test.
            if (other != channel && other->Name == newName) {
                renameToast(QStringLiteral("Channel Name already exists"));
                return -1;
            }
        }
        channel->Name = newName;
        m_model.updateChIcon(device, channel);
        TQGroupChannelTable table;
        table.modifyGroupChannel(channel);
        logChannelRename(channel);
        emit m_model.modifyItemRequest(TQGroupsModel::GROUP_CHANNEL_TYPE, channel->ID, newName);
        return 0;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        // The name is tested before anything changes, so a taken name leaves the group as it was.
        if (m_model.exist(newName)) {
            renameToast(LoadStringFromID(475));
            return -1;
        }
        group->Name = newName;
        m_model.repaintRow(m_model.indexFromObject(group));
        TQGroupTable table;
        if (!table.modifyGroup(group)) {
            renameToast(LoadStringFromID(487));
            return -1;
        }
        emit m_model.modifyItemRequest(TQGroupsModel::GROUP_TYPE, group->ID, newName);
        TQLog::ModifyGroupOperation(group->ID);
        return 0;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        const TQGroup* group = device->getGroup();
        if (group && group->checkDevice(device, CHECK_DEVICE_NAME)) {
            renameToast(LoadStringFromID(488));
            return -1;
        }
        // DeviceID is the id of the device behind the row, while ID belongs to this placed row
        // alone; the walk compares DeviceID.
        return renameDeviceEverywhere(device->DeviceID, newName);
    }
    default:
        return -3;
    }
}

int TQGroupTreeNames::renameDevice(qint64 deviceId, const QString& newName)
{
    if (deviceId < 1)
        return -1;
    return renameDeviceEverywhere(deviceId, newName);
}

int TQGroupTreeNames::renameDeviceEverywhere(qint64 deviceId, const QString& name)
{
    for (TQGroup* group : std::as_const(m_groups)) {
        for (TQGroupDevice* device : group->devices()) {
            if (device->m_isVirtual) {
                // A virtual device keeps its own name; the channels it shows
                // of the renamed device say where they come from.
                for (TQGroupChannel* channel : std::as_const(device->m_channels)) {
                    if (!channel->m_device || channel->m_device->ID != deviceId)
                        continue;
                    // The three-argument arg fills all places in one pass, so a place marker
                    // inside the device name is not expanded again. NO counts from 0: for the name
                    // Gate and NO 2 the part in brackets becomes Gate_3.
                    channel->Name = QStringLiteral("%1(%2_%3)").arg(LoadStringFromID(1489), name,
                                                                      QString::number(channel->NO + 1));
                    m_model.updateChIcon(device, channel);
                    TQGroupChannelTable table;
                    table.modifyGroupChannel(channel);
                    logChannelRename(channel);
                    emit m_model.modifyItemRequest(TQGroupsModel::GROUP_CHANNEL_TYPE, channel->ID, channel->Name);
                }
                continue;
            }
            // The same device can be placed more than once, so the walk goes on after a match.
            if (device->DeviceID != deviceId)
                continue;
            if (!renamePlacedDevice(group, device, name))
                return -1;
        }
    }
    return 0;
}

bool TQGroupTreeNames::renamePlacedDevice(TQGroup* group, TQGroupDevice* placed, const QString& name)
{
    placed->Name = name;
    m_model.repaintRow(m_model.indexFromObject(placed));
    TQGroupDeviceTable table;
    if (!table.modifyGroupDevice(placed)) {
        renameToast(LoadStringFromID(489));
        return false;
    }
    emit m_model.modifyItemRequest(TQGroupsModel::GROUP_DEVICE_TYPE, placed->ID, name);
    TQLog::ModifyGroupDeviceOperation(group->ID, placed->ID);
    return true;
}

int TQGroupTreeNames::renameVirtualDevice(TQDevice* device, const QString& name)
{
    if (!device)
        return 0;
    const QList<TQGroup*> groups = m_groups;
    for (TQGroup* group : groups) {
        const QList<TQGroupDevice*> devices = group->devices();
        for (TQGroupDevice* placed : devices) {
            // A virtual device is found by the pointer to its device, not by DeviceID, and the
            // walk ends at the first match whether or not its row could be stored.
            if (!placed->m_isVirtual || placed->m_realDevice != device)
                continue;
            return renamePlacedDevice(group, placed, name) ? 0 : -1;
        }
    }
    return 0;
}
