/*
 * Turns an operator's tick into strategy changes on channels and carries the resulting marks up
 * from channel to placed device to group. A channel's mark is not stored: it is worked out each
 * time by comparing the channel's strategy with the one selected in the model. Placed devices and
 * groups keep theirs in m_recordCheckState and m_alarmCheckState, and a group's mark is counted
 * from the stored marks of its placed devices, so those have to be set first. Record ticks change
 * the channels under the schedule mutex and give it back before rows are repainted; alarm ticks
 * take no lock here.
 */
#include "TQGroupTreeMarks.h"

#include "TQCurUserRight.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupTreeStrategies.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>

#include <QMutexLocker>

namespace {

// Takes the right to test as a member function pointer, so the record and alarm ticks share one
// check and one refusal toast. With no current user rights at all the answer is also a refusal.
bool markingAllowed(bool (TQCurUserRight::*right)() const)
{
    const TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    if (rights && (rights->*right)())
        return true;
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(1482);
    return false;
}

} // namespace

int TQGroupTreeMarks::recordMark(const TQGroupChannel* channel) const
{
    return onSelected(channel, true) ? 2 : 0;
}

int TQGroupTreeMarks::alarmMark(const TQGroupChannel* channel) const
{
    return onSelected(channel, false) ? 2 : 0;
}

bool TQGroupTreeMarks::onSelected(const TQGroupChannel* channel, bool recordTree) const
{
    // The channel's strategy is tested for null first: with nothing selected, a channel without a
    // strategy would otherwise compare equal and show as ticked.
    if (recordTree)
        return channel->m_recordStrategy && channel->m_recordStrategy == m_model.m_curRecordStrategy;
    // -1 stands for no strategy and is ruled out before the cast, because quint64(-1) is the
    // largest 64-bit value and no longer looks like a missing id.
    return channel->m_alarmStrategyID != -1 && quint64(channel->m_alarmStrategyID) == m_model.m_curAlarmStrategyID;
}

bool TQGroupTreeMarks::setRecordMark(TQModel_Base* object, int value)
{
    TQLocalRecordStrategy* const strategy = m_model.m_curRecordStrategy;
    // Tested before the right, so a tick without a selected strategy is refused without a toast.
    if (!strategy)
        return false;
    if (!markingAllowed(&TQCurUserRight::isPermissionLocalRecordSchedule))
        return false;
    // Without a schedule manager there is no lock, and the locker holds
    // nothing to give back.
    QMutexLocker lock(TQGroupTreeStrategies::recordScheduleMutex());
    // Gives the mutex back early, before any repaint. isLocked() is false when the locker has no
    // mutex and also after the unlock, so the locker's destructor does not unlock a second time.
    // The default branch never calls this and leaves the unlock to the destructor.
    const auto release = [&lock] {
        if (lock.isLocked())
            lock.unlock();
    };
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        // A value other than 0 or 2 leaves the strategy alone, yet the marks above the channel are
        // still recomputed.
        auto* channel = static_cast<TQGroupChannel*>(object);
        if (value == 0)
            TQGroupTreeStrategies::detachRecordStrategy(channel);
        else if (value == 2)
            TQGroupTreeStrategies::attachRecordStrategy(channel, strategy);
        release();
        updateMark(channel->getGroupDev(), true);
        return true;
    }
    case TQModel_Base::DeviceType: {
        // The device's mark is set directly instead of being counted, since all its channels get
        // the same treatment; only the group above it needs counting.
        auto* device = static_cast<TQGroupDevice*>(object);
        device->m_recordCheckState = value == 2 ? 2 : 0;
        for (TQGroupChannel* channel : std::as_const(device->m_channels))
            if (value == 2)
                TQGroupTreeStrategies::attachRecordStrategy(channel, strategy);
            else
                TQGroupTreeStrategies::detachRecordStrategy(channel);
        // The marks and strategies are complete at this point, so the repaints run without the
        // mutex.
        release();
        m_model.repaintRow(m_model.indexFromObject(device));
        m_model.repaintChannels(device);
        updateMark(device->getGroup(), true);
        return true;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        group->m_recordCheckState = value;
        // This pass only changes data, under the mutex; a second pass after release() repaints.
        // Channels already on the strategy are skipped, so they are not attached again.
        for (TQGroupDevice* device : group->devices()) {
            device->m_recordCheckState = value;
            for (TQGroupChannel* channel : std::as_const(device->m_channels)) {
                if (value != 2)
                    TQGroupTreeStrategies::detachRecordStrategy(channel);
                else if (channel->m_recordStrategy != strategy)
                    TQGroupTreeStrategies::attachRecordStrategy(channel, strategy);
            }
        }
        release();
        for (TQGroupDevice* device : group->devices()) {
            m_model.repaintRow(m_model.indexFromObject(device));
            m_model.repaintChannels(device);
        }
        m_model.repaintRow(m_model.indexFromObject(group));
        return true;
    }
    default:
        return true;
    }
}

