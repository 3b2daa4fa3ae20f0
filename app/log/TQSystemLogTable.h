// Gateway of TSystemLog: inserts, queries and deletes system log rows.
#pragma once

#include "TQLogTable.h"

class TQSystemLog;

class TQSystemLogTable : public TQLogTable
{
public:
    TQSystemLogTable();

    // Rows of the user (TQLogNoId: the logged-in user's scope) and sub type
    // (SystemAll: every one) with start <= HappenTime <= end, newest first;
    // empty when the query fails. With a cursor, only its next page.
    TQLogRows getSystemLogs(qint64 userId, SystemSubType subType, const QDateTime& start, const QDateTime& end,
                            TQLogCursor* page = nullptr);

    // The display text of a sub type; empty for an unknown one.
    static QString getSystemLogString(quint8 subType);

    // Inserts the record: UserID, HappenTime, LogType, Content (as text) and
    // Comment.
    void addSystemLog(const TQSystemLog* log);

    // Deletes every row at or before the time.
    void deleteSystemLogsByTime(const QDateTime& time);
};
