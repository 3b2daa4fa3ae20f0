// Gateway of the table TAlarmConfig. Rows are updated by (StrategyID,
// AlarmType), never by ID: there is one row per pair.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQAlarmConfig;

class TQAlarmConfigTable : public TQDataBase
{
public:
    // One new record per row in row order; the caller owns them.
    QList<TQAlarmConfig*> getAllStrategys();
    // On success the record's ID is the new row's.
    bool addAlarmStrategy(TQAlarmConfig* config);
    bool delAlarmStrategy(quint64 strategyId);
    // Every row of the record's strategy and kind takes its values; a pair
    // without a row is no failure.
    bool modifyAlarmStrategy(TQAlarmConfig* config);
};
