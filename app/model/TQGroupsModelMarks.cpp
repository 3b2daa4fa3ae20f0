// The check marks of the record-schedule and alarm-configuration trees:
// ticking a channel, a placed device or a group puts its channels on the
// selected strategy or takes them off, and the marks of placed devices and
// groups follow (none, some, all channels on it).
#include "TQChannelAlarmStrategyTable.h"
#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDeviceSessionHooks.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupTreeHooks.h"
#include "TQGroupsModel.h"
#include "TQLocalRecordScheduleTable.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQSeam.h>

#include <QMutexLocker>

namespace {

using Hooks = TQSeam<TQGroupTreeHooks>;

QMutex* scheduleMutex()
{
    return TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); });
}

bool allowed(bool (TQCurUserRight::*right)() const)
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (rights && (rights->*right)())
        return true;
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(1482);
    return false;
}

} // namespace

int TQGroupsModel::recordMark(const TQGroupChannel* channel) const
{
    return channel->m_recordStrategy && channel->m_recordStrategy == m_curRecordStrategy ? 2 : 0;
}

int TQGroupsModel::alarmMark(const TQGroupChannel* channel) const
{
    return channel->m_alarmStrategyID != -1 && quint64(channel->m_alarmStrategyID) == m_curAlarmStrategyID ? 2 : 0;
}

// Called with the record-schedule manager's mutex held: the recording
// worker walks the strategies' channel lists under it.
void TQGroupsModel::attachRecordStrategy(TQGroupChannel* channel)
{
    if (TQLocalRecordStrategy* old = channel->m_recordStrategy) {
        Hooks::each([&](TQGroupTreeHooks& h) {
            h.stopRecordForChannel(channel);
            h.removeFromRecordStrategy(old, channel);
        });
    }
    Hooks::each([channel](TQGroupTreeHooks& h) { h.InsertNewRow(channel, 2); });
    channel->m_recordStrategy = m_curRecordStrategy;
    if (TQLocalRecordStrategy* strategy = m_curRecordStrategy)
        Hooks::each([&](TQGroupTreeHooks& h) { h.addToRecordStrategy(strategy, channel); });
}

void TQGroupsModel::detachRecordStrategy(TQGroupChannel* channel)
{
    TQLocalRecordStrategy* old = channel->m_recordStrategy;
    if (!old)
        return;
    Hooks::each([channel](TQGroupTreeHooks& h) { h.stopRecordForDelChannel(channel); });
    Hooks::each([&](TQGroupTreeHooks& h) { h.removeFromRecordStrategy(old, channel); });
    channel->m_recordStrategy = nullptr;
}

void TQGroupsModel::setAlarmStrategy(TQGroupChannel* channel, bool on)
{
    if (on) {
        channel->m_alarmStrategyID = qint64(m_curAlarmStrategyID);
        channel->m_alarmStrategyChange = 1;
        return;
    }
    channel->m_alarmStrategyChange = -1;
    channel->m_alarmStrategyID = -1;
    // A channel that lost its device (a member channel gone) has no sound
    // switch to reset.
    if (channel->m_device && channel->NO < TQDevice::AlarmSoundChannels)
        channel->m_device->m_alarmSoundSwitch[channel->NO] = 0;
}

void TQGroupsModel::repaintChannels(TQGroupDevice* device)
{
    const QList<TQGroupChannel*>& channels = device->m_channels;
    if (!channels.isEmpty())
        emit dataChanged(createIndex(0, 0, channels.first()), createIndex(int(channels.size()) - 1, 0, channels.last()));
}

