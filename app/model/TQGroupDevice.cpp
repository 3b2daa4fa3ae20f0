/*
 * Links a device placed in a group to the real or virtual device behind it and owns the channels
 * shown below it. init() makes these links, and the status, rights and alarm methods rely on them.
 * Device status flows down into the channels, while for a virtual device the channels' state is
 * also summed up into the status of the virtual device itself. Removing channels follows a fixed
 * path: they are first unhooked from recording, alarm linkage, check marks and rights, and only
 * then deleted.
 */
#include "TQGroupDevice.h"
#include "AlarmRecordSink.h"
#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDevicesModel.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupChannelTable.h"
#include "TQGroupTreeHooks.h"
#include "TQGroupsModel.h"
#include "TQVirtualChannel.h"

#include <Model_ServiceLocator.h>
#include <TQSeam.h>

#include <TQLogging.h>
#include <QDebug>

TQGroupDevice::TQGroupDevice(TQModel_Base* parent)
    : TQModel_Base(DeviceType, parent)
{
}

TQGroupDevice::TQGroupDevice(TQDevice* device, ushort orderNum, TQGroup* group)
    : TQModel_Base(DeviceType, group)
    , OrderNum(orderNum)
    , m_realDevice(device)
{
    // Without a device the object keeps its default name and device ID, and createConnect()
    // connects nothing.
    if (device) {
        Name = device->Name;
        DeviceID = device->ID;
        m_isVirtual = device->IsVirtualDevice;
    }
    if (group)
        GroupID = group->ID;
    createConnect();
    qCDebug(lcModel).noquote() << "addGroupDevice" << ('"' + Name + '"');
}

TQGroupDevice::TQGroupDevice(const QString& name, int id, TQGroup* group)
    : TQModel_Base(DeviceType, group)
    , Name(name)
    , m_group(group)
{
    // No device is linked or connected here, so devStatus() reports connecting until init() finds
    // one by DeviceID.
    ID = id;
    if (group)
        GroupID = group->ID;
}

TQGroupDevice::~TQGroupDevice()
{
    // This only frees the channels. Recording, alarm linkage and rights are released by
    // unhookChannels(), which is not called from here.
    for (int i = m_channels.size() - 1; i >= 0; --i) {
        TQGroupChannel* channel = m_channels.at(i);
        channel->setParent(nullptr);
        delete channel;
    }
    m_channels.clear();
    m_group = nullptr;
    m_realDevice = nullptr;
}

TQGroup* TQGroupDevice::getGroup() const
{
    // The group is taken from the parent, so it follows when TQGroup::insertDevice() moves the
    // device.
    return qobject_cast<TQGroup*>(parent());
}

TQGroupDevice* TQGroupDevice::nextDevice() const
{
    const TQGroup* group = getGroup();
    if (!group)
        return nullptr;
    const int i = group->devices().indexOf(const_cast<TQGroupDevice*>(this));
    // The test matters: for a device missing from the list, -1 + 1 would return the group's first
    // device.
    return i >= 0 ? group->getDevice(i + 1) : nullptr;
}

TQGroupDevice* TQGroupDevice::previousDevice() const
{
    const TQGroup* group = getGroup();
    if (!group)
        return nullptr;
    const int i = group->devices().indexOf(const_cast<TQGroupDevice*>(this));
    // Covers both the first device and one that is not in the list.
    return i > 0 ? group->getDevice(i - 1) : nullptr;
}

void TQGroupDevice::createConnect()
{
    // The constructor and each init() come through here. Without the unique connection a repeated
    // init() would deliver one destroyedRequest several times.
    if (m_realDevice)
        connect(m_realDevice, &TQModel_Base::destroyedRequest, this, &TQGroupDevice::destoryResponse,
                Qt::UniqueConnection);
}

void TQGroupDevice::init()
{
    TQGroupChannelTable table;
    // The rows are found by this object's ID, which must be set before.
    init(table.getGroupChannels(this));
}

