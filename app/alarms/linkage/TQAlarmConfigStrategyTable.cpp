/*
 * Reads, inserts and deletes strategy rows by way of the shared run() and m_query of the database
 * base class.
 */
#include "TQAlarmConfigStrategyTable.h"

#include "TQAlarmConfigStrategy.h"

#include <TQSqlValue.h>

QList<TQAlarmConfigStrategy*> TQAlarmConfigStrategyTable::getAllStrategy()
{
    QList<TQAlarmConfigStrategy*> rows;
    // Row order is what makes a strategy's position in the list the same after each start.
    if (!run(QStringLiteral("SELECT ID, Name FROM TAlarmConfigStrategy ORDER BY rowid")))
        return rows;
    while (m_query.next()) {
        auto* row = new TQAlarmConfigStrategy;
        row->ID = m_query.value(0).toLongLong();
        row->Name = m_query.value(1).toString();
        rows.append(row);
    }
    m_query.finish();
    return rows;
}

bool TQAlarmConfigStrategyTable::addAlarmConfigStrateg(TQAlarmConfigStrategy* strategy)
{
    if (!strategy || !run(QStringLiteral("INSERT INTO TAlarmConfigStrategy (Name) VALUES(?)"), {tqText(strategy->Name)}))
        return false;
    // The configurations are stored under this ID, so it must be set before they are made.
    strategy->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQAlarmConfigStrategyTable::delAlarmConfigStrateg(TQAlarmConfigStrategy* strategy)
{
    return strategy && run(QStringLiteral("DELETE FROM TAlarmConfigStrategy WHERE ID = ?"), {strategy->ID});
}
