/*
 * Builds a system record and writes it by passing itself to the system table.
 */
#include "TQSystemLog.h"
#include "TQLogTables.h"

TQSystemLog::TQSystemLog(QObject* parent)
    : TQLogStruct(parent)
{
}

TQSystemLog::TQSystemLog(SystemSubType type)
    : TQLogStruct(nullptr)
    , subType(type)
{
}

void TQSystemLog::writeLog(TQLogTables& tables)
{
    tables.system().addSystemLog(this);
}
