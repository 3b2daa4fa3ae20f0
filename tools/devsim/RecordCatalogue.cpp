/*
 * Holds recordings as 8-byte calendar times with second counts beside them, and answers searches
 * by comparing those counts. load replaces the whole list, so fillSizes has to run after it.
 * recordList keeps load order, overlapping sorts by start, and dayOutline merges recordings into
 * calendar days. Search bodies use the same 8-byte times, so seconds serves both sides.
 */
#include "RecordCatalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>

namespace devsim {

// The device keeps local time; the simulator treats it as UTC so that day
// steps are exact.
int64_t RecordCatalogue::seconds(const uint8_t* t)
{
    // Year is the u16 at 0, then month, day, hour, minute and second take a byte each. Byte 7 is
    // not read, so it can carry a mark without moving the time.
    std::tm tm{};
    tm.tm_year = GetU16(t) - 1900;
    tm.tm_mon = t[2] - 1;
    tm.tm_mday = t[3];
    tm.tm_hour = t[4];
    tm.tm_min = t[5];
    tm.tm_sec = t[6];
    return int64_t(timegm(&tm));
}

namespace {

uint64_t Key(const uint8_t* t)
{
    return uint64_t(RecordCatalogue::seconds(t));
}

int64_t Seconds(const uint8_t* t)
{
    return RecordCatalogue::seconds(t);
}

} // namespace

std::vector<RecordCatalogue::Span> RecordCatalogue::overlapping(uint32_t channel, uint32_t types,
                                                                int64_t from, int64_t to) const
{
    std::vector<Span> out;
    for (const Entry& e : m_entries)
        if (e.channel == channel && (types == 0 || (e.type & types)) && int64_t(e.to) >= from &&
            int64_t(e.from) <= to)
            out.push_back(Span{int64_t(e.from), int64_t(e.to)});
    std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.from < b.from; });
    return out;
}

void RecordCatalogue::fillSizes(const std::function<uint64_t(uint32_t, int64_t)>& bytesOf)
{
    for (Entry& e : m_entries)
        if (e.size == 0) {
            const uint64_t bytes = bytesOf(e.channel, int64_t(e.to) - int64_t(e.from));
            // The size field has 32 bits, so a larger count is held at its maximum. Without this,
            // 5000000000 bytes would wrap to 705032704.
            e.size = bytes > UINT32_MAX ? UINT32_MAX : uint32_t(bytes);
        }
}

// "today", "today-N" or "today+N" before the time of day: that day of the
// machine's calendar, so a demo device always has recordings near today.
static bool relativeDay(const std::string& text, int& y, int& mo, int& d, std::string& rest)
{
    if (text.compare(0, 5, "today") != 0)
        return false;
    size_t at = 5;
    int offset = 0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        char* end = nullptr;
        const long n = std::strtol(text.c_str() + at + 1, &end, 10);
        // A sign with no number after it is refused. Otherwise at moves past the digits, so
        // "today-2 08:00:00" gives offset -2 and leaves " 08:00:00" for the caller.
        if (end == text.c_str() + at + 1)
            return false;
        offset = int(text[at] == '-' ? -n : n);
        at = size_t(end - text.c_str());
    }
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::tm day{};
    day.tm_year = local.tm_year;
    day.tm_mon = local.tm_mon;
    // The day may fall outside the month here, because timegm carries it over: on 1 March,
    // "today-1" gives day 0, which becomes the last day of February. Using the UTC pair for this
    // step keeps daylight saving changes out of it.
    day.tm_mday = local.tm_mday + offset;
    const std::time_t t = timegm(&day);
    std::tm out{};
    gmtime_r(&t, &out);
    y = out.tm_year + 1900;
    mo = out.tm_mon + 1;
    d = out.tm_mday;
    rest = text.substr(at);
    return true;
}

