/*
 * Turns index entries into rows of TLocalRecordFileInfo and rows back into entries. Each statement
 * goes through the inherited run() with its values bound to placeholders, and results are read
 * from the inherited m_query, so they must be taken before the next statement is run. Times pass
 * through timeText on the way in and textTime on the way out; both must keep one format or stored
 * rows no longer load with their times.
 */
#include "TQLocalRecordFileInfoTable.h"

#include <TQSqlValue.h>

#include <QDebug>

namespace {

// Keeps whole seconds only: 08:05:09.750 is stored, and later loaded, as 08:05:09.
const QString kTimeFormat = QStringLiteral("yyyyMMdd hh:mm:ss");

} // namespace

QString TQLocalRecordFileInfoTable::timeText(const QDateTime& time)
{
    return time.isNull() ? QStringLiteral("") : time.toString(kTimeFormat);
}

QDateTime TQLocalRecordFileInfoTable::textTime(const QString& text)
{
    // Text that does not match the format gives an invalid QDateTime instead of an error;
    // getAllRecordFiles relies on this to mark the times of unfinished files as not valid.
    return QDateTime::fromString(text, kTimeFormat);
}

bool TQLocalRecordFileInfoTable::addRecordFile(TQLocalRecordFileInfo* entry)
{
    if (!entry)
        return false;
    const TQLocalRecordFileInfo::Times t = entry->times();
    if (!run(QStringLiteral("INSERT INTO TLocalRecordFileInfo (GroupDevId, ChannelId, filePath, SaveTime, "
                            "StartTime, EndTime) VALUES(?, ?, ?, ?, ?, ?)"),
             {entry->GroupDevId, entry->ChannelId, tqText(entry->filePath), timeText(entry->SaveTime),
              timeText(t.start), timeText(t.end)}))
        return false;
    // Taken only after the insert worked. updateRecordFile and delRecordFile find the row by this
    // ID.
    entry->ID = m_query.lastInsertId().toLongLong();
    return true;
}

bool TQLocalRecordFileInfoTable::updateRecordFile(const TQLocalRecordFileInfo* entry)
{
    if (!entry)
        return false;
    const TQLocalRecordFileInfo::Times t = entry->times();
    return run(QStringLiteral("UPDATE TLocalRecordFileInfo SET StartTime = ?, EndTime = ? WHERE ID = ?"),
               {timeText(t.start), timeText(t.end), entry->ID});
}

bool TQLocalRecordFileInfoTable::delRecordFile(const TQLocalRecordFileInfo* entry)
{
    if (!entry)
        return false;
    if (run(QStringLiteral("DELETE FROM TLocalRecordFileInfo WHERE ID = ?"), {entry->ID}))
        return true;
    qWarning().noquote() << " delete record file failure! " << entry->filePath;
    return false;
}

QList<TQLocalRecordFileInfoPtr> TQLocalRecordFileInfoTable::getAllRecordFiles()
{
    QList<TQLocalRecordFileInfoPtr> files;
    if (!run(QStringLiteral("SELECT ID, GroupDevId, ChannelId, filePath, SaveTime, StartTime, EndTime "
                            "FROM TLocalRecordFileInfo ORDER BY SaveTime ASC")))
        return files;
    while (m_query.next()) {
        auto entry = TQLocalRecordFileInfoPtr::create();
        entry->ID = m_query.value(0).toLongLong();
        entry->GroupDevId = m_query.value(1).toLongLong();
        entry->ChannelId = m_query.value(2).toLongLong();
        entry->filePath = m_query.value(3).toString();
        entry->SaveTime = textTime(m_query.value(4).toString());
        TQLocalRecordFileInfo::Times t;
        t.start = textTime(m_query.value(5).toString());
        t.end = textTime(m_query.value(6).toString());
        t.valid = t.start.isValid() && t.end.isValid();
        entry->setTimes(t);
        files.append(entry);
    }
    // Frees the result of the SELECT, since m_query itself lives on after this call.
    m_query.finish();
    return files;
}
