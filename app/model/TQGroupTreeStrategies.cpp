/*
 * Links the tree's channels with their record and alarm strategies and writes those links to the
 * database. A record strategy is a pointer on the channel, and the hooks reached through TQSeam
 * are told of the link too, so attaching and detaching have to deal with both sides; an alarm
 * strategy is a plain id, with -1 for none. initRecordStrategies sets the links from stored rows
 * and the save methods write them out. saveAtClose belongs at the very end, because it has the
 * record strategies destroyed.
 */
#include "TQGroupTreeStrategies.h"

#include "TQChannelAlarmStrategyTable.h"
#include "TQDevice.h"
#include "TQDeviceSessionHooks.h"
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupTreeHooks.h"
#include "TQLocalRecordSchedule.h"
#include "TQLocalRecordScheduleTable.h"

#include <TQAutoTransaction.h>
#include <TQSeam.h>

#include <QHash>
#include <QPair>
#include <QVector>

// Callers hand the result to QMutexLocker, which accepts a null pointer and then locks nothing.
QMutex* TQGroupTreeStrategies::recordScheduleMutex()
{
    return TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); });
}

void TQGroupTreeStrategies::initRecordStrategies(const QList<TQLocalRecordSchedule*>& schedules)
{
    // The table has no key: of several rows for one channel the first holds.
    QHash<qint64, const TQLocalRecordSchedule*> byChannel;
    byChannel.reserve(schedules.size());
    for (const TQLocalRecordSchedule* s : schedules)
        if (s && !byChannel.contains(s->ChannelID))
            byChannel.insert(s->ChannelID, s);
    // The hooks are asked once for all the channels: some 16,000 channels
    // at start-up, and each look-up of the parts takes the seam's lock.
    QVector<QPair<TQLocalRecordStrategy*, TQGroupChannel*>> joined;
    for (const TQGroup* group : std::as_const(m_groups)) {
        for (const TQGroupDevice* device : group->devices()) {
            for (TQGroupChannel* channel : device->m_channels) {
                const TQLocalRecordSchedule* s = byChannel.value(channel->ID, nullptr);
                if (!s)
                    continue;
                // The two flags are taken over even when the row has no strategy; such a channel
                // is just not passed to the hooks.
                channel->m_recordStrategy = s->strategy;
                channel->IsChecked = s->IsChecked;
                channel->IsStart = s->IsStart;
                if (s->strategy)
                    joined.append({s->strategy, channel});
            }
        }
    }
    // By now all matched channels have their fields set, so a hook called for one channel finds
    // the others complete as well.
    if (!joined.isEmpty())
        TQSeam<TQGroupTreeHooks>::each([&](TQGroupTreeHooks& h) {
            for (const auto& j : std::as_const(joined))
                h.addToRecordStrategy(j.first, j.second);
        });
}

// The pointer is only compared, never followed. No hook is called, so this neither stops a
// recording nor changes the strategy's own list.
void TQGroupTreeStrategies::forgetRecordStrategy(TQLocalRecordStrategy* strategy)
{
    if (!strategy)
        return;
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (TQGroupChannel* channel : device->m_channels)
                if (channel->m_recordStrategy == strategy)
                    channel->m_recordStrategy = nullptr;
}