void TQGroupDevice::init(const QList<TQGroupChannel*>& channels)
{
    // The present channels are deleted first, so the new list must not contain any of them.
    for (TQGroupChannel* channel : std::as_const(m_channels)) {
        channel->setParent(nullptr);
        delete channel;
    }
    m_channels.clear();

    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    // Looked up again by DeviceID on each load. If the device is not found, m_isVirtual turns
    // false and the channels get a null m_device. Both members must be settled before the loop
    // below, which depends on them.
    m_realDevice = devices ? devices->getDevice(DeviceID) : nullptr;
    m_isVirtual = m_realDevice && m_realDevice->IsVirtualDevice;

    m_channels = channels;
    for (int i = 0; i < m_channels.size(); ++i) {
        TQGroupChannel* channel = m_channels.at(i);
        channel->setParent(this);
        channel->m_rowHint = i;
        channel->m_inVirtualDevice = m_isVirtual;
        if (m_isVirtual) {
            // A channel whose member channel is gone stays in the tree
            // without a device, so the operator can see and delete it.
            if (const TQVirtualChannel* member = m_realDevice->GetVirtualChInfo(channel->VirtualChID)) {
                channel->m_device = member->RealDevice;
                // The member's channel number replaces the stored one in memory: a row with NO 0
                // that shows member channel 5 gets NO 5. Masks and status reports of the member
                // device can then be matched by NO.
                channel->NO = ushort(member->ChannelNo);
            }
            channel->m_virtualDevice = m_realDevice;
        } else {
            channel->m_device = m_realDevice;
        }
        // From here on each setCheckState() of the channel makes this device recount.
        channel->m_checkOwner = this;
    }
    createConnect();
}

bool TQGroupDevice::setCheckState(uchar state)
{
    // Without channels nothing is stored and no signal is sent.
    if (m_channels.isEmpty())
        return false;
    for (TQGroupChannel* channel : std::as_const(m_channels))
        channel->setCheckState(state);
    // Each channel above has already made this device recount and signal. The recount counts only
    // channels in state 2, so a requested 1 would have ended as 0; storing the state last keeps
    // the requested value.
    m_checkState = state;
    emit checkStateChange();
    return true;
}

QList<TQGroupChannel*> TQGroupDevice::getChannelChecked()
{
    QList<TQGroupChannel*> checked;
    for (TQGroupChannel* channel : std::as_const(m_channels)) {
        if (channel->m_checkState == 2) {
            checked.append(channel);
            // Cleared without a signal, so the device's own m_checkState is not recounted;
            // TQGroup::getChannelCkecked() resets it afterwards.
            channel->m_checkState = 0;
        }
    }
    return checked;
}

void TQGroupDevice::channelcheckStateChangeresponse()
{
    const int n = m_channels.size();
    int checked = 0;
    for (const TQGroupChannel* channel : m_channels)
        if (channel->m_checkState == 2)
            ++checked;
    // One checked channel of three gives 1. No channels at all give 2, which is why the group's
    // recount leaves empty devices out.
    if (n == 0 || checked == n)
        m_checkState = 2;
    else if (checked == 0)
        m_checkState = 0;
    else
        m_checkState = 1;
    emit checkStateChange();
}

void TQGroupDevice::destoryResponse()
{
    qCDebug(lcModel) << "destoryResponse()";
    // Hands on the request of the device behind this one with this object as the argument;
    // TQGroup::destroyedResponse() receives it and signals in turn.
    emit destroyedRequest(this);
}

int TQGroupDevice::checkChannel(TQGroupChannel* channel, checkType_e kind) const
{
    if (!channel)
        return 0;
    // This is -1 for a channel not yet added, which is then compared with every channel.
    const int self = m_channels.indexOf(channel);
    for (int i = 0; i < m_channels.size(); ++i) {
        if (i == self)
            continue;
        const TQGroupChannel* other = m_channels.at(i);
        // The result tells which property clashed: 3 the member channel, 2 the name, 1 the number.
        // A kind meant for devices gives 0.
        switch (kind) {
        case CHECK_VIRTUAL_CH_ID:
            if (other->VirtualChID == channel->VirtualChID)
                return 3;
            break;
        case CHECK_CHANNEL_NAME:
            if (other->Name == channel->Name)
                return 2;
            break;
        case CHECK_CHANNEL_NO:
            if (other->NO == channel->NO)
                return 1;
            break;
        default:
            return 0;
        }
    }
    return 0;
}

