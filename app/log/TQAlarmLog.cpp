#include "TQAlarmLog.h"
#include "TQAlarmLogTable.h"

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

void TQAlarmLog::writeLog()
{
    TQAlarmLogTable().addAlarmLog(this, level);
}
