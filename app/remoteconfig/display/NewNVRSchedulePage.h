// The record schedule of NVR-class devices on the week board (page index 4
// of network recorders, of variant 2 and 3 devices and of the 0x54510406
// camera): one 2268-byte record per channel (parameter type 520) whose
// half-hour cells lie at 348 (day d, half hour h at 348 + d * 48 + h; bit k:
// kind k on); every other byte belongs to the older recorders' page and
// travels back as received.
#pragma once

#include "WeekSchedulePage.h"

class NewNVRSchedulePage : public WeekSchedulePage
{
    Q_OBJECT
public:
    static constexpr int RecordSize = 2268;
    static constexpr int RecordWeekAt = 348;

    // parent, alarm inputs, the device's record (for the kinds).
    NewNVRSchedulePage(QWidget* parent, int alarmInputs, _SERVER_INFO_* info);
};
