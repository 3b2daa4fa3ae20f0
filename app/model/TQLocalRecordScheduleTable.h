// Gateway of the table TLocalRecordSchedule: which channel a local-record
// strategy holds, with the channel's two schedule flags. The table is only
// ever rewritten as a whole, from the channels.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQLocalRecordSchedule;

class TQLocalRecordScheduleTable : public TQDataBase
{
public:
    // Every row, in table order, as new objects the caller owns; empty on
    // an error.
    QList<TQLocalRecordSchedule*> getAllLocalRecordSchedules();
    bool delAllLocalRecordSchedules();
    bool saveLocalRecordSchedule(quint64 channelId, quint64 strategyId, bool isChecked, bool isStart);
};
