// Where the older e-mail schedule record (parameter type 528, 3112 bytes)
// keeps each entry, and its copies, without a window. An entry is a u32
// whose bit h stands for the hour from h to h + 1. Kinds 0 and 1 are per
// channel and weekday: devices of at most 16 channels keep them at 4 and
// 516, larger ones at 1064 and 2088 (32 channels); kind 2 is the device's,
// per weekday, at 1028. Each channel's block holds eight words, the eighth
// unused.
#pragma once

#include <QByteArray>
#include <QVector>

class EmailScheduleRules
{
public:
    static constexpr int RecordSize = 3112;
    static constexpr int MaxChannels = 32;
    static constexpr int Hours = 24;
    static constexpr int Weekdays = 7;
    static constexpr int ChannelBlock = 32;
    // Bits above the day's hours are never written.
    static constexpr quint32 HourBits = 0x00FFFFFF;

    // The entry's offset; -1 for a channel or weekday the record has no
    // place for.
    static int entryAt(int kind, int channelCount, int channel, int weekday);
    // Kinds 0 and 1 of channel `from` (all weekdays) into each target.
    static void copyChannels(QByteArray& record, int channelCount, int from, const QVector<int>& targets);
    // The shown channel's kinds 0 and 1 and the device's kind 2 of weekday
    // `from` into each target weekday.
    static void copyWeekdays(QByteArray& record, int channelCount, int channel, int from, const QVector<int>& targets);
};
