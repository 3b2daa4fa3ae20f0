/*
 * Places a whole device or a single channel in the group tree at a target row. An object is stored
 * in its table first, because its row id is needed for the rights and the operation log, and is
 * then inserted into the model. A device import runs in one transaction and notes what it
 * inserted, so that a failed commit can be taken back from the tree; a single channel is stored
 * without a transaction of its own here.
 */
#include "TQGroupTreeImport.h"

#include "TQChannelRight.h"
#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDeviceKind.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupChannelTable.h"
#include "TQGroupDevice.h"
#include "TQGroupDeviceTable.h"
#include "TQGroupsModel.h"
#include "TQUser.h"
#include "TQVirtualChannel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQLog.h>

namespace {

void importToast(int text)
{
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(text);
}

// Numbers count from 1 for the operator; 0 names the zero channel.
QString newChannelName(int n)
{
    return LoadStringFromID(477).arg(n);
}

QString newMemberName(const QString& device, int n)
{
    return LoadStringFromID(478).arg(device, QString::number(n));
}

// The status a new channel takes: its own record where the device keeps
// one per channel, else the device's.
int newChannelStatus(const TQDevice* device, int no, bool byRecord)
{
    if (!device)
        return TQDevice::DEV_OFFLINE;
    // Only state 2 of the channel's own record counts as online; any other value makes the channel
    // offline. A device without such records falls through to its own status.
    if (byRecord && device->hasChannelInfo())
        return device->channelConnectState(no) == 2 ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE;
    return device->devStatus();
}

// Compares by address and port, so two device objects for the same endpoint match. A null never
// matches, not even another null.
bool sameDeviceAddress(const TQDevice* a, const TQDevice* b)
{
    return a && b && a->Address == b->Address && a->Port == b->Port;
}

// Deletes at once, so the object must not be in the model any more; takeBack() takes it out first.
void discardUnplaced(TQModel_Base* object)
{
    object->setParent(nullptr);
    delete object;
}

// Stores a new placed device of the group and finds its row: at the target
// device, else last. Null when refused, with the import's result code.
TQGroupDevice* storePlacedDevice(TQDevice* device, TQGroup* group, const QModelIndex& target, bool isVirtual,
                                 int& row, int& refused)
{
    // The order number is the count before the insertion: in a group with three devices the new
    // one gets 3.
    auto* placed = new TQGroupDevice(device, ushort(group->devices().size()), group);
    placed->setParent(nullptr);
    if (isVirtual)
        placed->m_isVirtual = true;
    TQGroupDeviceTable devices;
    if (!devices.addGroupDevice(placed)) {
        discardUnplaced(placed);
        refused = -1;
        return nullptr;
    }
    row = int(group->devices().size());
    if (static_cast<TQModel_Base*>(target.internalPointer())->m_type == TQModel_Base::DeviceType) {
        row = int(group->devices().indexOf(static_cast<TQGroupDevice*>(target.internalPointer())));
        if (row < 0) {
            importToast(482);
            discardUnplaced(placed);
            refused = -100;
            return nullptr;
        }
    }
    return placed;
}

} // namespace

// The right is keyed by the user's and the channel's ID, so the channel must already be stored.
// For users who are not administrators nothing is added in memory.
void TQGroupTreeImport::grantAdministrator(TQGroupChannel* channel)
{
    const TQUser* user = Model_ServiceLocator::getCurUser();
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (!channel || !user || !rights || user->Type != TQUser::Administrator)
        return;
    // The database grants every administrator a new channel by trigger;
    // the logged-in one holds it in memory at once.
    auto* right = new TQChannelRight(nullptr);
    right->initSuperRight(user->ID, channel->ID);
    rights->getchannlesRight().append(right);
}

// The channel must be stored before this call, as the right and the log entry use its ID. Right
// and status are set before the insertion, so the row has both when the views first see it.
void TQGroupTreeImport::appendChannel(TQGroupDevice* device, TQGroupChannel* channel, int row, int status)
{
    grantAdministrator(channel);
    TQLog::AddGroupChannelOperation(device->GroupID, device->ID, channel->ID);
    channel->syncStatusWithDevice(status);
    m_model.insertChannel(device, channel, row);
    // Noted only during a device import, for takeBack().
    if (m_placing)
        m_placing->channels.append(channel);
}

void TQGroupTreeImport::appendGroupDevice(TQGroup* group, TQGroupDevice* device, int row)
{
    m_model.insertGroupDevice(group, device, row);
    TQLog::AddGroupDeviceOperation(group->ID, device->ID);
    // One pointer is enough, since an import places at most one new device. It stays null when the
    // channels go to a device already in the group.
    if (m_placing)
        m_placing->device = device;
}

