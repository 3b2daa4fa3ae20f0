// Gateway of the table TGroupDevice: the devices placed in groups.
#pragma once

#include <TQDataBase.h>

#include <QHash>
#include <QList>

class TQGroup;
class TQGroupDevice;

class TQGroupDeviceTable : public TQDataBase
{
public:
    // Inserts Name, DeviceID, GroupID and OrderNum; on success the group
    // device's ID is the new row's.
    bool addGroupDevice(TQGroupDevice* device);
    // Stores Name, GroupID and OrderNum. DeviceID is never rewritten: a
    // placed device stays bound to the device it shows.
    bool modifyGroupDevice(TQGroupDevice* device);
    // The row's channels go with it by the schema's cascade.
    bool deleteGroupDevice(const TQGroupDevice* device);
    // The group's devices in OrderNum order as new objects without parent
    // that the caller owns, with ID, Name, DeviceID, GroupID and OrderNum
    // filled; empty on failure.
    QList<TQGroupDevice*> getGroupDevices(const TQGroup* group);
    // Every group's devices by the group's ID, each list in OrderNum order:
    // the whole tree in one read. New objects as above.
    QHash<qint64, QList<TQGroupDevice*>> getAllGroupDevices();
};
