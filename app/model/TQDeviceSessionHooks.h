// What a device session asks of the subsystems above the data model: local
// recording, the alarm linkage and the device management. A seam of any
// number of parts (TQSeam<TQDeviceSessionHooks>): each subsystem adds its
// part and overrides what it does; the session calls every part for the
// steps (each()) and takes the first answer for the questions (first()).
// With no part nothing happens and every question is answered "no".
//
// Lock order, for every subsystem: the record-schedule manager's mutex
// (recordScheduleMutex() here) comes first; the local-recording worker takes
// its own mutex after it, inside its operations, and no caller ever holds
// that one. The schedule mutex is not held while a question box waits for
// the operator; code that holds it never calls a function that takes it
// again.
#pragma once

#include <QString>
#include <QtGlobal>

class QMutex;
class TQDevice;
class TQVirtualChannel;

class TQDeviceSessionHooks
{
public:
    virtual ~TQDeviceSessionHooks() = default;

    // Local recording: the device's scheduled channels are ready, or stop
    // (offline); the device's recordings stop for a changed device.
    virtual void SetDeviceOnLine(TQDevice*) {}
    virtual void SetDeviceOffLine(TQDevice*) {}
    virtual void stopLocalRecordingChannelsForModDev(TQDevice*) {}
    // The record-schedule manager's mutex, held around a refused device's
    // logout; null when there is none. First in the lock order above.
    virtual QMutex* recordScheduleMutex() { return nullptr; }

    // Alarm linkage: forget the processes of every channel of the device.
    virtual void processDelRealDev(TQDevice*) {}

    // Device management: whether the devices model exists, and removal of a
    // member channel's row and of what refers to it (true when done).
    virtual bool hasDevicesModel() { return false; }
    virtual bool deleteVirtualChannels(TQDevice*, TQVirtualChannel*) { return false; }

    // Group tree: a virtual device was renamed.
    virtual void ModifyVirtualDevName(TQDevice*, const QString& name) {}
};
