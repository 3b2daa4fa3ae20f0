// The record schedule of NVR-class devices on the week board (page index 4
// of network recorders, of variant 2 and 3 devices and of the 0x54510406
// camera): the week of the older recorders' schedule record (ScheduleRecord)
// per channel; every other byte belongs to the older recorders' page and
// travels back as received.
#pragma once

#include "ScheduleRecord.h"
#include "WeekSchedulePage.h"

class NewNVRSchedulePage : public WeekSchedulePage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = ScheduleRecord::Size;
    static constexpr int RecordWeekAt = ScheduleRecord::Week.offset;

    // parent, alarm inputs, the device's record (for the kinds).
    NewNVRSchedulePage(QWidget* parent, int alarmInputs, _SERVER_INFO_* info);
};
