/*
 * Writes day boards to the table TLocalRecordStrategyTime and builds them again from its rows. The
 * three maps of a board pass through the conversions of TQLocalRecordStrategyTime both ways, so
 * the number format is defined there and not here. Rows can be deleted for one strategy or for the
 * whole table, the latter as the first step of rewriting it.
 */
#include "TQLocalRecordStrategyTimeTable.h"
#include "TQLocalRecordStrategyTime.h"

QList<TQLocalRecordStrategyTime*> TQLocalRecordStrategyTimeTable::getAllTheStrategyTimes()
{
    QList<TQLocalRecordStrategyTime*> times;
    if (!run(QStringLiteral("SELECT ID, weekDay, NomalRecord, MotionRecord, AlarmRecord, StrategyID "
                            "FROM TLocalRecordStrategyTime")))
        return times;
    while (m_query.next()) {
        auto* t = new TQLocalRecordStrategyTime;
        t->ID = m_query.value(0).toLongLong();
        t->weekDay = m_query.value(1).toInt();
        // The number is read unsigned, as it was written; a stored 5 sets bits 0 and 2.
        t->NomalRecord = TQLocalRecordStrategyTime::quint642QbitArray(m_query.value(2).toULongLong());
        t->MotionRecord = TQLocalRecordStrategyTime::quint642QbitArray(m_query.value(3).toULongLong());
        t->AlarmRecord = TQLocalRecordStrategyTime::quint642QbitArray(m_query.value(4).toULongLong());
        t->StrategyID = m_query.value(5).toLongLong();
        times.append(t);
    }
    m_query.finish();
    return times;
}

bool TQLocalRecordStrategyTimeTable::addStrategyTime(TQLocalRecordStrategyTime* time)
{
    if (!time)
        return false;
    if (!run(QStringLiteral("INSERT INTO TLocalRecordStrategyTime(weekDay, NomalRecord, MotionRecord, "
                            "AlarmRecord, StrategyID) VALUES(?, ?, ?, ?, ?)"),
             {time->weekDay, TQLocalRecordStrategyTime::QBitArray2String64(time->NomalRecord),
              TQLocalRecordStrategyTime::QBitArray2String64(time->MotionRecord),
              TQLocalRecordStrategyTime::QBitArray2String64(time->AlarmRecord), time->StrategyID}))
        return false;
    // Storing a board again gives it the ID of the newly inserted row, so a caller that may roll
    // back has to remember the old one.
    time->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQLocalRecordStrategyTimeTable::delAllStrategyTimeByStrategyId(qint64 strategyId)
{
    return run(QStringLiteral("DELETE FROM TLocalRecordStrategyTime WHERE StrategyID = ?"), {strategyId});
}

bool TQLocalRecordStrategyTimeTable::delAllStrategyTimes()
{
    return run(QStringLiteral("DELETE FROM TLocalRecordStrategyTime"));
}
