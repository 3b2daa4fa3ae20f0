// The local-record side of the group tree: which strategy each channel
// records by, and the marks the record-schedule tree shows on group devices
// and groups.
#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupDevice.h"
#include "TQGroupTreeHooks.h"
#include "TQGroupsModel.h"
#include "TQLocalRecordSchedule.h"

#include <TQSeam.h>

#include <QHash>
#include <QPair>
#include <QVector>

// Hashing the rows by channel ID first makes this one pass over the rows and one over the
// channels, instead of a search through the rows for each channel. It sets no device or group
// marks and emits nothing; updateTreeForRecordStategyID does both.
void TQGroupsModel::initTreeForRecordStategyIDs(const QList<TQLocalRecordSchedule*>& schedules)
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
                // Channels that share an ID all take the same row. A channel without a row keeps
                // the strategy and flags it already has.
                const TQLocalRecordSchedule* s = byChannel.value(channel->ID, nullptr);
                if (!s)
                    continue;
                // The two flags are taken over even when the row's strategy is null.
                channel->m_recordStrategy = s->strategy;
                channel->IsChecked = s->IsChecked;
                channel->IsStart = s->IsStart;
                // A row whose StrategyID matched no loaded strategy has nothing to be added to.
                if (s->strategy)
                    joined.append({s->strategy, channel});
            }
        }
    }
    // Each hook implementation receives the full list of pairs within a single call, in tree
    // order. With no pairs the hooks are not asked at all.
    if (!joined.isEmpty())
        TQSeam<TQGroupTreeHooks>::each([&](TQGroupTreeHooks& h) {
            for (const auto& j : std::as_const(joined))
                h.addToRecordStrategy(j.first, j.second);
        });
}

// Works from the bottom up: channels are counted for the device's mark, and device marks are
// counted for the group's. Passing null is allowed and deselects the strategy.
void TQGroupsModel::updateTreeForRecordStategyID(TQLocalRecordStrategy* strategy)
{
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
            // For example, 3 of 4 channels on the strategy give 1, and all 4 give 2.
            device->m_recordCheckState = onIt == channels.size() ? 2 : onIt > 0 ? 1 : 0;
            const QModelIndex deviceIndex = createIndex(d, 0, device);
            emit dataChanged(deviceIndex, deviceIndex);
            if (device->m_recordCheckState == 2)
                ++full;
            else if (device->m_recordCheckState == 1)
                ++some;
        }
        // Device marks 2, 2, 1 make full 2 and some 1, so the group gets 1; marks 2, 2, 2 make
        // full equal to the size and give 2. The test full != 0 keeps a group without devices at
        // 0.
        group->m_recordCheckState = full == devices.size() && full != 0 ? 2 : (full || some) ? 1 : 0;
        const QModelIndex groupIndex = createIndex(g, 0, group);
        emit dataChanged(groupIndex, groupIndex);
    }
}

// Clears the channels' pointers to the strategy, which is compared by address and never
// dereferenced. The marks of devices and groups and the current strategy stay as they are, and no
// view is told, so the tree needs updateTreeForRecordStategyID afterwards.
void TQGroupsModel::delTreeForRecordStategyID(TQLocalRecordStrategy* strategy)
{
    if (!strategy)
        return;
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (TQGroupChannel* channel : device->m_channels)
                if (channel->m_recordStrategy == strategy)
                    channel->m_recordStrategy = nullptr;
}

// Compares addresses only and never looks into the argument, so a kept pointer can be tested for
// still being in the tree. A miss walks all the channels.
bool TQGroupsModel::hasChannel(const TQGroupChannel* channel) const
{
    if (!channel)
        return false;
    for (const TQGroup* group : std::as_const(m_groups))
        for (const TQGroupDevice* device : group->devices())
            for (const TQGroupChannel* c : device->m_channels)
                if (c == channel)
                    return true;
    return false;
}
