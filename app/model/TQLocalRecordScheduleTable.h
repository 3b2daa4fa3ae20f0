// Gateway of the table TLocalRecordSchedule: which channel a local-record
// strategy holds, with the channel's two schedule flags.
#pragma once

#include <TQDataBase.h>

class TQLocalRecordScheduleTable : public TQDataBase
{
public:
    bool delAllLocalRecordSchedules();
    bool saveLocalRecordSchedule(quint64 channelId, quint64 strategyId, bool isChecked, bool isStart);
};
