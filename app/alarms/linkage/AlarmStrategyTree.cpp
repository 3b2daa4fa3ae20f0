/*
 * Lays check boxes over the groups model without storing any check state. data() counts how many
 * channels under a row carry the current strategy id, and setData() writes or removes that id in
 * the channels through assign(). As one toggle can change rows above and below it, every row is
 * then announced as changed. An id of -1 marks a channel that follows no strategy. Toggles stay in
 * memory until saveAssignments() replaces the stored rows.
 */
#include "AlarmStrategyTree.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAutoTransaction.h>
#include <TQChannelAlarmStrategyTable.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

AlarmStrategyTree::AlarmStrategyTree(TQGroupsModel* groups, QObject* parent)
    : QIdentityProxyModel(parent), m_groups(groups)
{
    setSourceModel(groups);
}

QList<TQGroupChannel*> AlarmStrategyTree::channelsOf(const QModelIndex& sourceIndex) const
{
    QList<TQGroupChannel*> channels;
    // The pointer comes untyped; the type read from the same index decides the cast below. An
    // index of no known type gives an empty list.
    void* object = m_groups->objectPointFromIndex(sourceIndex);
    switch (m_groups->objectTypeFromindex(sourceIndex)) {
    case TQGroupsModel::GROUP_TYPE:
        for (TQGroupDevice* device : *static_cast<TQGroup*>(object)->toList())
            channels += *device->getChannels();
        break;
    case TQGroupsModel::GROUP_DEVICE_TYPE:
        channels = *static_cast<TQGroupDevice*>(object)->getChannels();
        break;
    case TQGroupsModel::GROUP_CHANNEL_TYPE:
        channels.append(static_cast<TQGroupChannel*>(object));
        break;
    default:
        break;
    }
    return channels;
}

QVariant AlarmStrategyTree::data(const QModelIndex& index, int role) const
{
    if (role != Qt::CheckStateRole)
        return QIdentityProxyModel::data(index, role);
    const QList<TQGroupChannel*> channels = channelsOf(mapToSource(index));
    const qint64 current = qint64(m_groups->m_curAlarmStrategyID);
    // A channel marked -1 is never counted, even if the current id also reads as -1; otherwise all
    // unassigned channels would show as ticked.
    int on = 0;
    for (const TQGroupChannel* channel : channels)
        if (channel->m_alarmStrategyID != -1 && channel->m_alarmStrategyID == current)
            ++on;
    // Comes first because a row without channels has 0 of 0, which the next test would show as
    // ticked. With four channels, 0 is unticked, 1 to 3 partly ticked and 4 ticked.
    if (on == 0)
        return Qt::Unchecked;
    return on == channels.size() ? Qt::Checked : Qt::PartiallyChecked;
}

Qt::ItemFlags AlarmStrategyTree::flags(const QModelIndex& index) const
{
    return QIdentityProxyModel::flags(index) | Qt::ItemIsUserCheckable;
}

void AlarmStrategyTree::assign(TQGroupChannel* channel, bool on)
{
    if (on) {
        channel->m_alarmStrategyID = qint64(m_groups->m_curAlarmStrategyID);
        channel->m_alarmStrategyChange = 1;
        return;
    }
    // Unticking touches only channels that follow the current strategy. Clearing a whole group
    // therefore leaves its channels with another strategy as they are.
    if (channel->m_alarmStrategyID == qint64(m_groups->m_curAlarmStrategyID)) {
        channel->m_alarmStrategyID = -1;
        channel->m_alarmStrategyChange = -1;
        if (TQDevice* device = channel->m_device) {
            // NO is the index into the sound switches, so channels from AlarmSoundChannels up are
            // skipped and lose only the strategy.
            if (channel->NO < TQDevice::AlarmSoundChannels)
                device->m_alarmSoundSwitch[channel->NO] = 0;
        }
    }
}

bool AlarmStrategyTree::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::CheckStateRole)
        return QIdentityProxyModel::setData(index, value, role);
    TQCurUserRight* rights = Model_ServiceLocator::getCurUserRight();
    // Missing rights count as no permission: the user gets a message and no channel is changed.
    if (!rights || !rights->isPermissionAlrmConfig()) {
        Msg() << LoadStringFromID(1482);
        return false;
    }
    const Qt::CheckState state = Qt::CheckState(value.toInt());
    // Partly ticked does not say whether to give or take the strategy, so it is accepted without
    // changing a channel.
    if (state == Qt::PartiallyChecked)
        return true;
    for (TQGroupChannel* channel : channelsOf(mapToSource(index)))
        assign(channel, state == Qt::Checked);
    refreshChecks();
    return true;
}

void AlarmStrategyTree::emitChanged(const QModelIndex& parent)
{
    const int rows = rowCount(parent);
    if (rows == 0)
        return;
    // The two corners of dataChanged must share a parent, so each set of siblings needs its own
    // signal. Two groups with three devices each take one for the groups and two for the devices,
    // plus one for each device that has channels.
    emit dataChanged(index(0, 0, parent), index(rows - 1, 0, parent), {Qt::CheckStateRole});
    for (int row = 0; row < rows; ++row)
        emitChanged(index(row, 0, parent));
}

void AlarmStrategyTree::refreshChecks()
{
    emitChanged(QModelIndex());
}

void AlarmStrategyTree::showStrategy(quint64 id)
{
    // Set before the repaint, because data() compares the channels with this id.
    m_groups->m_curAlarmStrategyID = id;
    refreshChecks();
}

void AlarmStrategyTree::forgetStrategy(quint64 id)
{
    // This id would match the channels that follow no strategy and mark each of them as changed.
    if (qint64(id) == -1)
        return;
    // Walks all channels and not just the current strategy's. No change is signalled here;
    // showStrategy() or refreshChecks() repaints the boxes.
    for (TQGroup* group : m_groups->toList())
        for (TQGroupDevice* device : *group->toList())
            for (TQGroupChannel* channel : *device->getChannels())
                if (channel->m_alarmStrategyID == qint64(id)) {
                    channel->m_alarmStrategyID = -1;
                    channel->m_alarmStrategyChange = -1;
                }
}

void AlarmStrategyTree::saveAssignments()
{
    // Declared before the table, so it is destroyed after it and spans the delete and all the
    // inserts.
    TQAutoTransaction transaction;
    TQChannelAlarmStrategyTable table;
    // The rows are rebuilt from nothing, so a channel that now carries -1 loses its row simply by
    // not being written again.
    table.delAllChannelAlarmStrategys();
    for (TQGroup* group : m_groups->toList())
        for (TQGroupDevice* device : *group->toList())
            for (TQGroupChannel* channel : *device->getChannels())
                if (channel->m_alarmStrategyID != -1)
                    table.saveChannelAlarmStrategy(quint64(channel->ID), quint64(channel->m_alarmStrategyID));
}
