// Found recordings for the playback tests, written as the operator reads
// them: "10:00:00-11:00:00" on one day.
#pragma once

#include <PlaybackRecord.h>

#include <QDateTime>
#include <QString>

namespace playbacktest
{
// The braces zero each field that is not set here. The type goes into info unchanged and the byte
// count into length.
inline RecordDetailRsp item(const QDateTime& start, const QDateTime& end, int type = 1, uint32_t bytes = 0)
{
    RecordDetailRsp r{};
    r.size = 28;
    r.start = PlaybackRecord::recordTime(start);
    r.end = PlaybackRecord::recordTime(end);
    r.info = uint32_t(type);
    r.length = bytes;
    return r;
}

// The text must have the form hh:mm:ss with two digits each; anything else gives an invalid time.
inline QDateTime at(const QString& hms, const QDate& day = QDate(2026, 3, 4))
{
    return QDateTime(day, QTime::fromString(hms, QStringLiteral("hh:mm:ss")));
}

// "hh:mm:ss-hh:mm:ss" on 2026-03-04.
inline _recfile_info_t rec(const QString& span, int type = 1, uint32_t bytes = 0, uint32_t colour = 0)
{
    // Needs both ends: "10:00:00-11:00:00" gives ends[0] = 10:00:00 and ends[1] = 11:00:00. Both
    // fall on the same day, so a span can't cross midnight.
    const QStringList ends = span.split(QLatin1Char('-'));
    _recfile_info_t info = PlaybackRecord::fromSearchItem(item(at(ends[0]), at(ends[1]), type, bytes));
    // 0 keeps the colour that fromSearchItem() chose.
    if (colour)
        info.colour = colour;
    return info;
}
} // namespace playbacktest
