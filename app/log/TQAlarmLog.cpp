/*
 * Makes alarm records and, in writeLog, passes each to the alarm table at its level.
 */
#include "TQAlarmLog.h"
#include "TQLogTables.h"

TQAlarmLog::TQAlarmLog(QObject* parent)
    : TQLogStruct(parent)
{
}

TQAlarmLog::TQAlarmLog(AlarmSubType type, LogLevel lvl)
    : TQLogStruct(nullptr)
    , level(lvl)
    , subType(type)
{
}

void TQAlarmLog::writeLog(TQLogTables& tables)
{
    tables.alarm().addAlarmLog(this, level);
}
