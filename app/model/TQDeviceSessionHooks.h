// What a device session asks of the subsystems above the data model: local
// recording, the alarm linkage, the devices model and the group tree. Each
// installs its implementation at start-up; until then nothing happens.
#pragma once

#include "TQInstalled.h"

#include <QString>

class QMutex;
class TQDevice;
class TQVirtualChannel;

class TQDeviceSessionHooks : public TQInstalled<TQDeviceSessionHooks>
{
public:
    virtual ~TQDeviceSessionHooks() = default;

    // Local recording: the device's scheduled channels are ready, or stop
    // (offline); the device's recordings stop for a changed device.
    virtual void SetDeviceOnLine(TQDevice*) {}
    virtual void SetDeviceOffLine(TQDevice*) {}
    virtual void stopLocalRecordingChannelsForModDev(TQDevice*) {}
    // The record-schedule manager's mutex, held around a refused device's
    // logout; null when there is none. It comes before the local-recording
    // worker's lock, never after it.
    virtual QMutex* recordScheduleMutex() { return nullptr; }

    // Alarm linkage: forget the processes of every channel of the device.
    virtual void processDelRealDev(TQDevice*) {}

    // Devices model: whether it exists, and removal of a member channel's row
    // and of what refers to it.
    virtual bool hasDevicesModel() { return false; }
    virtual bool deleteVirtualChannels(TQDevice*, TQVirtualChannel*) { return false; }

    // Group tree: a virtual device was renamed.
    virtual void ModifyVirtualDevName(TQDevice*, const QString& name) { Q_UNUSED(name) }
};
