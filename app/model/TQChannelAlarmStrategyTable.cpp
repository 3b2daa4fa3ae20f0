/*
 * Runs fixed statements with bound ids and turns the selected rows into records. Each select
 * leaves its result in m_query, and read drains it straight afterwards. An empty list can
 * therefore mean no rows or a failed query.
 */
#include "TQChannelAlarmStrategyTable.h"

#include "TQChannelAlarmStrategy.h"

QList<TQChannelAlarmStrategy*> TQChannelAlarmStrategyTable::read()
{
    QList<TQChannelAlarmStrategy*> rows;
    while (m_query.next()) {
        auto* row = new TQChannelAlarmStrategy;
        // Columns are taken by position, so every select passed to read must list ChannelID first
        // and StrategyID second.
        row->ChannelID = m_query.value(0).toLongLong();
        row->StrategyID = m_query.value(1).toLongLong();
        rows.append(row);
    }
    // Ends the statement, so that the query holds no open result once the rows are copied.
    m_query.finish();
    return rows;
}

QList<TQChannelAlarmStrategy*> TQChannelAlarmStrategyTable::getAllChannelAlarmStrategys()
{
    if (!run(QStringLiteral("SELECT ChannelID, StrategyID FROM TChannelAlarmStrategy ORDER BY rowid")))
        return {};
    return read();
}

QList<TQChannelAlarmStrategy*> TQChannelAlarmStrategyTable::getChannelAlarmStrategys(quint64 strategyId)
{
    if (!run(QStringLiteral("SELECT ChannelID, StrategyID FROM TChannelAlarmStrategy WHERE StrategyID = ? ORDER BY rowid"),
             {qint64(strategyId)}))
        return {};
    return read();
}

qint64 TQChannelAlarmStrategyTable::getChannelAlarmStrategyByChannelID(quint64 channelId)
{
    if (!run(QStringLiteral("SELECT ChannelID, StrategyID FROM TChannelAlarmStrategy WHERE ChannelID = ?"),
             {qint64(channelId)}))
        return 0;
    const QList<TQChannelAlarmStrategy*> rows = read();
    // Two rows for one channel give 0, just as none do, rather than an arbitrary choice. The id is
    // copied out before the records are deleted, since this method owns them.
    const qint64 strategy = rows.size() == 1 ? rows.first()->StrategyID : 0;
    qDeleteAll(rows);
    return strategy;
}

bool TQChannelAlarmStrategyTable::delAllChannelAlarmStrategys()
{
    return run(QStringLiteral("DELETE FROM TChannelAlarmStrategy"));
}

bool TQChannelAlarmStrategyTable::delChannelAlarmStrategys(quint64 strategyId)
{
    return run(QStringLiteral("DELETE FROM TChannelAlarmStrategy WHERE StrategyID = ?"), {qint64(strategyId)});
}

bool TQChannelAlarmStrategyTable::saveChannelAlarmStrategy(quint64 channelId, quint64 strategyId)
{
    return runIntegers(QStringLiteral("INSERT INTO TChannelAlarmStrategy(ChannelID, StrategyID) VALUES(?, ?)"),
                       {qint64(channelId), qint64(strategyId)});
}
