// Gateway of TLocalRecordStrategy: one row per local-record strategy.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQLocalRecordStrategy;

class TQLocalRecordStrategyTable : public TQDataBase
{
public:
    // Every row as a new strategy the caller owns, in table order; empty on
    // an error.
    QList<TQLocalRecordStrategy*> getAllStrategys();
    // On success the strategy's ID is the new row's.
    bool addRecordStrategy(TQLocalRecordStrategy* strategy);
    bool delRecordStrategy(qint64 id);
    bool modifyRecordStrategy(const TQLocalRecordStrategy* strategy);
};
