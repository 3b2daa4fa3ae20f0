#include "TQOperationLogTable.h"
#include "TQOperationLog.h"

#include <CXmlLanguage.h>

namespace {

// Text numbers by sub type (rows 1 to 17) and manner (columns 0 to 4, then
// every other manner); 0 for no text.
const int kOperationTexts[17][6] = {
    {1721, 1722, 1723, 0, 0, 0},             // 1 device
    {1724, 1725, 1726, 0, 0, 0},             // 2 group
    {0, 0, 0, 1727, 1728, 0},                // 3 network preview
    {0, 0, 0, 1729, 1730, 0},                // 4
    {0, 0, 0, 1731, 1732, 0},                // 5 two-way audio
    {1733, 1733, 1733, 1733, 1733, 1733},    // 6
    {1734, 1735, 1736, 0, 0, 0},             // 7 group channel
    {1737, 1737, 1737, 1737, 1737, 1737},    // 8 camera parameter
    {0, 0, 0, 1738, 1739, 0},                // 9 remote playback
    {0, 0, 0, 1740, 1741, 0},                // 10 local playback
    {1742, 1742, 1742, 1742, 1742, 1742},    // 11
    {1743, 1744, 1745, 0, 0, 0},             // 12 group device
    {1746, 1746, 1746, 1746, 1746, 1746},    // 13 device parameter
    {1747, 1747, 1747, 1747, 1747, 1747},    // 14 log search
    {1748, 1748, 1748, 1748, 1748, 1748},    // 15 log backup
    {1749, 1750, 1751, 0, 0, 0},             // 16 user account
    {1752, 1752, 1752, 1752, 1752, 1752},    // 17
};

} // namespace

TQOperationLogTable::TQOperationLogTable()
    : TQLogTable("TOperationLog", true)
{
}

TQLogRows TQOperationLogTable::getOperationLogs(qint64 userId, qint64 groupId, qint64 groupDeviceId,
                                                qint64 groupChannelId, OperationSubType subType,
                                                const QDateTime& start, const QDateTime& end, TQLogCursor* page)
{
    return query(userId, groupId, groupDeviceId, groupChannelId, subType == OperationAll ? -1 : int(subType), start,
                 end, page, &getOperationString);
}

QString TQOperationLogTable::getOperationString(quint8 subType, quint32 manner)
{
    if (subType < 1 || subType > 17)
        return QString();
    const int n = kOperationTexts[subType - 1][manner < 5 ? manner : 5];
    return n ? LoadStringFromID(n) : QString();
}

void TQOperationLogTable::addOperationLog(const TQOperationLog* log, TQLogStruct::LogLevel level)
{
    insertPlaceRecord(*log, level, QString::number(log->contentCode));
}

void TQOperationLogTable::deleteOperationLogsByTime(const QDateTime& time)
{
    execute(constructQueryString(time));
}
