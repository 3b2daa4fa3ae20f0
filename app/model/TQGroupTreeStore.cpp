/*
 * Builds the group tree from three tables and writes changed order numbers back. read joins the
 * rows in memory by id: each group takes its placed devices from one hash, and init is handed the
 * hash of channels for them. storeOrder compares the OrderNum of each item with its place in the
 * list.
 */
#include "TQGroupTreeStore.h"

#include "TQGroup.h"
#include "TQGroupChannel.h"
#include "TQGroupChannelTable.h"
#include "TQGroupDevice.h"
#include "TQGroupDeviceTable.h"
#include "TQGroupTable.h"

#include <QHash>

void TQGroupTreeStore::read(const std::function<void(TQGroup* group, int row)>& adopt)
{
    // One read per table, not one per group and one per placed device: the
    // load takes time in proportion to the rows.
    QHash<qint64, QList<TQGroupDevice*>> devices;
    QHash<qint64, QList<TQGroupChannel*>> channels;
    {
        TQGroupTable table;
        m_groups = table.getGroups();
        TQGroupDeviceTable deviceTable;
        devices = deviceTable.getAllGroupDevices();
        TQGroupChannelTable channelTable;
        channels = channelTable.getAllGroupChannels();
    }
    for (int i = 0; i < m_groups.size(); ++i) {
        TQGroup* group = m_groups.at(i);
        adopt(group, i);
        // take removes the entry, so what is left in devices afterwards belongs to no group. init
        // must likewise take the channels it adopts out of the hash, because the rest is deleted
        // below.
        group->init(devices.take(group->ID), channels);
    }
    for (const QList<TQGroupDevice*>& orphans : std::as_const(devices))
        qDeleteAll(orphans);
    for (const QList<TQGroupChannel*>& orphans : std::as_const(channels))
        qDeleteAll(orphans);
}

void TQGroupTreeStore::storeOrder() const
{
    TQGroupTable groups;
    TQGroupDeviceTable devices;
    TQGroupChannelTable channels;
    for (int i = 0; i < m_groups.size(); ++i) {
        TQGroup* group = m_groups.at(i);
        // With A, B, C stored as 0, 1, 2, moving C between A and B writes only C as 1 and B as 2.
        if (group->OrderNum != i) {
            group->OrderNum = ushort(i);
            groups.modifyGroup(group);
        }
        const QList<TQGroupDevice*>& list = group->devices();
        for (int j = 0; j < list.size(); ++j) {
            TQGroupDevice* device = list.at(j);
            if (device->OrderNum != j) {
                device->OrderNum = ushort(j);
                devices.modifyGroupDevice(device);
            }
            for (int k = 0; k < device->m_channels.size(); ++k) {
                TQGroupChannel* channel = device->m_channels.at(k);
                if (channel->OrderNum != k) {
                    channel->OrderNum = ushort(k);
                    channels.modifyGroupChannel(channel);
                }
            }
        }
    }
}
