/*
 * Sorts a report by type, then takes one of two paths. A per-channel report yields at most one
 * record with its bytes unchanged. A mask report yields one record for each channel whose mask bit
 * is set, in channel order.
 */
#include "TQAlarmReport.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

int TQAlarmReport::kindOf(int reportType)
{
    switch (reportType) {
    case 191: return Motion;
    case 192: return AlarmInput;
    case 189: return VideoLoss;
    default: return -1;
    }
}

QList<TQAlarmReport::Record> TQAlarmReport::split(int reportType, const char* data, int length,
                                                  bool maskForm, int channelCount)
{
    QList<Record> out;
    const int kind = kindOf(reportType);
    if (kind < 0 || !data || length <= 0 || channelCount <= 0)
        return out;

    if (!maskForm) {
        // Channel and state words are the least a per-channel report holds.
        if (length < 8)
            return out;
        const quint32 channel = qFromLittleEndian<quint32>(data);
        // The unsigned comparison also drops a channel word that would be negative as a signed
        // number.
        if (channel >= quint32(channelCount))
            return out;
        Record r;
        r.kind = kind;
        r.channel = int(channel);
        r.state = int(qFromLittleEndian<qint32>(data + 4));
        r.record = QByteArray(data, length);
        out.append(r);
        return out;
    }

    // Zero padding makes words missing from a short report read as empty masks, so they yield no
    // records.
    char padded[MaskRecordSize] = {};
    std::memcpy(padded, data, size_t(std::min(length, MaskRecordSize)));
    const int channels = std::min(channelCount, MaxMaskChannels);
    for (int i = 0; i < channels; ++i) {
        const int group = i / 32;
        const quint32 bit = 1u << (i % 32);
        // Group 0 has its mask at byte 0 and its states at 4; later groups follow at 28 and 60.
        // Channel 40 is group 1, bit 8: mask at 28, states at 60.
        const quint32 mask = qFromLittleEndian<quint32>(padded + (group ? 24 + 4 * group : 0));
        if (!(mask & bit))
            continue;
        const quint32 states = qFromLittleEndian<quint32>(padded + (group ? 56 + 4 * group : 4));
        Record r;
        r.kind = kind;
        r.channel = i;
        r.state = (states & bit) ? 1 : 0;
        r.record = QByteArray(padded, MaskRecordSize);
        qToLittleEndian<qint32>(r.channel, r.record.data());
        qToLittleEndian<qint32>(r.state, r.record.data() + 4);
        out.append(r);
    }
    return out;
}
