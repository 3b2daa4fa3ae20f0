// Gateway of the table TChannelAlarmStrategy: which alarm-linkage strategy
// a channel follows. The program writes at most one row per channel.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQChannelAlarmStrategy;

class TQChannelAlarmStrategyTable : public TQDataBase
{
public:
    // One new record per row, in row order; the caller owns them. Empty on
    // a query error.
    QList<TQChannelAlarmStrategy*> getAllChannelAlarmStrategys();
    QList<TQChannelAlarmStrategy*> getChannelAlarmStrategys(quint64 strategyId);
    // The strategy of the channel when exactly one row names it; 0 when none
    // or several do, and on a query error.
    qint64 getChannelAlarmStrategyByChannelID(quint64 channelId);

    bool delAllChannelAlarmStrategys();
    // Every assignment to one strategy (the strategy is going away).
    bool delChannelAlarmStrategys(quint64 strategyId);
    bool saveChannelAlarmStrategy(quint64 channelId, quint64 strategyId);

private:
    QList<TQChannelAlarmStrategy*> read();
};
