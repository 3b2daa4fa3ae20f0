/*
 * Builds an operation record and, when written, passes itself with its level to the operation
 * table, which picks the id columns.
 */
#include "TQOperationLog.h"
#include "TQLogTables.h"

TQOperationLog::TQOperationLog(QObject* parent)
    : TQLogStruct(parent)
{
}

TQOperationLog::TQOperationLog(OperationSubType type, OperationManner how, LogLevel lvl)
    : TQLogStruct(nullptr)
    , subType(type)
    , manner(how)
    , level(lvl)
{
}

void TQOperationLog::writeLog(TQLogTables& tables)
{
    tables.operation().addOperationLog(this, level);
}
