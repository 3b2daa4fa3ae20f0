// Gateway of the table TChannelAlarmStrategy: which alarm-linkage strategy
// a channel follows.
#pragma once

#include <TQDataBase.h>

class TQChannelAlarmStrategyTable : public TQDataBase
{
public:
    bool delAllChannelAlarmStrategys();
    bool saveChannelAlarmStrategy(quint64 channelId, quint64 strategyId);
};
