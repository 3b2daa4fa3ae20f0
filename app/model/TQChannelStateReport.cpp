/*
 * Decodes little-endian channel-state reports in two ways: one() picks fixed fields out of a
 * zero-filled copy, while all() walks size-prefixed records and returns pointers into the caller's
 * buffer, which must outlive them.
 */
#include "TQChannelStateReport.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

TQChannelStateReport::OneChannel TQChannelStateReport::one(const char* data, int length,
                                                           bool longForm)
{
    unsigned char buf[LongSize] = {};
    const int size = longForm ? LongSize : ShortSize;
    // A field cut by the end keeps its low bytes: with 18 bytes in short form, word40 gets bytes
    // 16 and 17 and two zeros.
    if (data && length > 0)
        std::memcpy(buf, data, size_t(std::min(length, size)));
    OneChannel c;
    c.index = qFromLittleEndian<quint32>(buf);
    c.state = qFromLittleEndian<quint32>(buf + 4);
    c.word40 = qFromLittleEndian<quint32>(buf + (longForm ? 20 : 16));
    c.capability = qFromLittleEndian<quint32>(buf + (longForm ? 24 : 20));
    c.byte38 = buf[longForm ? 92 : 28];
    return c;
}

QList<TQChannelStateReport::Record> TQChannelStateReport::all(const char* data, int length,
                                                              int maxRecords)
{
    QList<Record> out;
    if (!data || length < 4 || maxRecords <= 0)
        return out;
    const auto* report = reinterpret_cast<const unsigned char*>(data);
    const quint32 firstSize = qFromLittleEndian<quint32>(report);
    if (firstSize == 0)
        return out;
    // For example, 120 bytes with a first size of 56 allow two records.
    const int records = int(std::min<quint64>(quint64(length) / firstSize, quint64(maxRecords)));
    quint32 offset = 0;
    for (int i = 0; i < records; ++i) {
        if (offset + 4 > quint32(length))
            break;
        const quint32 size = qFromLittleEndian<quint32>(report + offset);
        // Subtracting from the length avoids the overflow that offset + size could have.
        if (size < 8 || size > quint32(length) - offset)
            break;
        Record r;
        r.bytes = report + offset + 8;
        // The excess is skipped, not kept: a 100-byte record yields 48 bytes but moves offset by
        // 100.
        r.size = int(std::min<quint32>(size - 8, ChannelBytes));
        out.append(r);
        offset += size;
    }
    return out;
}
