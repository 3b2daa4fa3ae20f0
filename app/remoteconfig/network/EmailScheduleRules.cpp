/*
 * Finds the words of a schedule record by offset arithmetic and copies them between channels or
 * weekdays. Both copies take each position from entryAt and check it against the record's size, so
 * a place outside the record is skipped and the record keeps its length.
 */
#include "EmailScheduleRules.h"

int EmailScheduleRules::entryAt(int kind, int channelCount, int channel, int weekday)
{
    if (weekday < 0 || weekday >= Weekdays)
        return -1;
    // Kind 2 belongs to the device, so the channel is not looked at: weekday 3 gives 1028 + 12 =
    // 1040.
    if (kind == 2)
        return 1028 + 4 * weekday;
    const bool small = channelCount <= 16;
    if (kind < 0 || kind > 1 || channel < 0 || channel >= (small ? 16 : MaxChannels))
        return -1;
    // On a 32-channel device kind 1, channel 2, weekday 3 come to 2088 + 64 + 12 = 2164.
    const int area = small ? (kind == 0 ? 4 : 516) : (kind == 0 ? 1064 : 2088);
    return area + ChannelBlock * channel + 4 * weekday;
}

void EmailScheduleRules::copyChannels(QByteArray& record, int channelCount, int from, const QVector<int>& targets)
{
    for (int kind = 0; kind < 2; ++kind) {
        const int source = entryAt(kind, channelCount, from, 0);
        if (source < 0 || source + ChannelBlock > record.size())
            continue;
        const QByteArray block = record.mid(source, ChannelBlock);
        for (int t : targets) {
            // The source itself and channels the device lacks become -1 here; entryAt turns down a
            // negative channel.
            const int target = t == from || t >= channelCount ? -1 : entryAt(kind, channelCount, t, 0);
            if (target >= 0 && target + ChannelBlock <= record.size())
                record.replace(target, ChannelBlock, block);
        }
    }
}

void EmailScheduleRules::copyWeekdays(QByteArray& record, int channelCount, int channel, int from,
                                      const QVector<int>& targets)
{
    for (int kind = 0; kind < 3; ++kind) {
        const int source = entryAt(kind, channelCount, channel, from);
        if (source < 0 || source + 4 > record.size())
            continue;
        const QByteArray entry = record.mid(source, 4);
        for (int d : targets) {
            const int target = entryAt(kind, channelCount, channel, d);
            if (target >= 0 && target + 4 <= record.size())
                record.replace(target, 4, entry);
        }
    }
}