bool RecordCatalogue::parseTime(const std::string& text, uint8_t out[8])
{
    int y, mo, d, h, mi, s;
    char tail;
    std::string rest;
    if (relativeDay(text, y, mo, d, rest)) {
        // The extra %c catches trailing text: it would raise the result to 4, so exactly 3 means
        // the time of day ends the string. The full date form below uses the same check with 6.
        if (std::sscanf(rest.c_str(), " %d:%d:%d%c", &h, &mi, &s, &tail) != 3)
            return false;
    } else if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
        return false;
    }
    if (y < 1970 || y > 2100 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 ||
        mi < 0 || mi > 59 || s < 0 || s > 59)
        return false;
    PutU16(out, uint16_t(y));
    out[2] = uint8_t(mo);
    out[3] = uint8_t(d);
    out[4] = uint8_t(h);
    out[5] = uint8_t(mi);
    out[6] = uint8_t(s);
    out[7] = 0;
    return true;
}

void RecordCatalogue::load(const std::vector<Recording>& recordings, std::vector<std::string>* bad)
{
    m_entries.clear();
    for (const Recording& r : recordings) {
        Entry e{};
        e.channel = r.channel;
        e.type = r.type;
        e.size = r.size;
        if (!parseTime(r.start, e.start) || !parseTime(r.end, e.end)) {
            if (bad)
                bad->push_back(r.start + " - " + r.end);
            continue;
        }
        // This has to follow parseTime, which sets byte 7 to zero.
        e.start[7] = r.startMark;
        e.from = Key(e.start);
        e.to = Key(e.end);
        m_entries.push_back(e);
    }
}

Bytes RecordCatalogue::recordList(const Bytes& search) const
{
    Bytes out;
    // 28 bytes reach just past the types word at 24, the last field read here. A shorter body gets
    // an empty answer.
    if (search.size() < 28)
        return out;
    const uint32_t channel = GetU32(search.data() + 4);
    const uint64_t from = Key(search.data() + 8), to = Key(search.data() + 16);
    const uint32_t types = GetU32(search.data() + 24);
    for (const Entry& e : m_entries) {
        // A types word of 0 matches nothing here, while overlapping takes 0 as any type.
        if (e.channel != channel || !(e.type & types) || e.to < from || e.from > to)
            continue;
        uint8_t item[28] = {};
        PutU32(item, 28);
        std::memcpy(item + 4, e.start, 8);
        std::memcpy(item + 12, e.end, 8);
        PutU32(item + 20, e.type);
        PutU32(item + 24, e.size);
        out.insert(out.end(), item, item + 28);
    }
    return out;
}

Bytes RecordCatalogue::dayOutline(const Bytes& search) const
{
    Bytes out;
    if (search.size() < 40)
        return out;
    // The channel mask is split in the body: channels 0-31 at 4, and 32-127 in the three words
    // from 28, after the times and types. Channel 40 is therefore bit 8 of the word at 28.
    uint32_t mask[4] = {GetU32(search.data() + 4), GetU32(search.data() + 28),
                        GetU32(search.data() + 32), GetU32(search.data() + 36)};
    const int64_t from = Seconds(search.data() + 8), to = Seconds(search.data() + 16);
    const uint32_t types = GetU32(search.data() + 24);
    std::map<int64_t, uint32_t> days; // day number since 1970 -> record types
    for (const Entry& e : m_entries) {
        if (e.channel >= 128 || !((mask[e.channel / 32] >> (e.channel % 32)) & 1) || !(e.type & types))
            continue;
        // The recording is clipped to the search span first, so days outside the search are not
        // marked. With no overlap a ends up above b and the loop below does not run.
        const int64_t a = std::max<int64_t>(int64_t(e.from), from);
        const int64_t b = std::min<int64_t>(int64_t(e.to), to);
        // Day numbers are seconds divided by 86400, so a recording across midnight marks both
        // days: 86390 to 86410 gives days 0 and 1. The map joins the types of recordings sharing a
        // day and keeps the days in order.
        for (int64_t day = a / 86400; a <= b && day <= b / 86400; ++day)
            days[day] |= e.type;
    }
    for (const auto& [day, t] : days) {
        const std::time_t secs = std::time_t(day * 86400);
        std::tm tm{};
        gmtime_r(&secs, &tm);
        uint8_t item[12] = {};
        PutU32(item, 12);
        PutU16(item + 4, uint16_t(tm.tm_year + 1900));
        item[6] = uint8_t(tm.tm_mon + 1);
        item[7] = uint8_t(tm.tm_mday);
        PutU32(item + 8, t);
        out.insert(out.end(), item, item + 12);
    }
    return out;
}

} // namespace devsim
