// The log tables a batch of rows goes through: the writer makes them for the
// batch on its thread, not once a row, so that each table's connection
// handle, name caches and insert statements serve every row of it. A table
// is made when a row first needs it.
#pragma once

#include "TQAlarmLogTable.h"
#include "TQOperationLogTable.h"
#include "TQSystemLogTable.h"

#include <optional>

class TQLogTables
{
public:
    TQSystemLogTable& system() { return made(m_system); }
    TQOperationLogTable& operation() { return made(m_operation); }
    TQAlarmLogTable& alarm() { return made(m_alarm); }

private:
    template <class Table>
    static Table& made(std::optional<Table>& table)
    {
        if (!table)
            table.emplace();
        return *table;
    }

    std::optional<TQSystemLogTable> m_system;
    std::optional<TQOperationLogTable> m_operation;
    std::optional<TQAlarmLogTable> m_alarm;
};
