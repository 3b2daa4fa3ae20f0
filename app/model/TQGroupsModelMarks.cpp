// The check marks of the record-schedule and alarm-configuration trees:
// ticking a channel, a placed device or a group puts its channels on the
// selected strategy or takes them off, and the marks of placed devices and
// groups follow (none, some, all channels on it).
#include "TQCurUserRight.h"
#include "TQDevice.h"
#include "TQDeviceSessionHooks.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQSeam.h>

#include <QMutexLocker>

namespace {

// The mutex belongs to whoever implements the session hooks; setRecordMark hands the pointer
// straight to a QMutexLocker, which accepts null.
QMutex* scheduleMutex()
{
    return TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); });
}

// Takes the right as a pointer to member, so that the record and alarm setters share one check and
// one refusal message. When there is no rights object at all, the answer is a refusal too.
bool allowed(bool (TQCurUserRight::*right)() const)
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (rights && (rights->*right)())
        return true;
    // The message is optional: without a helper the refusal is silent, but it is still a refusal.
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(1482);
    return false;
}

} // namespace

// A single channel is either on the strategy (2) or not (0); the half mark 1 exists only for
// devices and groups. The first test matters when no strategy is selected: null would equal null,
// and each channel without a strategy would show as ticked.
int TQGroupsModel::recordMark(const TQGroupChannel* channel) const
{
    return channel->m_recordStrategy && channel->m_recordStrategy == m_curRecordStrategy ? 2 : 0;
}

// The ID -1 stands for no strategy and has to be ruled out before the cast, because quint64(-1)
// becomes 18446744073709551615 and would then be compared like a real ID.
int TQGroupsModel::alarmMark(const TQGroupChannel* channel) const
{
    return channel->m_alarmStrategyID != -1 && quint64(channel->m_alarmStrategyID) == m_curAlarmStrategyID ? 2 : 0;
}

// One signal covers the whole run of rows, so 16 channels are announced once as rows 0 to 15. This
// relies on the order of m_channels being the row order in the tree. The empty test is needed
// because first() and last() require at least one element.
void TQGroupsModel::repaintChannels(TQGroupDevice* device)
{
    const QList<TQGroupChannel*>& channels = device->m_channels;
    if (!channels.isEmpty())
        emit dataChanged(createIndex(0, 0, channels.first()), createIndex(int(channels.size()) - 1, 0, channels.last()));
}

// Returns false only when no strategy is selected or the right is missing; object types without a
// mark are ignored and still give true. The strategy is tested first, so with none selected the
// user gets no refusal message. The strategies change under the schedule mutex, and the views are
// told afterwards.
bool TQGroupsModel::setRecordMark(TQModel_Base* object, int value)
{
    if (!m_curRecordStrategy)
        return false;
    if (!allowed(&TQCurUserRight::isPermissionLocalRecordSchedule))
        return false;
    // Without a schedule manager there is no lock, and the locker holds
    // nothing to give back.
    QMutexLocker lock(scheduleMutex());
    // Directly connected slots run inside emit, so the mutex has to be given up before any signal,
    // or a slot that wants the same mutex could block. The isLocked test covers the null mutex,
    // and after an unlock here the locker's destructor does nothing more.
    const auto release = [&lock] {
        if (lock.isLocked())
            lock.unlock();
    };
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        // A value of 1 changes no strategy; the device's mark is still refreshed below.
        if (value == 0)
            TQGroupTreeStrategies::detachRecordStrategy(channel);
        else if (value == 2)
            TQGroupTreeStrategies::attachRecordStrategy(channel, m_curRecordStrategy);
        release();
        // A tick on one channel can move its device between none, some and all. The flag true
        // selects the record marks; the alarm paths pass false.
        updateChannelState(channel->getGroupDev(), true);
        return true;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        // Anything but 2 counts as off here: a value of 1 is stored as 0, and the loop below takes
        // all the channels off.
        device->m_recordCheckState = value == 2 ? 2 : 0;
        for (TQGroupChannel* channel : std::as_const(device->m_channels))
            if (value == 2)
                TQGroupTreeStrategies::attachRecordStrategy(channel, m_curRecordStrategy);
            else
                TQGroupTreeStrategies::detachRecordStrategy(channel);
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
                // Channels already on the selected strategy are passed over, so ticking a partly
                // ticked group attaches just the ones that are missing.
                if (value != 2)
                    TQGroupTreeStrategies::detachRecordStrategy(channel);
                else if (channel->m_recordStrategy != m_curRecordStrategy)
                    TQGroupTreeStrategies::attachRecordStrategy(channel, m_curRecordStrategy);
            }
        }
        release();
        // The devices are walked a second time because the first walk ran under the mutex, where
        // no signal may go out.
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