// Returns 1 when something was placed, 2 when the target is a channel, 0 for an invalid target,
// nothing new or a failed commit, and a negative code when a new placement is refused.
int TQGroupTreeImport::importDevice(TQDevice* device, const QModelIndex& target)
{
    if (!target.isValid() || !device)
        return 0;
    auto* object = static_cast<TQModel_Base*>(target.internalPointer());
    if (object->m_type == TQModel_Base::ChannelType) {
        importToast(479);
        return 2;
    }
    // A device as target stands for its group: the new device is placed beside it.
    TQGroup* group = object->m_type == TQModel_Base::DeviceType ? static_cast<TQGroupDevice*>(object)->getGroup()
                                                                 : static_cast<TQGroup*>(object);
    if (!group)
        return 0;

    // The log lives on this stack frame, so m_placing points at it only while the import runs and
    // is cleared before the function goes on.
    Placed log;
    m_placing = &log;
    int result = 0;
    bool committed = false;
    {
        // The inner block ends the transaction object before takeBack() touches the tree. The
        // result of the import counts only if commit() succeeds.
        TQAutoTransaction transaction;
        result = device->IsVirtualDevice ? importVirtualDevice(device, target, group)
                                         : importRealDevice(device, target, group);
        committed = transaction.commit();
    }
    m_placing = nullptr;
    if (committed)
        return result;
    takeBack(log);
    importToast(484);
    return 0;
}

// Undoes the import in memory only: rights, model rows and objects. The rights go first, while the
// channels still exist.
void TQGroupTreeImport::takeBack(const Placed& log)
{
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    for (TQGroupChannel* channel : log.channels) {
        if (rights)
            rights->delChannelRight(channel);
        // Channels of the newly placed device are deleted by its destructor, so deleting them here
        // too would free them twice. Only channels added to an older placement are taken out one
        // by one.
        if (channel->getGroupDev() == log.device)
            continue;
        m_model.takeChannel(channel->getGroupDev(), channel);
        discardUnplaced(channel);
    }
    if (TQGroupDevice* device = log.device) {
        m_model.takeGroupDevice(device->getGroup(), device);
        discardUnplaced(device);
    }
}

int TQGroupTreeImport::importRealDevice(TQDevice* device, const QModelIndex& target, TQGroup* group)
{
    const int count = int(device->ChannelNum);
    const bool hybrid = device->devKind() == DeviceKind::AnalogIpRecorder;
    const int analog = device->loginReply().analogChannelCount();
    // With ChannelNum 17 and a zero channel, j 0 to 15 give names 1 to 16 and numbers 0 to 15,
    // while j 16 gets name number 0 and ZeroChannelNo. The owner must be stored already, since the
    // channel takes its ID.
    auto build = [&](int j, TQGroupDevice* owner) {
        QString name = newChannelName(j + 1);
        ushort no = ushort(j);
        if (device->hasZeroChannel() && j == count - 1) {
            name = newChannelName(0);
            // On a hybrid recorder with 16 analog channels, j 16 is the first to get the prefix.
            // The zero channel is tested first and so never gets it.
            no = TQGroupChannel::ZeroChannelNo;
        } else if (hybrid && j >= analog) {
            name = QStringLiteral("IP - ") + name;
        }
        auto* channel = new TQGroupChannel(name, no, owner->ID, ushort(j), nullptr);
        channel->m_device = device;
        return channel;
    };

    // A device already placed in this group is not placed again; the import only adds the channels
    // that placement lacks.
    TQGroupDevice* existing = nullptr;
    for (TQGroupDevice* placed : group->devices())
        if (placed->DeviceID == device->ID) {
            existing = placed;
            break;
        }

    TQGroupChannelTable table;
    if (existing) {
        int added = 0;
        for (int j = 0; j < count; ++j) {
            TQGroupChannel* channel = build(j, existing);
            // checkChannel() compares a channel with the others in the list, so the candidate
            // joins it just for the test. It must leave again before insertChannel() puts it in
            // for real.
            existing->m_channels.append(channel);
            const bool present = existing->checkChannel(channel, CHECK_CHANNEL_NO) != 0;
            existing->m_channels.removeLast();
            // A channel already present is not written, because the test stops before the insert.
            // Either way the candidate is deleted and the loop goes on.
            if (present || !table.addGroupChannel(channel)) {
                discardUnplaced(channel);
                continue;
            }
            appendChannel(existing, channel, int(existing->m_channels.size()),
                          newChannelStatus(device, channel->NO, true));
            ++added;
        }
        if (added > 0)
            return 1;
        importToast(480);
        return 0;
    }
    // Refused before any row is written, so no empty placement is left behind.
    if (count == 0) {
        importToast(481);
        return -3;
    }

    int row = 0;
    int refused = 0;
    TQGroupDevice* placed = storePlacedDevice(device, group, target, false, row, refused);
    if (!placed)
        return refused;
    placed->subScribeAlarm(true);
    // The device enters the tree before its channels, which are inserted beneath it.
    appendGroupDevice(group, placed, row);
    // Only these two kinds take each channel's own state here; on other kinds the channels start
    // with the device's status.
    const bool byRecord = device->devKind() == DeviceKind::IpChannelRecorder || device->devKind() == DeviceKind::AnalogIpRecorder;
    for (int j = 0; j < count; ++j) {
        TQGroupChannel* channel = build(j, placed);
        if (!table.addGroupChannel(channel)) {
            discardUnplaced(channel);
            continue;
        }
        appendChannel(placed, channel, int(placed->m_channels.size()), newChannelStatus(device, channel->NO, byRecord));
    }
    return 1;
}