void TQGroupDevice::cerateGroupChannels(uint count, QObject* parent)
{
    // A count of 4 gives the numbers 0 to 3, which also serve as order numbers. No rows are
    // written, and m_device and m_checkOwner stay null, unlike after init().
    for (uint i = 0; i < count; ++i)
        m_channels.append(new TQGroupChannel(QString(), ushort(i), ID, ushort(i), parent));
}

void TQGroupDevice::unhookChannels(const QList<TQGroupChannel*>& channels)
{
    using Hooks = TQSeam<TQGroupTreeHooks>;
    if (channels.isEmpty())
        return;
    // The recording worker stops each channel's stream under its own lock;
    // the strategies' lists change under the schedule mutex, which the
    // callers hold.
    for (TQGroupChannel* channel : channels) {
        Hooks::each([channel](TQGroupTreeHooks& h) {
            h.stopRecordForDelChannel(channel);
            if (channel->m_recordStrategy)
                h.removeFromRecordStrategy(channel->m_recordStrategy, channel);
        });
        // Cleared only after the parts were called, since the call to each part reads it.
        channel->m_recordStrategy = nullptr;
    }
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    // Starts once recording has been stopped for all the channels. The channels must still exist
    // here, so callers delete them afterwards.
    for (TQGroupChannel* channel : channels) {
        // The model must drop its pointer before the channel is deleted.
        if (model)
            model->removeCheckedChannel(channel);
        Hooks::each([channel](TQGroupTreeHooks& h) { h.forgetAlarmLinkage(channel); });
        // The database gives a deleted channel's id to the next channel
        // added; a right kept for it would grant that channel.
        if (rights)
            rights->delChannelRight(channel);
    }
}

QList<int> TQGroupDevice::destoryGroupChannels()
{
    QList<int> ids;
    QList<TQGroupChannel*> lastFirst;
    for (int i = m_channels.size() - 1; i >= 0; --i) {
        lastFirst.append(m_channels.at(i));
        // Collected while the channels exist, in the order of removal: channels 5, 6 and 7 return
        // 7, 6, 5. No rows are deleted here.
        ids.append(int(m_channels.at(i)->ID));
    }
    // The channels are still in m_channels and still have their parent while they are unhooked.
    unhookChannels(lastFirst);
    m_channels.clear();
    for (TQGroupChannel* channel : std::as_const(lastFirst)) {
        channel->setParent(nullptr);
        delete channel;
    }
    return ids;
}

QList<int> TQGroupDevice::deletVirtualChannels(quint64 virtualChID)
{
    QList<int> ids;
    QList<TQGroupChannel*> gone;
    TQGroupChannelTable table;
    for (int i = 0; i < m_channels.size();) {
        TQGroupChannel* channel = m_channels.at(i);
        // The row deletion stands last in the condition, so it runs only for a matching channel.
        // If it fails, the channel stays in the list and its ID is not returned.
        if (channel && channel->m_inVirtualDevice && channel->VirtualChID == virtualChID
            && table.deleteGroupChannel(channel)) {
            // The next channel moves into position i, so i must not advance: with matches at 1 and
            // 2, the second is found at 1 as well.
            m_channels.removeAt(i);
            gone.append(channel);
            ids.append(int(channel->ID));
        } else {
            ++i;
        }
    }
    // Unlike in destoryGroupChannels(), the rows and list entries are already gone here, but the
    // objects remain until the loop below.
    unhookChannels(gone);
    for (TQGroupChannel* channel : std::as_const(gone)) {
        channel->setParent(nullptr);
        delete channel;
    }
    return ids;
}

