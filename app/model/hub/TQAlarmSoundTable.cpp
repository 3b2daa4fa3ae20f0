/*
 * Runs one query per method and copies the result into the caller's list, which is emptied first
 * and so stays empty when the query fails.
 */
#include "TQAlarmSoundTable.h"

bool TQAlarmSoundTable::soundRows(QList<SoundRow>& rows)
{
    rows.clear();
    if (!run(QStringLiteral("SELECT StrategyID, AlarmType FROM TAlarmConfig WHERE TriggerSound <> 0 ORDER BY rowid")))
        return false;
    while (m_query.next())
        rows.append({m_query.value(0).toLongLong(), m_query.value(1).toInt()});
    m_query.finish();
    return true;
}

bool TQAlarmSoundTable::channelStrategies(QList<QPair<qint64, qint64>>& rows)
{
    rows.clear();
    // The row order matters: TQAlarmSoundConfig keeps the first row it meets for a channel.
    if (!run(QStringLiteral("SELECT ChannelID, StrategyID FROM TChannelAlarmStrategy ORDER BY rowid")))
        return false;
    while (m_query.next())
        rows.append({m_query.value(0).toLongLong(), m_query.value(1).toLongLong()});
    m_query.finish();
    return true;
}