int TQGroupTreeImport::importVirtualDevice(TQDevice* device, const QModelIndex& target, TQGroup* group)
{
    const QList<TQVirtualChannel*> members = device->GetVirtualChsList();
    // The smaller count keeps members.at(j) in range: ChannelNum 8 with five members gives 5.
    const int count = std::min(int(device->ChannelNum), int(members.size()));
    if (count == 0) {
        importToast(481);
        return -3;
    }
    // The channel keeps two devices apart: m_device is the member's real device, with the number
    // the channel has there, and m_virtualDevice is the device being placed.
    auto build = [&](int j, TQGroupDevice* owner, int order) {
        const TQVirtualChannel* member = members.at(j);
        const TQDevice* real = member->RealDevice;
        const QString realName = real ? real->Name : QString();
        QString name = newMemberName(realName, member->ChannelNo + 1);
        ushort no = ushort(member->ChannelNo);
        if (device->hasZeroChannel() && j == count - 1) {
            name = newMemberName(realName, 0);
            no = TQGroupChannel::ZeroChannelNo;
        }
        auto* channel = new TQGroupChannel(name, no, owner->ID, ushort(order), nullptr);
        channel->m_device = member->RealDevice;
        channel->VirtualChID = quint64(member->ID);
        channel->m_virtualDevice = device;
        channel->m_inVirtualDevice = true;
        return channel;
    };
    // Members may belong to different real devices, so the status is worked out for each channel
    // from its own one.
    auto status = [](const TQGroupChannel* channel) {
        const TQDevice* real = channel->m_device;
        return newChannelStatus(real, channel->NO, real && real->devKind() == DeviceKind::IpChannelRecorder);
    };

    TQGroupDevice* existing = nullptr;
    for (TQGroupDevice* placed : group->devices())
        if (placed->DeviceID == device->ID) {
            existing = placed;
            break;
        }

    TQGroupChannelTable table;
    if (existing) {
        int added = 0;
        for (int j = 0; j < count; ++j) {
            // The order number follows the list as it grows: with four channels present the first
            // one added gets 4 and the next 5.
            TQGroupChannel* channel = build(j, existing, int(existing->m_channels.size()));
            existing->m_channels.append(channel);
            // Compared by member ID and not by number, since channels of different real devices
            // may share a number.
            const bool present = existing->checkChannel(channel, CHECK_VIRTUAL_CH_ID) != 0;
            existing->m_channels.removeLast();
            if (present || !table.addGroupChannel(channel)) {
                discardUnplaced(channel);
                continue;
            }
            appendChannel(existing, channel, int(existing->m_channels.size()), status(channel));
            ++added;
        }
        if (added > 0)
            return 1;
        importToast(480);
        return 0;
    }

    int row = 0;
    int refused = 0;
    TQGroupDevice* placed = storePlacedDevice(device, group, target, true, row, refused);
    if (!placed)
        return refused;
    placed->subScribeAlarm(true);
    appendGroupDevice(group, placed, row);
    for (int j = 0; j < count; ++j) {
        // The order number is the member's position, so a member that cannot be stored leaves a
        // gap: 0, 2 if the second fails. The order of the others still holds.
        TQGroupChannel* channel = build(j, placed, j);
        if (!table.addGroupChannel(channel)) {
            discardUnplaced(channel);
            continue;
        }
        appendChannel(placed, channel, int(placed->m_channels.size()), status(channel));
    }
    return 1;
}

