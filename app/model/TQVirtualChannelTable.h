// Gateway of the table TVirtualChannel: the member channels of virtual
// devices.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQDevice;
class TQVirtualChannel;

class TQVirtualChannelTable : public TQDataBase
{
public:
    // Inserts the member's row and stores the new row id in it.
    bool addVirtualChannel(TQVirtualChannel* member);
    // Numbers the virtual device's members 0..n-1 (RowNo, in list order) and
    // inserts one row per member; each gets its new row id. True.
    bool addVirtualChannel(TQDevice*& device);
    // Stores the member's RowNo.
    bool modifyVirtualChannel(TQVirtualChannel* member);
    // Every member row of the virtual device.
    bool deleteVirtualChannel(const TQDevice* device);
    // The member's own row.
    bool deleteVirtualChannel(const TQVirtualChannel* member);
    // The members of the virtual device by RowNo, as new objects without
    // parent that the caller owns; the real device is not linked.
    QList<TQVirtualChannel*> getVirtualChannels(TQDevice* device);
};
