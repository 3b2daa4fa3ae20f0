// Gateway of the table TAlarmConfigStrategy.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQAlarmConfigStrategy;

class TQAlarmConfigStrategyTable : public TQDataBase
{
public:
    // One new record per row in row order; the caller owns them.
    QList<TQAlarmConfigStrategy*> getAllStrategy();
    // On success the record's ID is the new row's.
    bool addAlarmConfigStrateg(TQAlarmConfigStrategy* strategy);
    bool delAlarmConfigStrateg(TQAlarmConfigStrategy* strategy);
};
