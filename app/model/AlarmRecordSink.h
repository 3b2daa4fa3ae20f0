// Where a group device hands the alarm records the device message hub gives
// it: the alarm list, which writes the alarm log, keeps the newest alarms and
// runs the channel's linkage. A seam of any number of parts
// (TQSeam<AlarmRecordSink>::each()): every part gets every record; with none
// (and in tests that do not care) the records go nowhere.
#pragma once

class TQGroupDevice;

// Alarm kinds, as the device reports them and the alarm list shows them.
enum ALARM_TYPE {
    ALARM_MOTION = 0,
    ALARM_INPUT = 1,
    ALARM_VIDEOLOSS = 2,
    ALARM_DISK = 3,
};

class AlarmRecordSink
{
public:
    virtual ~AlarmRecordSink() = default;

    // One alarm of the device that groupDevice shows. For kinds 0 to 2 the
    // record begins with the i32 channel number (counted from 0, as a group
    // channel's NO) and the i32 state (1 active, 0 ended), in host order; a
    // disk record (kind 3) begins with the byte of the disk condition. The
    // record is valid only during the call.
    virtual void addAlarm(TQGroupDevice* groupDevice, char* record, ALARM_TYPE type)
    {
        (void)groupDevice;
        (void)record;
        (void)type;
    }
};
