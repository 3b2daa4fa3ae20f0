#include "TQChannelAlarmStrategyTable.h"

bool TQChannelAlarmStrategyTable::delAllChannelAlarmStrategys()
{
    return run(QStringLiteral("DELETE FROM TChannelAlarmStrategy"));
}

bool TQChannelAlarmStrategyTable::saveChannelAlarmStrategy(quint64 channelId, quint64 strategyId)
{
    return run(QStringLiteral("INSERT INTO TChannelAlarmStrategy(ChannelID, StrategyID) VALUES(?, ?)"),
               {qint64(channelId), qint64(strategyId)});
}
