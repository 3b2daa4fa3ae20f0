#include "ClockRecord.h"

#include "ByteOrder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace devsim::clockrecord {

namespace {

constexpr size_t TimeBlockAt = 4;
constexpr uint32_t TimeBlockSize = 44;
constexpr size_t NtpAt = 48;

void putClock(uint8_t* record, const DeviceClock& c)
{
    PutU16(record + ClockAt, uint16_t(c.year - 2000));
    const uint8_t fields[] = {uint8_t(c.month), uint8_t(c.day), uint8_t(c.hour), uint8_t(c.minute),
                              uint8_t(c.second)};
    std::memcpy(record + ClockAt + 2, fields, sizeof fields);
}

// The time block around the clock: formats, daylight saving by week rule (last
// Sunday of March 02:00 to last Sunday of October 03:00).
void putTimeBlock(uint8_t* b)
{
    PutU32(b, TimeBlockSize);
    b[11] = 0xA1;                                     // returned unchanged
    b[12] = 1;                                        // time format
    b[13] = 2;                                        // date format
    b[14] = 1;                                        // daylight saving on
    b[15] = 1;                                        // its offset list
    b[16] = 0;                                        // week rule
    b[17] = 2, b[18] = 4, b[19] = 0;                  // start: March, last week, Sunday
    b[20] = 9, b[21] = 4, b[22] = 0;                  // end: October, last week, Sunday
    std::memset(b + 23, 0xA2, 5);                     // returned unchanged
    b[28] = 24, b[29] = 3, b[30] = 31, b[31] = 0xA3;  // date rule start
    b[32] = 2, b[33] = 0, b[34] = 0, b[35] = 0xA4;
    b[36] = 24, b[37] = 10, b[38] = 27, b[39] = 0xA5; // date rule end
    b[40] = 3, b[41] = 0, b[42] = 0, b[43] = 0xA6;
}

} // namespace

Bytes make(uint32_t size, const DeviceClock& clock)
{
    Bytes r(std::max<size_t>(size, NtpAt), 0);
    PutU32(r.data(), uint32_t(r.size()));
    putTimeBlock(r.data() + TimeBlockAt);
    putClock(r.data(), clock);
    uint8_t* ntp = r.data() + NtpAt;
    if (r.size() == CurrentSize) {
        PutU32(ntp, 20);
        ntp[4] = 255; // user-defined server, named at 88
        std::memset(ntp + 5, 0xB1, 3);
        ntp[8] = 1, ntp[9] = 14; // on, zone index
        std::memset(ntp + 10, 0xB2, 10);
        r[72] = 2, r[73] = 1, r[74] = 1; // language, flag, list of text 135
        r[76] = 1, r[77] = 1;            // class-3 formats
        r[79] = 1, r[80] = 1;
        const char server[] = "time.example.net";
        std::memcpy(r.data() + 88, server, sizeof server);
        return r;
    }
    if (r.size() >= OlderSize) {
        PutU32(ntp, 12);
        ntp[4] = 1;
        std::memset(ntp + 5, 0xB1, 3);
        ntp[8] = 1, ntp[9] = 14;
        ntp[10] = 0xB2, ntp[11] = 0xB2;
        std::memset(r.data() + 60, 0xC1, 4);
        r[64] = 2, r[65] = 1, r[66] = 1;
        std::memset(r.data() + 67, 0xC2, 4);
        r[71] = 1;
    }
    // Bytes beyond the older layout: whatever that firmware keeps there.
    for (size_t i = OlderSize; i < r.size(); ++i)
        r[i] = uint8_t(0xD0 + i % 16);
    return r;
}

ParamSeed seed(uint32_t size, const DeviceClock& clock)
{
    ParamSeed s;
    s.paramType = ParamType;
    s.block = make(size, clock);
    // Firmware with a record of its own size also takes the older layout,
    // which is what the client writes back to it.
    if (size != CurrentSize && size != OlderSize)
        s.blockSizes = {OlderSize};
    return s;
}

std::string clockText(const uint8_t* record, size_t size)
{
    if (size < ClockAt + 7)
        return {};
    const uint8_t* t = record + ClockAt;
    char text[32];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", 2000u + GetU16(t), t[2], t[3], t[4],
                  t[5], t[6]);
    return text;
}

} // namespace devsim::clockrecord
