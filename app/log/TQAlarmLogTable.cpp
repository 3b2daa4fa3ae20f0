/*
 * Adds the alarm log's sub type filter, display texts and content value to the shared table code
 * of TQLogTable.
 */
#include "TQAlarmLogTable.h"
#include "TQAlarmLog.h"

#include <CXmlLanguage.h>

TQAlarmLogTable::TQAlarmLogTable()
    : TQLogTable("TAlarmLog", true)
{
}

TQLogRows TQAlarmLogTable::getAlarmLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId, qint64 groupChannelId,
                                        AlarmSubType subType, const QDateTime& start, const QDateTime& end,
                                        TQLogCursor* page)
{
    // AlarmAll becomes -1, which stands for no sub type filter; the lambda makes a row's text from
    // its two stored codes.
    return query(userId, groupId, groupDeviceId, groupChannelId, subType == AlarmAll ? -1 : int(subType), start, end,
                 page, [](quint8 logType, quint32 content) { return getAlarmString(logType, content); });
}

QString TQAlarmLogTable::getAlarmString(quint8 subType, quint32 contentCode)
{
    // Only three sub types have an end text; any other leaves the switch and gets its ordinary
    // text below, even for an ended alarm.
    if (contentCode == subType + AlarmEndedContent) {
        switch (subType) {
        case AlarmVideoLoss: return LoadStringFromID(329);
        case AlarmMotionDetection: return LoadStringFromID(325);
        case AlarmInput: return LoadStringFromID(327);
        default: break;
        }
    }
    // Texts 1709 to 1720 follow the sub types 1 to 12.
    return subType >= 1 && subType <= 12 ? LoadStringFromID(1708 + subType) : QString();
}

void TQAlarmLogTable::addAlarmLog(const TQAlarmLog* log, TQLogStruct::LogLevel level)
{
    insertPlaceRecord(*log, level, qint64(log->contentCode));
}

void TQAlarmLogTable::deleteAlarmLogsByTime(const QDateTime& time)
{
    execute(constructQueryString(time));
}