void TQGroupDevice::processAlarm(char* record, int alarmType)
{
    // Alarms are dropped until the device is subscribed; after that each sink gets the same record
    // pointer.
    if (!m_alarmSubscribed)
        return;
    TQSeam<AlarmRecordSink>::each([&](AlarmRecordSink& sink) {
        sink.addAlarm(this, record, static_cast<ALARM_TYPE>(alarmType));
    });
}

void* TQGroupDevice::devConnection() const
{
    return m_realDevice ? m_realDevice->devConnection() : nullptr;
}

int TQGroupDevice::devStatus() const
{
    // Without a device the status is connecting, so a sync turns open channels into OpenOffline
    // and closed ones into ClosedOffline.
    return m_realDevice ? m_realDevice->devStatus() : int(TQDevice::DEV_CONNECTING);
}

namespace {

// A word of the extended channel masks in the device's kept login reply.
quint32 extendedMask(const TQDevice* device, int offset)
{
    // A word that would reach past the end of the reply reads as 0, which denies the right.
    return offset + 4 <= TQLoginReply::Size ? device->loginReply().u32(offset) : 0;
}

} // namespace

bool TQGroupDevice::devRemoteRight(int kind, const TQGroupChannel* channel) const
{
    // Where each right sits: its flag byte and its mask for channels 0 to 31
    // in the 40-byte right block (login-reply bytes 120 to 159), and the
    // first word of its extended masks, one u32 per 32 channels, in the
    // login reply.
    struct RightLayout
    {
        int flag;
        int mask;
        int extended;
    };
    static const RightLayout layouts[] = {
        {20, 4, 284},  // 0 live view
        {21, 8, 316},  // 1 playback
        {23, 16, 380}, // 2 PTZ
        {22, 12, 348}, // 3 the fourth right
    };
    if (!channel || kind < 0 || kind > 3)
        return false;
    // For a virtual device the rights are those of the real device carrying the channel, so they
    // can differ from one channel to the next.
    const TQDevice* device = m_isVirtual ? channel->m_device : m_realDevice;
    if (!device)
        return false;
    const uchar* rights = device->devRemoteRight();
    const RightLayout& r = layouts[kind];
    // A cleared flag denies the right for all channels, whatever the masks say.
    if (!rights[r.flag])
        return false;
    // Channel 40 with kind 0 reads the word at 284 + 4 * 1 = 288 and tests bit 8. Channels below
    // 32 use the right block instead, so the first extended word is not read.
    const int no = channel->NO;
    const quint32 mask = no < 32 ? qFromLittleEndian<quint32>(rights + r.mask)
                                 : extendedMask(device, r.extended + 4 * (no / 32));
    return (mask >> (no % 32)) & 1u;
}

void TQGroupDevice::repaintRows()
{
    if (TQGroupsModel* model = Model_ServiceLocator::getGroups())
        model->updateDevChIcon(getGroup(), this);
}

void TQGroupDevice::updateDevStatus()
{
    const int status = devStatus();
    for (TQGroupChannel* channel : std::as_const(m_channels))
        channel->syncStatusWithDevice(status);
    // One repaint after the loop serves all the channels.
    repaintRows();
}

