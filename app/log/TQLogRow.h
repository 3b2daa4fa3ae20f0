// One log row as shown, whole: what a search read back from a log table or
// what a backup file holds. A search's rows are kept compact in TQLogRows,
// which hands out a row in this form.
#pragma once

#include "TQLogTypes.h"

#include <QString>
#include <QtGlobal>

struct TQLogRow
{
    // Display texts.
    QString userName;
    QString groupName;
    QString groupDeviceName;
    QString groupChannelName;
    QString happenTime; // local time, "yyyy-MM-dd hh:mm:ss"
    QString content;
    QString comment;

    // The row's columns; TQLogNoId for an id the row does not carry (a NULL
    // column reads as 0, as the tables store it).
    qint64 userID = TQLogNoId;
    qint64 groupID = TQLogNoId;
    qint64 groupDeviceID = TQLogNoId;
    qint64 groupChannelID = TQLogNoId;
    quint32 contentCode = 0; // Content: the manner of an operation row, else the sub type
    quint8 logType = 0;      // LogType: the sub type
};
Q_DECLARE_TYPEINFO(TQLogRow, Q_RELOCATABLE_TYPE);
