/*
 * Reads and rewrites the stored channel assignments. Loaded objects get no parent, so the caller
 * has to own them, and their strategy pointer is still null, to be resolved from StrategyID.
 * Saving is a plain insert: storing a full set anew needs the delete first, or the old rows stay
 * beside the new.
 */
#include "TQLocalRecordScheduleTable.h"
#include "TQLocalRecordSchedule.h"

QList<TQLocalRecordSchedule*> TQLocalRecordScheduleTable::getAllLocalRecordSchedules()
{
    QList<TQLocalRecordSchedule*> schedules;
    // A failed query yields the same empty list as an empty table.
    if (!run(QStringLiteral("SELECT ChannelID, StrategyID, IsChecked, IsStart FROM TLocalRecordSchedule")))
        return schedules;
    while (m_query.next()) {
        auto* s = new TQLocalRecordSchedule;
        s->ChannelID = m_query.value(0).toLongLong();
        s->StrategyID = m_query.value(1).toLongLong();
        s->IsChecked = m_query.value(2).toLongLong() != 0;
        s->IsStart = m_query.value(3).toLongLong() != 0;
        schedules.append(s);
    }
    m_query.finish();
    return schedules;
}

bool TQLocalRecordScheduleTable::delAllLocalRecordSchedules()
{
    return run(QStringLiteral("DELETE FROM TLocalRecordSchedule"));
}

bool TQLocalRecordScheduleTable::saveLocalRecordSchedule(quint64 channelId, quint64 strategyId, bool isChecked,
                                                         bool isStart)
{
    return runIntegers(QStringLiteral("INSERT INTO TLocalRecordSchedule(ChannelID, StrategyID, IsChecked, IsStart) "
                                      "VALUES(?, ?, ?, ?)"),
                       {qint64(channelId), qint64(strategyId), isChecked ? 1 : 0, isStart ? 1 : 0});
}
