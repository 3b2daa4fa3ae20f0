#include "TQSystemLog.h"
#include "TQSystemLogTable.h"

TQSystemLog::TQSystemLog(QObject* parent)
    : TQLogStruct(parent)
{
}

TQSystemLog::TQSystemLog(SystemSubType type)
    : TQLogStruct(nullptr)
    , subType(type)
{
}

void TQSystemLog::writeLog()
{
    TQSystemLogTable().addSystemLog(this);
}
