/*
 * Turns record types into bar colours and drawing ranks, converts between the device's time fields
 * and Qt's types, and orders two device times. The functions keep no state. startOf and endOf go
 * through QDateTime and lose the mark in `reserved`, so code that needs the order within a
 * repeated hour has to hand the raw times to compare().
 */
#include "PlaybackRecord.h"

#include <tuple>

namespace PlaybackRecord
{
// The rank follows this table, not the size of the number: 256 gets 5, between 8 with 6 and 16
// with 4. Types not listed, such as 1 and -1, share the lowest rank.
int priority(int recordType)
{
    switch (recordType) {
    case 2: return 8;
    case 4: return 7;
    case 8: return 6;
    case 256: return 5;
    case 16: return 4;
    case 32: return 3;
    case 64: return 2;
    default: return 1;
    }
}

// 29296 shares the colour of 16, 32 and 64, though priority() gives it only the default rank 1.
uint32_t colour(int recordType)
{
    switch (recordType) {
    case -1: return 0xff10aa10;
    case 2: return 0xffff0000;
    case 4: return 0xffffff00;
    case 8: return 0xff0081c7;
    case 16:
    case 32:
    case 64:
    case 29296: return 0xff0066b2;
    case 256: return 0xffb10000;
    default: return 0xff00ff00;
    }
}

int recordType(const _recfile_info_t& info) { return static_cast<int>(info.record.info); }

QTime timeOf(const TQNetRecordTime& t) { return QTime(t.hour, t.minute, t.second); }

static QDateTime dateTimeOf(const TQNetRecordTime& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), timeOf(t));
}

QDateTime startOf(const RecordDetailRsp& r) { return dateTimeOf(r.start); }
QDateTime endOf(const RecordDetailRsp& r) { return dateTimeOf(r.end); }

int compare(const TQNetRecordTime& a, const TQNetRecordTime& b)
{
    // The clock runs through the repeated hour of a clock change twice: of
    // two readings in it on one day, one of the first pass and one of the
    // second, the second came later whatever its minutes say.
    const auto da = std::make_tuple(a.year, a.month, a.day);
    const auto db = std::make_tuple(b.year, b.month, b.day);
    // Both marks must be 1 or 2 and differ. 02:50 with mark 1 against 02:10 with mark 2 gives -1,
    // although the minutes alone would give 1. With a mark of 0 on either side the plain field
    // order below decides.
    if (da == db && a.reserved != b.reserved && (a.reserved == 1 || a.reserved == 2)
        && (b.reserved == 1 || b.reserved == 2))
        return a.reserved < b.reserved ? -1 : 1;
    const auto ka = std::make_tuple(a.year, a.month, a.day, a.hour, a.minute, a.second);
    const auto kb = std::make_tuple(b.year, b.month, b.day, b.hour, b.minute, b.second);
    return ka < kb ? -1 : (kb < ka ? 1 : 0);
}

TQNetRecordTime recordTime(const QDateTime& t, uint8_t mark)
{
    TQNetRecordTime r{};
    r.year = static_cast<uint16_t>(t.date().year());
    r.month = static_cast<uint8_t>(t.date().month());
    r.day = static_cast<uint8_t>(t.date().day());
    r.hour = static_cast<uint8_t>(t.time().hour());
    r.minute = static_cast<uint8_t>(t.time().minute());
    r.second = static_cast<uint8_t>(t.time().second());
    r.reserved = mark;
    return r;
}

// The mark stays at its default 0, so compare() orders the result by its fields alone.
TQNetRecordTime dayTime(const QDate& day, int hour, int minute, int second)
{
    return recordTime(QDateTime(day, QTime(hour, minute, second)));
}

uint32_t fileFormatCode(int setting)
{
    switch (setting) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 4;
    default: return 0;
    }
}

_recfile_info_t fromSearchItem(const RecordDetailRsp& item)
{
    _recfile_info_t info;
    info.colour = colour(static_cast<int>(item.info));
    info.record = item;
    return info;
}
} // namespace PlaybackRecord
