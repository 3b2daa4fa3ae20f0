// Deleting devices from the devices model. Every device that goes takes
// along what hangs on it: its rows (in one transaction, memory changed only
// once committed), its placed devices and channels in the group tree, the
// playback selection, the logged-in user's rights, its recordings, alarm
// linkage and cached alarms, and its session. A member channel of a virtual
// device goes with every placed channel that shows it.
#pragma once

#include <QList>

class QModelIndex;
class QMutex;
class TQDevice;
class TQDevicesModel;
class TQVirtualChannel;

class TQDeviceRemoval
{
public:
    explicit TQDeviceRemoval(TQDevicesModel& model) : m_model(model) {}

    // TQDevicesModel::deleteDevices of a list of devices.
    void removeDevices(const QList<TQDevice*>& devices, bool emitRefresh);
    // TQDevicesModel::deleteDevices of the selected rows, asking first for
    // each device in use.
    void removeRows(const QList<QModelIndex>& rows);
    // TQDevicesModel::deleteVirtualChannels.
    bool removeMemberChannel(TQDevice* device, TQVirtualChannel* member);

private:
    // Deletes the device's rows in one transaction; true once committed.
    bool deleteDeviceRows(TQDevice* device);
    // What goes with a deleted device, its logout under the lock given (none
    // for the list form); then its row and object, after its placed devices
    // (the tree takes the schedule mutex itself).
    void releaseDeletedDevice(TQDevice* device, QMutex* logoutLock);
    void removeDeletedDevice(TQDevice* device);

    TQDevicesModel& m_model;
};
