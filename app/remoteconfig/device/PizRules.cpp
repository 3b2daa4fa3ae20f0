/*
 * Works out from the device's facts and the raw records what the PTZ page offers, lists and
 * accepts. The functions keep no state, so each answer depends on the arguments alone.
 */
#include "PizRules.h"

#include <ParamRecords.h>

#include <QSet>

namespace PizRules {

QVector<ProtocolItem> protocols(const RemoteDeviceFacts& f, const QString& text380, const QString& text381)
{
    QVector<ProtocolItem> items{{text380, 0}, {text381, 1}};
    if (f.coaxialPtz && f.classNibble != DeviceKind::IpCamera) {
        if (f.twoCoaxialProtocols) {
            // Code 3 is either COAX1 or COAX, depending on the device, so a stored 3 has an entry
            // in both lists.
            items.append({QStringLiteral("COAX1"), 3});
            items.append({QStringLiteral("COAX2"), 4});
        } else {
            items.append({QStringLiteral("COAX"), 3});
        }
    }
    return items;
}

QVector<ChannelRow> rows(const RemoteDeviceFacts& f, const ChannelRows::Input& in)
{
    QVector<ChannelRow> out;
    if (f.classNibble == DeviceKind::IpChannelRecorder) {
        for (int c = 0; c < in.channels && c < in.states.size(); ++c) {
            const ChannelRows::Channel& s = in.states[c];
            if (s.state == 2)
                out.append({in.channelWord + QString::number(c + 1), c, (s.ability & PtzAbility) != 0});
        }
        return out;
    }
    const int n = in.hybrid != 0 ? qMin(in.analog, in.channels) : in.channels;
    for (int i = 0; i < n; ++i)
        out.append({in.channelWord + QString::number(i + 1), i, true});
    // Runs for hybrid recorders alone, as otherwise n equals the channel count. With 8 analog
    // channels of 12, n is 8 and a connected channel at index 8 is listed as IP channel 1 but
    // keeps index 8 for its record.
    for (int j = 0; n + j < in.channels && !in.states.isEmpty(); ++j)
        if (n + j < in.states.size() && in.states[n + j].state == 2)
            out.append({QStringLiteral("IP ") + in.channelWord + QString::number(j + 1), n + j, true});
    return out;
}

bool duplicateAddress(const QVector<QByteArray>& records)
{
    QSet<quint32> seen;
    for (const QByteArray& r : records) {
        if (RecordBytes::u8(r, Switch) != 1)
            continue;
        const quint32 address = RecordBytes::u32(r, Address);
        if (seen.contains(address))
            return true;
        seen.insert(address);
    }
    return false;
}

int signalType(quint8 stored)
{
    return stored >> 6;
}

quint8 withSignalType(quint8 stored, int type)
{
    // Example: 0x45 with type 2 keeps 0x05 and gains 0x80, which gives 0x85.
    return quint8((stored & 0x3F) | ((type & 0x03) << 6));
}

} // namespace PizRules