void TQGroupDevice::updateDevStatus(const uint* masks, int words)
{
    for (int i = 0; i < m_channels.size(); ++i) {
        TQGroupChannel* channel = m_channels.at(i);
        const int word = channel->NO / 32;
        // Channel 37 is bit 5 of word 1. A null mask or a channel beyond the given words counts as
        // offline, which also closes an open view.
        const bool online = masks && word < words && ((masks[word] >> (channel->NO % 32)) & 1u);
        channel->syncStatusWithDevice(online ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
        qCDebug(lcModel) << "updateDevStatus ch:" << i << (online ? "online" : "offline");
    }
    repaintRows();
}

void TQGroupDevice::updateChStatus(int no, int state)
{
    TQGroupsModel* model = Model_ServiceLocator::getGroups();
    // The loop does not stop at the first match, so each channel with this number is updated, and
    // only those rows are repainted.
    for (TQGroupChannel* channel : std::as_const(m_channels)) {
        if (channel->NO != no)
            continue;
        channel->syncStatusWithDevice(state == 2 ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
        if (model)
            model->updateChIcon(this, channel);
    }
}

bool TQGroupDevice::DeviceInVirtualDevice(const TQDevice* device) const
{
    if (!device)
        return false;
    for (const TQGroupChannel* channel : m_channels)
        if (channel->m_device && channel->m_device->ID == device->ID)
            return true;
    return false;
}

int TQGroupDevice::getVirtualChannelIndex(quint64 id) const
{
    for (int i = 0; i < m_channels.size(); ++i)
        if (m_channels.at(i)->VirtualChID == id)
            return i;
    return -1;
}

bool TQGroupDevice::channelOnline(const TQDevice* device, int no)
{
    // The channel's own report takes precedence, with 2 meaning connected; without one the
    // device's status decides. The device must not be null, so callers skip channels without one.
    return device->hasChannelInfo() ? device->channelConnectState(no) == 2
                                    : device->devStatus() == TQDevice::DEV_ONLINE;
}

void TQGroupDevice::updateVirtualDevStatus(TQDevice* member)
{
    const int memberStatus = member ? int(member->devStatus()) : int(TQDevice::DEV_OFFLINE);
    int online = 0;
    for (TQGroupChannel* channel : std::as_const(m_channels)) {
        // Also protects the code below from a null member: once channels without a device are
        // skipped, a null member cannot equal any m_device and is not dereferenced.
        if (!channel->m_device)
            continue;
        if (channel->m_device == member) {
            if (member->hasChannelInfo()) {
                if (member->channelConnectState(channel->NO) == 2) {
                    channel->syncStatusWithDevice(TQDevice::DEV_ONLINE);
                    ++online;
                } else {
                    // Connecting rather than offline keeps an open view waiting as OpenOffline;
                    // updateVirtualChStatus() uses offline and closes it.
                    channel->syncStatusWithDevice(TQDevice::DEV_CONNECTING);
                }
            } else {
                channel->syncStatusWithDevice(memberStatus);
                if (memberStatus == TQDevice::DEV_ONLINE)
                    ++online;
            }
        } else if (online == 0) {
            // Only whether online is above 0 matters in the end, so channels of other members are
            // asked only until one proves online. The value is therefore not a full count.
            online = channelOnline(channel->m_device, channel->NO) ? 1 : 0;
        }
    }
    if (m_realDevice)
        m_realDevice->setDevStatus(online > 0 ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
    repaintRows();
}

void TQGroupDevice::updateVirtualChStatus(TQDevice* member, int no, int state)
{
    int online = 0;
    for (TQGroupChannel* channel : std::as_const(m_channels)) {
        if (!channel->m_device)
            continue;
        // NO is the member's channel number here, as set by init(). Other channels of the same
        // member take the second branch and keep their status.
        if (channel->m_device == member && channel->NO == no) {
            if (state == 2) {
                channel->syncStatusWithDevice(TQDevice::DEV_ONLINE);
                ++online;
            } else {
                channel->syncStatusWithDevice(TQDevice::DEV_OFFLINE);
            }
        } else if (online == 0) {
            online = channelOnline(channel->m_device, channel->NO) ? 1 : 0;
        }
    }
    if (m_realDevice)
        m_realDevice->setDevStatus(online > 0 ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
    repaintRows();
}

void TQGroupDevice::UpdateInAnalysis(ushort kind)
{
    for (TQGroupChannel* channel : std::as_const(m_channels)) {
        // The two marks are independent and are only set here; other kinds change nothing, and no
        // row is repainted.
        if (kind == 566)
            channel->m_peaUpdated = true;
        else if (kind == 568)
            channel->m_oscUpdated = true;
    }
}

void TQGroupDevice::UpdateVirtualInAnalysis(const TQDevice* member, ushort kind)
{
    for (TQGroupChannel* channel : std::as_const(m_channels)) {
        // Members of one virtual device report separately, so the marks go only to channels
        // carried by the reporting one.
        if (channel->m_device != member)
            continue;
        if (kind == 566)
            channel->m_peaUpdated = true;
        else if (kind == 568)
            channel->m_oscUpdated = true;
    }
}