bool TQGroupsModel::setRecordMark(TQModel_Base* object, int value)
{
    if (!m_curRecordStrategy)
        return false;
    if (!allowed(&TQCurUserRight::isPermissionLocalRecordSchedule))
        return false;
    // Without a schedule manager there is no lock, and the locker holds
    // nothing to give back.
    QMutexLocker lock(scheduleMutex());
    const auto release = [&lock] {
        if (lock.isLocked())
            lock.unlock();
    };
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        if (value == 0)
            detachRecordStrategy(channel);
        else if (value == 2)
            attachRecordStrategy(channel);
        release();
        updateChannelState(channel->getGroupDev(), true);
        return true;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        device->m_recordCheckState = value == 2 ? 2 : 0;
        for (TQGroupChannel* channel : std::as_const(device->m_channels))
            value == 2 ? attachRecordStrategy(channel) : detachRecordStrategy(channel);
        release();
        const QModelIndex row = indexFromObject(device);
        emit dataChanged(row, row);
        repaintChannels(device);
        updateChannelState(device->getGroup(), true);
        return true;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        group->m_recordCheckState = value;
        for (TQGroupDevice* device : group->devices()) {
            device->m_recordCheckState = value;
            for (TQGroupChannel* channel : std::as_const(device->m_channels)) {
                if (value != 2)
                    detachRecordStrategy(channel);
                else if (channel->m_recordStrategy != m_curRecordStrategy)
                    attachRecordStrategy(channel);
            }
        }
        release();
        for (TQGroupDevice* device : group->devices()) {
            const QModelIndex row = indexFromObject(device);
            emit dataChanged(row, row);
            repaintChannels(device);
        }
        const QModelIndex row = indexFromObject(group);
        emit dataChanged(row, row);
        return true;
    }
    default:
        return true;
    }
}

bool TQGroupsModel::setAlarmMark(TQModel_Base* object, int value)
{
    if (!allowed(&TQCurUserRight::isPermissionAlrmConfig))
        return false;
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        if (value == 0 || value == 2)
            setAlarmStrategy(channel, value == 2);
        if (channel->getGroupDev())
            updateChannelState(channel->getGroupDev(), false);
        return true;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        device->m_alarmCheckState = value == 2 ? 2 : 0;
        const QModelIndex row = indexFromObject(device);
        emit dataChanged(row, row);
        for (TQGroupChannel* channel : std::as_const(device->m_channels))
            setAlarmStrategy(channel, value == 2);
        repaintChannels(device);
        updateChannelState(device->getGroup(), false);
        return true;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        group->m_alarmCheckState = uchar(value);
        for (TQGroupDevice* device : group->devices()) {
            device->m_alarmCheckState = uchar(value);
            const QModelIndex row = indexFromObject(device);
            emit dataChanged(row, row);
            for (TQGroupChannel* channel : std::as_const(device->m_channels))
                if (value == 0 || value == 2)
                    setAlarmStrategy(channel, value == 2);
            repaintChannels(device);
        }
        const QModelIndex row = indexFromObject(group);
        emit dataChanged(row, row);
        return true;
    }
    default:
        return true;
    }
}

void TQGroupsModel::updateTreeForAlarmStategyID(quint64 id)
{
    m_curAlarmStrategyID = id;
    for (TQGroup* group : std::as_const(m_groups)) {
        for (TQGroupDevice* device : group->devices()) {
            int on = 0;
            for (const TQGroupChannel* channel : std::as_const(device->m_channels))
                if (alarmMark(channel))
                    ++on;
            repaintChannels(device);
            const int n = int(device->m_channels.size());
            device->m_alarmCheckState = uchar(on == n ? 2 : on > 0 ? 1 : 0);
            const QModelIndex row = indexFromObject(device);
            emit dataChanged(row, row);
        }
        updateChannelState(group, false);
    }
}

void TQGroupsModel::delTreeForAlarmStategyID(quint64 id)
{
    if (id == quint64(-1))
        return;
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (TQGroupChannel* channel : device->m_channels)
                if (channel->m_alarmStrategyID != -1 && quint64(channel->m_alarmStrategyID) == id) {
                    channel->m_alarmStrategyID = -1;
                    channel->m_alarmStrategyChange = -1;
                }
}

void TQGroupsModel::saveLocalRecordSche()
{
    TQAutoTransaction transaction;
    TQLocalRecordScheduleTable schedules;
    schedules.delAllLocalRecordSchedules();
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (const TQGroupChannel* channel : device->m_channels) {
                const TQLocalRecordStrategy* strategy = channel->m_recordStrategy;
                if (!strategy)
                    continue;
                const quint64 id = Hooks::first([strategy](TQGroupTreeHooks& h) { return h.recordStrategyId(strategy); });
                schedules.saveLocalRecordSchedule(quint64(channel->ID), id, channel->IsChecked, channel->IsStart);
            }
}

void TQGroupsModel::saveAlarmconfig()
{
    TQAutoTransaction transaction;
    TQChannelAlarmStrategyTable strategies;
    strategies.delAllChannelAlarmStrategys();
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (const TQGroupChannel* channel : device->m_channels)
                if (channel->m_alarmStrategyID != -1)
                    strategies.saveChannelAlarmStrategy(quint64(channel->ID), quint64(channel->m_alarmStrategyID));
}
