// What the devices model asks of the subsystems above the data model while
// it changes and deletes devices: the message hub (whether a device's
// channels are open, its cached alarms), local recording and the alarm
// linkage. A seam of any number of parts (TQSeam<TQDevicesModelHooks>): the
// model calls every part for the steps (each()) and takes the first answer
// for the questions (first()); with no part nothing happens and every
// question is answered "no". The steps every device session also takes
// (processDelRealDev, stopLocalRecordingChannelsForModDev, the schedule
// mutex) stay in TQDeviceSessionHooks.
//
// None of these is called with the record-schedule manager's mutex or the
// recording worker's lock held: a part takes what it needs.
#pragma once

#include <QString>
#include <QtGlobal>

class QMutex;
class TQDevice;

class TQDevicesModelHooks
{
public:
    virtual ~TQDevicesModelHooks() = default;

    // Message hub: a channel of the device is open in live view or remote
    // playback (channels inside virtual devices do not count).
    virtual bool realDevIsInUse(TQDevice*) { return false; }
    // Message hub: drop the device's cached alarm records.
    virtual void clearAlarmCache(TQDevice*) {}

    // Local recording: stop every recording of a deleted device and take its
    // channels out of their strategies.
    virtual void stopLocalRecordingChannels(TQDevice*) {}
    // Local recording: the same for the channels that show one member
    // channel of a virtual device (its TVirtualChannel id).
    virtual void stopLocalRecordVirtualChannel(qint64) {}
    // Alarm linkage: forget the processes of the channels that show one
    // member channel of a virtual device.
    virtual void processDelVirtualChannel(qint64) {}
};

// The yes-or-no question the models put to the operator. A seam with one
// part (TQSeam<TQModelQuestion>::one()); its own body shows the question box
// in a dialog frame, tests add one that answers by itself.
class TQModelQuestion
{
public:
    virtual ~TQModelQuestion() = default;
    // True when the operator answered yes.
    virtual bool ask(const QString& message);
};

// What the devices model's parts ask of the seams.
namespace DevicesModelSeams {
// Whether a channel of the device is open: the first part's answer, "no"
// with none.
bool inUse(TQDevice* device);
// The record-schedule manager's mutex the sessions hand in; null for none.
QMutex* scheduleMutex();
} // namespace DevicesModelSeams