bool TQGroupTreeMarks::setAlarmMark(TQModel_Base* object, int value)
{
    // Unlike the record tick, this one does not test whether a strategy is selected; only the
    // right can refuse it.
    if (!markingAllowed(&TQCurUserRight::isPermissionAlrmConfig))
        return false;
    const quint64 strategy = m_model.m_curAlarmStrategyID;
    switch (object->m_type) {
    case TQModel_Base::ChannelType: {
        auto* channel = static_cast<TQGroupChannel*>(object);
        if (value == 0 || value == 2)
            TQGroupTreeStrategies::setAlarmStrategy(channel, strategy, value == 2);
        if (channel->getGroupDev())
            updateMark(channel->getGroupDev(), false);
        return true;
    }
    case TQModel_Base::DeviceType: {
        auto* device = static_cast<TQGroupDevice*>(object);
        // Set before the row is repainted, and before updateMark() below counts it for the group.
        device->m_alarmCheckState = value == 2 ? 2 : 0;
        m_model.repaintRow(m_model.indexFromObject(device));
        for (TQGroupChannel* channel : std::as_const(device->m_channels))
            TQGroupTreeStrategies::setAlarmStrategy(channel, strategy, value == 2);
        m_model.repaintChannels(device);
        updateMark(device->getGroup(), false);
        return true;
    }
    case TQModel_Base::GroupType: {
        auto* group = static_cast<TQGroup*>(object);
        group->m_alarmCheckState = uchar(value);
        for (TQGroupDevice* device : group->devices()) {
            device->m_alarmCheckState = uchar(value);
            m_model.repaintRow(m_model.indexFromObject(device));
            // The test of value sits inside the loop: anything but 0 or 2 sets the marks and
            // repaints, but changes no channel's strategy.
            for (TQGroupChannel* channel : std::as_const(device->m_channels))
                if (value == 0 || value == 2)
                    TQGroupTreeStrategies::setAlarmStrategy(channel, strategy, value == 2);
            m_model.repaintChannels(device);
        }
        m_model.repaintRow(m_model.indexFromObject(group));
        return true;
    }
    default:
        return true;
    }
}

void TQGroupTreeMarks::showAlarmStrategy(quint64 id)
{
    // Has to come first, because alarmMark() compares each channel with this id.
    m_model.m_curAlarmStrategyID = id;
    for (TQGroup* group : std::as_const(m_groups)) {
        for (TQGroupDevice* device : group->devices()) {
            int on = 0;
            for (const TQGroupChannel* channel : std::as_const(device->m_channels))
                if (alarmMark(channel))
                    ++on;
            m_model.repaintChannels(device);
            const int n = int(device->m_channels.size());
            device->m_alarmCheckState = uchar(on == n ? 2 : on > 0 ? 1 : 0);
            m_model.repaintRow(m_model.indexFromObject(device));
        }
        // Runs after the inner loop, as the group's mark is counted from the device marks just
        // stored there.
        updateMark(group, false);
    }
}

void TQGroupTreeMarks::showRecordStrategy(TQLocalRecordStrategy* strategy)
{
    // Stored before the repaints, so that recordMark() already answers for the new strategy.
    m_model.m_curRecordStrategy = strategy;
    for (TQGroup* group : std::as_const(m_groups)) {
        const QList<TQGroupDevice*>& devices = group->devices();
        int full = 0;
        int some = 0;
        for (TQGroupDevice* device : devices) {
            const QList<TQGroupChannel*>& channels = device->m_channels;
            // No strategy holds no channel, so nothing shows as ticked.
            int onIt = 0;
            for (const TQGroupChannel* channel : channels)
                if (strategy && channel->m_recordStrategy == strategy)
                    ++onIt;
            m_model.repaintChannels(device);
            device->m_recordCheckState = onIt == channels.size() ? 2 : onIt > 0 ? 1 : 0;
            m_model.repaintRow(m_model.indexFromObject(device));
            if (device->m_recordCheckState == 2)
                ++full;
            else if (device->m_recordCheckState == 1)
                ++some;
        }
        // The same rule as in updateMark() for a group, counted along the way. Device marks 2, 2
        // and 1 give full = 2 and some = 1 out of 3, hence 1; a group without devices gives 0.
        group->m_recordCheckState = full == devices.size() && full != 0 ? 2 : (full || some) ? 1 : 0;
        m_model.repaintRow(m_model.indexFromObject(group));
    }
}

void TQGroupTreeMarks::updateMark(TQGroupDevice* device, bool recordTree)
{
    TQGroup* group = device ? device->getGroup() : nullptr;
    // A placed device that has no group, or that its group does not list, has no mark to update.
    if (!group || !group->devices().contains(device))
        return;
    int on = 0;
    for (const TQGroupChannel* channel : std::as_const(device->m_channels))
        if (onSelected(channel, recordTree))
            ++on;
    const int n = int(device->m_channels.size());
    // Zero is tested first, so a placed device without channels gets 0 here and not 2. With four
    // channels, none on the strategy gives 0, one to three give 1 and four give 2.
    const int mark = on == 0 ? 0 : on < n ? 1 : 2;
    if (recordTree)
        device->m_recordCheckState = mark;
    else
        device->m_alarmCheckState = uchar(mark);
    m_model.repaintRow(m_model.indexFromObject(device));
    // The group comes last because it reads the mark stored just above.
    updateMark(group, recordTree);
}

void TQGroupTreeMarks::updateMark(TQGroup* group, bool recordTree)
{
    const QModelIndex row = m_model.indexFromObject(group);
    // A group without a valid index in the model keeps its old mark.
    if (!row.isValid())
        return;
    int full = 0;
    int some = 0;
    for (const TQGroupDevice* device : group->devices()) {
        const int mark = recordTree ? device->m_recordCheckState : device->m_alarmCheckState;
        if (mark == 2)
            ++full;
        else if (mark == 1)
            ++some;
    }
    const int n = int(group->devices().size());
    // A partly marked device makes the group partly marked even when no device is full. The test
    // for full != 0 keeps an empty group, where full equals n at 0, from showing 2.
    const int mark = full == n && full != 0 ? 2 : (full || some) ? 1 : 0;
    if (recordTree)
        group->m_recordCheckState = mark;
    else
        group->m_alarmCheckState = uchar(mark);
    m_model.repaintRow(row);
}
