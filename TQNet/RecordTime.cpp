/*
 * Converts between microsecond frame times and calendar record times through the C library's UTC
 * functions, keeping whole seconds only.
 */
#include "RecordTime.h"

#include <ctime>

namespace tqnet {

TQNetRecordTime RecordTimeFromUs(uint64_t us)
{
    // The division drops the fraction: 1999999 us gives second 1.
    const time_t seconds = time_t(us / 1000000u);
    tm t{};
    gmtime_r(&seconds, &t);
    TQNetRecordTime r{};
    r.year = uint16_t(t.tm_year + 1900);
    r.month = uint8_t(t.tm_mon + 1);
    r.day = uint8_t(t.tm_mday);
    r.hour = uint8_t(t.tm_hour);
    r.minute = uint8_t(t.tm_min);
    r.second = uint8_t(t.tm_sec);
    return r;
}

uint64_t UsFromRecordTime(const TQNetRecordTime& r)
{
    // Second 60 passes, and timegm carries it over: 23:59:60 becomes 00:00:00 of the next day.
    if (r.year < 1970 || r.month < 1 || r.month > 12 || r.day < 1 || r.day > 31 || r.hour > 23
        || r.minute > 59 || r.second > 60)
        return 0;
    tm t{};
    t.tm_year = r.year - 1900;
    t.tm_mon = r.month - 1;
    t.tm_mday = r.day;
    t.tm_hour = r.hour;
    t.tm_min = r.minute;
    t.tm_sec = r.second;
    const time_t seconds = timegm(&t);
    return seconds < 0 ? 0 : uint64_t(seconds) * 1000000u;
}

} // namespace tqnet
