/*
 * Narrows the shared log query to user, sub type and time, turns sub types into display texts, and
 * writes and deletes rows through the base class.
 */
#include "TQSystemLogTable.h"
#include "TQSystemLog.h"

#include <CXmlLanguage.h>

TQSystemLogTable::TQSystemLogTable()
    : TQLogTable("TSystemLog", false)
{
}

TQLogRows TQSystemLogTable::getSystemLogs(qint64 userId, SystemSubType subType, const QDateTime& start,
                                          const QDateTime& end, TQLogCursor* page)
{
    // A system row belongs to no group, device or channel, so those three ids stay TQLogNoId; -1
    // lifts the sub type filter.
    return query(userId, TQLogNoId, TQLogNoId, TQLogNoId, subType == SystemAll ? -1 : int(subType), start, end, page,
                 [](quint8 logType, quint32) { return getSystemLogString(logType); });
}

QString TQSystemLogTable::getSystemLogString(quint8 subType)
{
    switch (subType) {
    case SystemUserLogin:
        return LoadStringFromID(1662);
    case SystemUserLogoff:
        return LoadStringFromID(1663);
    case SystemLock:
        return LoadStringFromID(1664);
    case SystemUnlock:
        return LoadStringFromID(1665);
    default:
        return QString();
    }
}

void TQSystemLogTable::addSystemLog(const TQSystemLog* log)
{
    const QString& sql = insertText(0, [] {
        return QStringList{QStringLiteral("UserID"), QStringLiteral("HappenTime"), QStringLiteral("LogType"),
                           QStringLiteral("Content"), QStringLiteral("Comment")};
    });
    // These values stand in the order of the column names above; a column added there needs its
    // value at the same place here.
    insert({sql,
            {idValue(log->userID), tqText(log->happenTime), int(log->logType), QString::number(log->contentCode),
             tqText(log->comment)}});
}

void TQSystemLogTable::deleteSystemLogsByTime(const QDateTime& time)
{
    execute(constructQueryString(time));
}
