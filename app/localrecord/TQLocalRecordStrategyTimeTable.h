// Gateway of TLocalRecordStrategyTime: one row per strategy and day board.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQLocalRecordStrategyTime;

class TQLocalRecordStrategyTimeTable : public TQDataBase
{
public:
    // Every row as a new object the caller owns, in table order; empty on
    // an error.
    QList<TQLocalRecordStrategyTime*> getAllTheStrategyTimes();
    // On success the object's ID is the new row's. The object stays the
    // caller's either way.
    bool addStrategyTime(TQLocalRecordStrategyTime* time);
    bool delAllStrategyTimeByStrategyId(qint64 strategyId);
    bool delAllStrategyTimes();
};
