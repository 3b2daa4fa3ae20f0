/*
 * Fills the query's body byte by byte at fixed offsets. Both searches start from base, which
 * clears the record and writes the kind and the time range, and then add their channel and record
 * type.
 */
#include "RecordQuery.h"

#include <cstring>

namespace
{
void putU32(uint8_t* at, uint32_t v)
{
    // The body travels little-endian, as the device reads it.
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
}

void putTime(uint8_t* at, const QDate& d, int h, int m, int s)
{
    // The year takes two bytes, low byte first: 2024 is 0x07E8, stored as E8 07.
    at[0] = uint8_t(d.year());
    at[1] = uint8_t(d.year() >> 8);
    at[2] = uint8_t(d.month());
    at[3] = uint8_t(d.day());
    at[4] = uint8_t(h);
    at[5] = uint8_t(m);
    at[6] = uint8_t(s);
    at[7] = 0;
}

QTQNetQueryRecordParam base(uint32_t kind, const QDate& first, const QDate& last)
{
    QTQNetQueryRecordParam p;
    std::memset(&p, 0, sizeof p);
    p.kind = kind;
    putU32(p.body, kind);
    putTime(p.body + 8, first, 0, 0, 0);
    putTime(p.body + 16, last, 23, 59, 59);
    return p;
}
} // namespace

namespace RecordQuery
{
QTQNetQueryRecordParam day(int channel, const QDate& day, int recordType, int stream)
{
    QTQNetQueryRecordParam p = base(DayRecords, day, day);
    putU32(p.body + 4, uint32_t(channel));
    // A type of -1 becomes 0xffffffff, the value the month search writes here.
    putU32(p.body + 24, uint32_t(recordType));
    p.option = uint32_t(stream);
    return p;
}

QTQNetQueryRecordParam month(int channel, const QDate& month)
{
    const QDate first(month.year(), month.month(), 1);
    QTQNetQueryRecordParam p = base(MonthDays, first, first.addDays(first.daysInMonth() - 1));
    putU32(p.body + 24, 0xffffffffu);
    if (channel >= 0 && channel < 32)
        putU32(p.body + 4, 1u << channel);
    else if (channel >= 32 && channel < 128)
        putU32(p.body + 28 + 4 * (channel / 32 - 1), 1u << (channel % 32));
    return p;
}
} // namespace RecordQuery
