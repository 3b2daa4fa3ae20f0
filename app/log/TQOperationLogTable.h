// Gateway of TOperationLog: inserts, queries and deletes operation log rows.
#pragma once

#include "TQLogTable.h"

class TQOperationLog;

class TQOperationLogTable : public TQLogTable
{
public:
    TQOperationLogTable();

    // Rows matching the filter, newest first. An id of TQLogNoId is not part of the filter; a user of
    // TQLogNoId means the logged-in user's scope. A group device without its
    // group, or a channel without its group device, matches nothing.
    // OperationAll selects every sub type. With a cursor, only its next page.
    TQLogRows getOperationLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                               OperationSubType subType, const QDateTime& start, const QDateTime& end,
                               TQLogCursor* page = nullptr);

    // The display text of a row by its sub type and manner; empty where the
    // pair has none.
    static QString getOperationString(quint8 subType, quint32 manner);

    // Inserts the record with the id columns of the level (1, 2, 4 or 5;
    // any other level writes nothing) and Content, the manner, as text.
    void addOperationLog(const TQOperationLog* log, TQLogStruct::LogLevel level);

    void deleteOperationLogsByTime(const QDateTime& time);
};
