/*
 * Packs a log search into a fixed 56-byte record of little words and reads the answer area back as
 * pairs of texts. The condition is written front to back from one value list, and the results are
 * read entry by entry until the first gap or the end of the bytes. Nothing is kept between calls.
 */
#include "DevLogSearch.h"

#include <ParamRecords.h>

namespace DevLogSearch {

namespace {
QString devLogField(const QByteArray& area, int at)
{
    // A text that fills its 32 bytes has no NUL and is taken whole.
    const QByteArray field = area.mid(at, 32);
    const int nul = field.indexOf('\0');
    return QString::fromUtf8(nul < 0 ? field : field.left(nul));
}
} // namespace

QByteArray condition(const QDate& startDate, const QTime& startTime, const QDate& endDate, const QTime& endTime,
                     int type)
{
    QByteArray r = ParamRecords::emptyRecord(ConditionSize);
    const int values[] = {startDate.year() - 1900, startDate.month(), startDate.day(), startTime.hour(),
                          startTime.minute(),      startTime.second(), endDate.year() - 1900, endDate.month(),
                          endDate.day(),           endTime.hour(),    endTime.minute(),       endTime.second(),
                          type};
    // Thirteen 4-byte values from offset 4 end at 56, exactly ConditionSize.
    int at = 4;
    for (int v : values) {
        RecordBytes::write(r, at, 4, quint32(v));
        at += 4;
    }
    return r;
}

QVector<QPair<QString, QString>> results(const QByteArray& area)
{
    QVector<QPair<QString, QString>> rows;
    for (int i = 0; i < ResultEntries; ++i) {
        const int at = 8 + 64 * i;
        if (at + 64 > area.size())
            break;
        const QString first = devLogField(area, at);
        if (first.isEmpty())
            break;
        rows.append({first, devLogField(area, at + 32)});
    }
    return rows;
}

} // namespace DevLogSearch
