// The log tables a batch of rows goes through: the writer makes them once
// for the batch on its thread, not once a row, so that each table's
// connection handle, name caches and insert statements serve every row of it.
#pragma once

#include "TQAlarmLogTable.h"
#include "TQOperationLogTable.h"
#include "TQSystemLogTable.h"

struct TQLogTables
{
    TQSystemLogTable system;
    TQOperationLogTable operation;
    TQAlarmLogTable alarm;
};
