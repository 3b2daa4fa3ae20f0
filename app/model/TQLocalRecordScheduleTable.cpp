#include "TQLocalRecordScheduleTable.h"

#include <TQSqlValue.h>

bool TQLocalRecordScheduleTable::delAllLocalRecordSchedules()
{
    return run(QStringLiteral("DELETE FROM TLocalRecordSchedule"));
}

bool TQLocalRecordScheduleTable::saveLocalRecordSchedule(quint64 channelId, quint64 strategyId, bool isChecked,
                                                         bool isStart)
{
    return run(QStringLiteral("INSERT INTO TLocalRecordSchedule(ChannelID, StrategyID, IsChecked, IsStart) "
                              "VALUES(?, ?, ?, ?)"),
               {qint64(channelId), qint64(strategyId), tqFlag(isChecked), tqFlag(isStart)});
}
