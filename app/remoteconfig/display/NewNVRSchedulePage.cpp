/*
 * Sets up the shared week board for recording schedules; the constructor arguments are its whole
 * contribution.
 */
#include "NewNVRSchedulePage.h"

NewNVRSchedulePage::NewNVRSchedulePage(QWidget* parent, int alarmInputs, _SERVER_INFO_* info)
    : WeekSchedulePage(parent, RecordMode, alarmInputs, info, 0, ParamType::RecordSchedule, RecordSize, 0,
                       ScheduleRecord::Week, ScheduleRecord::Copied)
{
}
