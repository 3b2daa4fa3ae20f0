/*
 * Runs one of four report readers over arbitrary bytes and then reads what it returned, so that a
 * bad pointer or length shows up. The first four bytes choose the reader, the form, the channel
 * count and the alarm type; remainders and a mask turn any value into a valid choice. Arguments
 * writes the same four bytes, so the two functions must change together.
 */
#include "ReportFuzzTargets.h"

#include "Corpus.h"
#include "TQAlarmReport.h"
#include "TQChannelStateReport.h"
#include "TQLoginReply.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace reportfuzz {

namespace {

// Volatile, so the compiler has to keep the additions and the reader results that go into them.
volatile uint32_t g_sum = 0;

using tqtest::TouchAll;

const uint16_t kAlarmTypes[] = {189, 191, 192};

} // namespace

void Arguments(Reader r, bool longForm, uint8_t channels, uint16_t reportType, uint8_t out[4])
{
    out[0] = uint8_t(r);
    out[1] = longForm ? 1 : 0;
    out[2] = channels;
    // A type outside the table stays at 0 and so selects 189; 192 gives 2.
    out[3] = 0;
    for (uint8_t i = 0; i < 3; ++i)
        if (kAlarmTypes[i] == reportType)
            out[3] = i;
}

int FuzzReports(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const auto reader = Reader(data[0] % 4);
    const bool longForm = data[1] & 1;
    const int channels = data[2];
    const uint16_t alarmType = kAlarmTypes[data[3] % 3];
    // The body on the heap at its exact size, so that a read past it shows.
    const int n = int(size - 4);
    std::unique_ptr<char[]> body(new char[size_t(n ? n : 1)]);
    memcpy(body.get(), data + 4, size_t(n));

    switch (reader) {
    case Reader::LoginReply: {
        // The session keeps the reply at its fixed size and reads it by offset.
        TQLoginReply r;
        // A longer body is cut to the reply's size, and a shorter one overwrites only the start.
        memcpy(r.bytes(), body.get(), size_t(std::min(n, TQLoginReply::Size)));
        const QString name = r.name();
        TouchAll(name.constData(), size_t(name.size()) * sizeof(QChar));
        TouchAll(r.rightBlock(), TQLoginReply::RightSize);
        g_sum += uint32_t(r.deviceKind() + r.channelCount() + r.analogChannelCount()
                                 + r.administrator() + r.capability() + r.hasZeroChannel()
                                 + r.longReports() + r.recordFileType() + r.forcedStatusUses611());
        break;
    }
    case Reader::Alarm:
        for (const TQAlarmReport::Record& rec :
             TQAlarmReport::split(alarmType, body.get(), n, longForm, channels))
            TouchAll(rec.record.constData(), size_t(rec.record.size()));
        break;
    case Reader::OneChannel: {
        const TQChannelStateReport::OneChannel c = TQChannelStateReport::one(body.get(), n, longForm);
        g_sum += c.index + c.state + c.word40 + c.capability + c.byte38;
        break;
    }
    case Reader::AllChannels:
        for (const TQChannelStateReport::Record& rec : TQChannelStateReport::all(body.get(), n, channels))
            TouchAll(rec.bytes, size_t(rec.size));
        break;
    }
    return 0;
}

} // namespace reportfuzz
