/*
 * Moves configurations between memory and their table by way of run() and m_query of the base
 * class. Reading makes one object per row; inserting, updating and deleting bind the values to
 * placeholders by position, so each value list must keep the order of the columns named in its
 * statement.
 */
#include "TQAlarmConfigTable.h"

#include "TQAlarmConfig.h"

#include <TQSqlValue.h>

QList<TQAlarmConfig*> TQAlarmConfigTable::getAllStrategys()
{
    QList<TQAlarmConfig*> rows;
    if (!run(QStringLiteral("SELECT ID, StrategyID, TriggerCapture, TriggerRecord, TriggerRecordTime, TriggerPopup, "
                            "TriggerPopupTime, TriggerSound, SoundFilePath, CapturePicCount, AlarmType "
                            "FROM TAlarmConfig ORDER BY rowid")))
        return rows;
    // The indexes follow the SELECT, not the order of the members: 8 is the sound path, 9 the
    // snapshot count and 10 the kind.
    while (m_query.next()) {
        auto* c = new TQAlarmConfig(nullptr);
        c->ID = m_query.value(0).toLongLong();
        c->StrategyID = m_query.value(1).toULongLong();
        // Any number but 0 counts as switched on; this holds for the other flags too.
        c->TriggerCapture = m_query.value(2).toInt() != 0;
        c->TriggerRecord = m_query.value(3).toInt() != 0;
        c->TriggerRecordTime = m_query.value(4).toInt();
        c->TriggerPopup = m_query.value(5).toInt() != 0;
        c->TriggerPopupTime = m_query.value(6).toInt();
        c->TriggerSound = m_query.value(7).toInt() != 0;
        c->SoundFilePath = m_query.value(8).toString();
        c->CapturePicCount = m_query.value(9).toInt();
        c->AlarmType = m_query.value(10).toInt();
        rows.append(c);
    }
    m_query.finish();
    return rows;
}

bool TQAlarmConfigTable::addAlarmStrategy(TQAlarmConfig* c)
{
    // The unsigned StrategyID is bound as qint64 because SQLite integers are signed; loading turns
    // it back by reading it unsigned.
    if (!c || !run(QStringLiteral("INSERT INTO TAlarmConfig(StrategyID, TriggerCapture, TriggerRecord, TriggerRecordTime, "
                                  "TriggerPopup, TriggerPopupTime, TriggerSound, SoundFilePath, CapturePicCount, AlarmType) "
                                  "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {qint64(c->StrategyID), tqFlag(c->TriggerCapture), tqFlag(c->TriggerRecord), c->TriggerRecordTime,
                    tqFlag(c->TriggerPopup), c->TriggerPopupTime, tqFlag(c->TriggerSound), tqText(c->SoundFilePath),
                    c->CapturePicCount, c->AlarmType}))
        return false;
    c->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQAlarmConfigTable::delAlarmStrategy(quint64 strategyId)
{
    return run(QStringLiteral("DELETE FROM TAlarmConfig WHERE StrategyID = ?"), {qint64(strategyId)});
}

bool TQAlarmConfigTable::modifyAlarmStrategy(TQAlarmConfig* c)
{
    // The last two values belong to the WHERE clause, so StrategyID and AlarmType pick the row and
    // are never changed here.
    return c && run(QStringLiteral("UPDATE TAlarmConfig SET TriggerCapture = ?, TriggerRecord = ?, TriggerRecordTime = ?, "
                                   "TriggerPopup = ?, TriggerPopupTime = ?, TriggerSound = ?, SoundFilePath = ?, "
                                   "CapturePicCount = ? WHERE StrategyID = ? AND AlarmType = ?"),
                    {tqFlag(c->TriggerCapture), tqFlag(c->TriggerRecord), c->TriggerRecordTime, tqFlag(c->TriggerPopup),
                     c->TriggerPopupTime, tqFlag(c->TriggerSound), tqText(c->SoundFilePath), c->CapturePicCount,
                     qint64(c->StrategyID), c->AlarmType});
}
