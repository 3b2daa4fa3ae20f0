/*
 * Writes strategies to the table TLocalRecordStrategy and builds them again from its rows. Each
 * method passes its SQL, with values bound to the placeholders, to run(), and gives up when run()
 * reports failure. Results and the new row's ID are then taken from m_query.
 */
#include "TQLocalRecordStrategyTable.h"
#include "TQLocalRecordStrategy.h"

#include <TQSqlValue.h>

QList<TQLocalRecordStrategy*> TQLocalRecordStrategyTable::getAllStrategys()
{
    QList<TQLocalRecordStrategy*> strategies;
    // The columns are read by position below, so a change to their order here needs the same
    // change in the value() calls.
    if (!run(QStringLiteral("SELECT ID, Name, LocalRecordStreamType, SwitchFileTime FROM TLocalRecordStrategy")))
        return strategies;
    while (m_query.next()) {
        auto* s = new TQLocalRecordStrategy;
        s->ID = m_query.value(0).toLongLong();
        s->Name = m_query.value(1).toString();
        s->LocalRecordStreamType = ushort(m_query.value(2).toLongLong());
        s->SwitchFileTime = ushort(m_query.value(3).toLongLong());
        strategies.append(s);
    }
    m_query.finish();
    return strategies;
}

bool TQLocalRecordStrategyTable::addRecordStrategy(TQLocalRecordStrategy* strategy)
{
    if (!strategy)
        return false;
    // The ID is left out of the column list because the database assigns it; it is read back once
    // the insert has succeeded.
    if (!run(QStringLiteral("INSERT INTO TLocalRecordStrategy(Name, LocalRecordStreamType, SwitchFileTime) "
                            "VALUES(?, ?, ?)"),
             {tqText(strategy->Name), int(strategy->LocalRecordStreamType), int(strategy->SwitchFileTime)}))
        return false;
    strategy->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQLocalRecordStrategyTable::delRecordStrategy(qint64 id)
{
    return run(QStringLiteral("DELETE FROM TLocalRecordStrategy WHERE ID = ?"), {id});
}

bool TQLocalRecordStrategyTable::modifyRecordStrategy(const TQLocalRecordStrategy* strategy)
{
    if (!strategy)
        return false;
    return run(QStringLiteral("UPDATE TLocalRecordStrategy SET Name = ?, LocalRecordStreamType = ?, "
                              "SwitchFileTime = ? WHERE ID = ?"),
               {tqText(strategy->Name), int(strategy->LocalRecordStreamType), int(strategy->SwitchFileTime),
                strategy->ID});
}