// Takes over the channel: a refusal or failed insert below deletes it, so the caller must not use
// it afterwards. Returns 0 when placed, 1 when nothing could be done, and a negative code when the
// target does not fit or already has the channel.
int TQGroupTreeImport::importChannel(TQGroupChannel* channel, const QModelIndex& target)
{
    if (!channel)
        return 1;
    if (!target.isValid()) {
        discardUnplaced(channel);
        return 1;
    }
    const bool isVirtual = channel->m_inVirtualDevice;
    TQDevice* real = channel->m_device;
    TQDevice* shown = isVirtual ? channel->m_virtualDevice : channel->m_device;
    // Must be worked out before NO is replaced below: with ChannelNum 17, number 16 is the zero
    // channel, as 16 + 1 equals 17. The duplicate test and the status then use ZeroChannelNo.
    const bool zero = real && real->hasZeroChannel() && quint32(channel->NO) + 1 == real->ChannelNum;
    const QString realName = real ? real->Name : QString();
    const int n = zero ? 0 : channel->NO + 1;
    channel->Name = isVirtual ? newMemberName(realName, n) : newChannelName(n);
    if (zero)
        channel->NO = TQGroupChannel::ZeroChannelNo;
    channel->StreamType = 0;
    channel->StreamContent = 0;
    channel->StreamProtocol = 0;
    const int status = newChannelStatus(real, channel->NO, real && real->devKind() == DeviceKind::IpChannelRecorder);

    // A virtual device matches only as the same object, a real one by address and port.
    auto showsSame = [&](const TQGroupDevice* g) {
        return isVirtual ? (channel->m_virtualDevice && g->m_realDevice == channel->m_virtualDevice)
                         : sameDeviceAddress(g->m_realDevice, real);
    };
    // The channel joins the list only for the comparison, as in the device import, and the list is
    // unchanged afterwards.
    auto present = [&](TQGroupDevice* g) {
        g->m_channels.append(channel);
        const bool found = g->checkChannel(channel, isVirtual ? CHECK_VIRTUAL_CH_ID : CHECK_CHANNEL_NO) != 0;
        g->m_channels.removeLast();
        return found;
    };
    auto store = [&](TQGroupDevice* g) {
        // Set before the insert, because it ties the channel to its placement.
        channel->GroupDeviceID = g->ID;
        TQGroupChannelTable table;
        return table.addGroupChannel(channel);
    };

    auto* object = static_cast<TQModel_Base*>(target.internalPointer());
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* at = static_cast<TQGroupChannel*>(object);
        TQGroupDevice* g = at->getGroupDev();
        // Compares with the target channel's own device. In a virtual placement that is the
        // virtual device, so a member may be added beside one from another real device.
        const bool same = isVirtual ? (channel->m_virtualDevice && at->m_virtualDevice == channel->m_virtualDevice)
                                    : sameDeviceAddress(at->m_device, real);
        if (!same) {
            importToast(485);
            discardUnplaced(channel);
            return -3;
        }
        if (!g || present(g)) {
            if (g)
                importToast(483);
            discardUnplaced(channel);
            return g ? -5 : 1;
        }
        if (!g->getGroup() || !store(g)) {
            discardUnplaced(channel);
            return 1;
        }
        // The new channel takes the target's position and the target moves down.
        appendChannel(g, channel, int(g->m_channels.indexOf(at)), status);
        return 0;
    }
    case TQModel_Base::DeviceType: {
        auto* g = static_cast<TQGroupDevice*>(object);
        if (!showsSame(g)) {
            importToast(485);
            discardUnplaced(channel);
            return -2;
        }
        if (present(g)) {
            importToast(483);
            discardUnplaced(channel);
            return -4;
        }
        if (!store(g)) {
            importToast(484);
            discardUnplaced(channel);
            return 1;
        }
        appendChannel(g, channel, int(g->m_channels.size()), status);
        return 0;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        // The first placement showing the device decides. If it already has the channel, the
        // import is refused without trying later placements. Here -2 means a duplicate, while for
        // a device target it means another device.
        for (TQGroupDevice* g : group->devices()) {
            if (!showsSame(g))
                continue;
            if (present(g)) {
                importToast(483);
                discardUnplaced(channel);
                return -2;
            }
            channel->OrderNum = ushort(g->m_channels.size());
            if (!store(g)) {
                importToast(484);
                discardUnplaced(channel);
                return 1;
            }
            appendChannel(g, channel, int(g->m_channels.size()), status);
            return 0;
        }
        // Reached only when no placement in the group shows the device, so one is created for this
        // single channel. It is stored before the channel, which needs its ID.
        auto* placed = new TQGroupDevice(group);
        placed->setParent(nullptr);
        placed->GroupID = group->ID;
        placed->DeviceID = shown ? shown->ID : -1;
        placed->Name = shown ? shown->Name : QString();
        placed->m_realDevice = shown;
        placed->m_isVirtual = isVirtual;
        TQGroupDeviceTable devices;
        if (!devices.addGroupDevice(placed)) {
            discardUnplaced(placed);
            discardUnplaced(channel);
            return 1;
        }
        placed->createConnect();
        appendGroupDevice(group, placed, int(group->devices().size()));
        channel->OrderNum = 0;
        if (!store(placed)) {
            discardUnplaced(channel);
            return 1;
        }
        appendChannel(placed, channel, 0, status);
        return 0;
    }
    default:
        return 1;
    }
}