// Works on the strategy's ID instead of a pointer, and one call both sets and clears: its last
// argument is true to put the channel on m_curAlarmStrategyID and false to take it off. No mutex
// is held on this path, so the signals can go out between the changes.
bool TQGroupsModel::setAlarmMark(TQModel_Base* object, int value)
{
    if (!allowed(&TQCurUserRight::isPermissionAlrmConfig))
        return false;
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        // As with the record marks, 1 leaves the channel's strategy alone.
        if (value == 0 || value == 2)
            TQGroupTreeStrategies::setAlarmStrategy(channel, m_curAlarmStrategyID, value == 2);
        // A channel that belongs to no placed device has no parent mark to refresh.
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
            TQGroupTreeStrategies::setAlarmStrategy(channel, m_curAlarmStrategyID, value == 2);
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
            // With a value of 1 the group and its devices take the half mark, while the channels
            // keep the strategies they have.
            for (TQGroupChannel* channel : std::as_const(device->m_channels))
                if (value == 0 || value == 2)
                    TQGroupTreeStrategies::setAlarmStrategy(channel, m_curAlarmStrategyID, value == 2);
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

// The new ID is stored before anything else because alarmMark compares against it. Each device's
// mark is then counted from its channels, and the group is refreshed only once all its devices are
// settled.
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
            // With 4 channels, 4 on the strategy give 2, 1 to 3 give 1, and 0 gives 0. A device
            // without channels compares 0 with 0 and gets 2.
            device->m_alarmCheckState = uchar(on == n ? 2 : on > 0 ? 1 : 0);
            const QModelIndex row = indexFromObject(device);
            emit dataChanged(row, row);
        }
        updateChannelState(group, false);
    }
}

void TQGroupsModel::updateTreeForRecordStategyID(TQLocalRecordStrategy* strategy)
{
    // Stored before the first dataChanged, since a view that repaints at once may ask recordMark,
    // which compares with this pointer.
    m_curRecordStrategy = strategy;
    for (int g = 0; g < m_groups.size(); ++g) {
        TQGroup* group = m_groups.at(g);
        const QList<TQGroupDevice*>& devices = group->devices();
        int full = 0;
        int some = 0;
        for (int d = 0; d < devices.size(); ++d) {
            TQGroupDevice* device = devices.at(d);
            const QList<TQGroupChannel*>& channels = device->m_channels;
            // No strategy holds no channel, so nothing shows as ticked.
            int onIt = 0;
            for (const TQGroupChannel* channel : channels)
                if (strategy && channel->m_recordStrategy == strategy)
                    ++onIt;
            if (!channels.isEmpty())
                emit dataChanged(createIndex(0, 0, channels.first()),
                                 createIndex(int(channels.size()) - 1, 0, channels.last()));
            device->m_recordCheckState = onIt == channels.size() ? 2 : onIt > 0 ? 1 : 0;
            // The loop counters serve as row numbers, which spares a search for each object but
            // requires the lists to be in tree order.
            const QModelIndex deviceIndex = createIndex(d, 0, device);
            emit dataChanged(deviceIndex, deviceIndex);
            if (device->m_recordCheckState == 2)
                ++full;
            else if (device->m_recordCheckState == 1)
                ++some;
        }
        group->m_recordCheckState = full == devices.size() && full != 0 ? 2 : (full || some) ? 1 : 0;
        const QModelIndex groupIndex = createIndex(g, 0, group);
        emit dataChanged(groupIndex, groupIndex);
    }
}