void TQGroupTreeStrategies::forgetAlarmStrategy(quint64 id)
{
    // -1 means no strategy, both here and on the channel, and the cast to quint64 makes the two
    // the same number. The tests keep channels without a strategy from matching.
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

void TQGroupTreeStrategies::attachRecordStrategy(TQGroupChannel* channel, TQLocalRecordStrategy* strategy)
{
    using Hooks = TQSeam<TQGroupTreeHooks>;
    // Recording stops before the channel leaves the old strategy, and m_recordStrategy still
    // points to the old one while these hooks run. Passing the strategy the channel already has
    // goes through the same steps: it is removed and added again.
    if (TQLocalRecordStrategy* old = channel->m_recordStrategy) {
        Hooks::each([&](TQGroupTreeHooks& h) {
            h.stopRecordForChannel(channel);
            h.removeFromRecordStrategy(old, channel);
        });
    }
    // This also runs when strategy is null, in which case the channel ends up without one.
    Hooks::each([channel](TQGroupTreeHooks& h) { h.InsertNewRow(channel, 2); });
    channel->m_recordStrategy = strategy;
    if (strategy)
        Hooks::each([&](TQGroupTreeHooks& h) { h.addToRecordStrategy(strategy, channel); });
}

void TQGroupTreeStrategies::detachRecordStrategy(TQGroupChannel* channel)
{
    using Hooks = TQSeam<TQGroupTreeHooks>;
    TQLocalRecordStrategy* old = channel->m_recordStrategy;
    if (!old)
        return;
    // Two passes, so every hook has been asked to stop the recording before any is asked to remove
    // the channel from the strategy. The pointer is cleared last, so the hooks can still read it.
    Hooks::each([channel](TQGroupTreeHooks& h) { h.stopRecordForDelChannel(channel); });
    Hooks::each([&](TQGroupTreeHooks& h) { h.removeFromRecordStrategy(old, channel); });
    channel->m_recordStrategy = nullptr;
}

// Switching off ignores id and clears whatever strategy the channel had. NO is checked against
// AlarmSoundChannels before it is used as an index into the sound switches.
void TQGroupTreeStrategies::setAlarmStrategy(TQGroupChannel* channel, quint64 id, bool on)
{
    if (on) {
        channel->m_alarmStrategyID = qint64(id);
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

void TQGroupTreeStrategies::saveRecordSchedules() const
{
    TQAutoTransaction transaction;
    TQLocalRecordScheduleTable schedules;
    // The table has no key and the first row of a channel holds at load, so old rows left here
    // could win over the new ones. Deleting them also drops the rows of channels that no longer
    // have a strategy.
    schedules.delAllLocalRecordSchedules();
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (const TQGroupChannel* channel : device->m_channels) {
                const TQLocalRecordStrategy* strategy = channel->m_recordStrategy;
                if (!strategy)
                    continue;
                const quint64 id = TQSeam<TQGroupTreeHooks>::first(
                    [strategy](TQGroupTreeHooks& h) { return h.recordStrategyId(strategy); });
                schedules.saveLocalRecordSchedule(quint64(channel->ID), id, channel->IsChecked, channel->IsStart);
            }
}

void TQGroupTreeStrategies::saveAlarmStrategies() const
{
    TQAutoTransaction transaction;
    TQChannelAlarmStrategyTable strategies;
    // Only channels with a strategy are written below, so without this step a cleared strategy
    // would stay stored.
    strategies.delAllChannelAlarmStrategys();
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (const TQGroupChannel* channel : device->m_channels)
                if (channel->m_alarmStrategyID != -1)
                    strategies.saveChannelAlarmStrategy(quint64(channel->ID), quint64(channel->m_alarmStrategyID));
}

void TQGroupTreeStrategies::saveAtClose() const
{
    using Hooks = TQSeam<TQGroupTreeHooks>;
    TQLocalRecordScheduleTable schedules;
    TQChannelAlarmStrategyTable strategies;
    for (const TQGroup* group : std::as_const(m_groups)) {
        for (const TQGroupDevice* device : group->devices()) {
            for (const TQGroupChannel* channel : device->m_channels) {
                if (channel->m_recordStrategy) {
                    const TQLocalRecordStrategy* strategy = channel->m_recordStrategy;
                    const quint64 id = Hooks::first([strategy](TQGroupTreeHooks& h) { return h.recordStrategyId(strategy); });
                    // With an id of 0 the channel gets no schedule row.
                    if (id)
                        schedules.saveLocalRecordSchedule(quint64(channel->ID), id, channel->IsChecked, channel->IsStart);
                }
                if (channel->m_alarmStrategyID != -1)
                    strategies.saveChannelAlarmStrategy(quint64(channel->ID), quint64(channel->m_alarmStrategyID));
            }
        }
    }
    // Comes after the loop because the ids above are asked for by strategy pointer, which needs
    // the strategies to be still there.
    Hooks::each([](TQGroupTreeHooks& h) { h.destroyRecordStrategies(); });
}
