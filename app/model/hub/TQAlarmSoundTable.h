// Reads what the alarm-sound switches of the channels are made from: which
// alarm kinds of each linkage strategy ask for a sound (TAlarmConfig) and
// which strategy each group channel follows (TChannelAlarmStrategy).
#pragma once

#include <TQDataBase.h>

#include <QList>
#include <QPair>

class TQAlarmSoundTable : public TQDataBase
{
public:
    struct SoundRow
    {
        qint64 strategyId;
        int alarmType;
    };

    // The (strategy, alarm kind) of every TAlarmConfig row whose TriggerSound
    // is set, in row order. False on a query error.
    bool soundRows(QList<SoundRow>& rows);
    // Every (ChannelID, StrategyID) row in row order. False on a query error.
    bool channelStrategies(QList<QPair<qint64, qint64>>& rows);
};
