// Gateway of the table TGroupChannel: the channels of the placed devices.
#pragma once

#include <TQDataBase.h>

#include <QHash>
#include <QList>

class TQGroupChannel;
class TQGroupDevice;

class TQGroupChannelTable : public TQDataBase
{
public:
    // Inserts the channel; on success its ID is the new row's. The schema's
    // trigger then grants the channel to every administrator.
    bool addGroupChannel(TQGroupChannel* channel);
    // Stores Name, the three stream columns, OrderNum and VirtualChID. A
    // channel never changes its group device or its number.
    bool modifyGroupChannel(TQGroupChannel* channel);
    bool deleteGroupChannel(const TQGroupChannel* channel);
    // The group device's channels in OrderNum order as new objects without
    // parent that the caller owns; empty on failure.
    QList<TQGroupChannel*> getGroupChannels(const TQGroupDevice* device);
    // Every placed device's channels by the group device's ID, each list in
    // OrderNum order: the whole tree in one read. New objects as above.
    QHash<qint64, QList<TQGroupChannel*>> getAllGroupChannels();
};
