// Gateway of the table TLocalRecordFileInfo, the index of recorded files.
// Times are stored as "yyyyMMdd hh:mm:ss" (local time), so ordering by the
// text orders by time; an unknown time is the empty text.
#pragma once

#include "TQLocalRecordFileInfo.h"

#include <TQDataBase.h>

#include <QList>

class TQLocalRecordFileInfoTable : public TQDataBase
{
public:
    // On success the entry's ID is the new row's.
    bool addRecordFile(TQLocalRecordFileInfo* entry);
    // Writes the entry's start and end time.
    bool updateRecordFile(const TQLocalRecordFileInfo* entry);
    bool delRecordFile(const TQLocalRecordFileInfo* entry);
    // Every row as a new entry, oldest SaveTime first; empty on an error. An
    // entry's times are valid when both parse.
    QList<TQLocalRecordFileInfoPtr> getAllRecordFiles();

    static QString timeText(const QDateTime& time);
    static QDateTime textTime(const QString& text);
};
