// Gateway of TAlarmLog: inserts, queries and deletes alarm log rows.
#pragma once

#include "TQLogTable.h"

class TQAlarmLog;

class TQAlarmLogTable : public TQLogTable
{
public:
    TQAlarmLogTable();

    // As TQOperationLogTable::getOperationLogs; AlarmAll selects every sub
    // type.
    TQLogRows getAlarmLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                     qint64 groupChannelId, AlarmSubType subType, const QDateTime& start,
                                     const QDateTime& end, TQLogCursor* page = nullptr);

    // The display text of a sub type; empty for an unknown one.
    // The text of an alarm row by its sub type and Content: the alarm's own
    // text, or the end's (the words the alarm list uses for the end) when
    // Content marks the end of the alarm.
    static QString getAlarmString(quint8 subType, quint32 contentCode = 0);

    // Inserts the record with the id columns of the level (1, 2, 4 or 5;
    // any other level writes nothing) and Content, the sub type, as an
    // integer.
    void addAlarmLog(const TQAlarmLog* log, TQLogStruct::LogLevel level);

    void deleteAlarmLogsByTime(const QDateTime& time);
};
