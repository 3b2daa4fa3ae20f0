/*
 * Turns a device's channel counts and IP states into the rows of a combo box, and folds such rows
 * into a 64-bit set. The loop walks the channels in ascending order, so the rows come out sorted
 * by channel number, and a skipped channel leaves no gap in the row positions.
 */
#include "ChannelRows.h"

namespace ChannelRows {

namespace {

bool connected(const Input& in, int n)
{
    // A channel beyond the end of the list counts as not connected, so an empty list gives no
    // connected rows.
    return n < in.states.size() && in.states[n].state == 2;
}

bool able(const Input& in, int n)
{
    return n < in.states.size() && (in.states[n].ability & in.ability) == in.ability;
}

QString numbered(const Input& in, int number)
{
    return in.channelWord + QString::number(number);
}

} // namespace

QVector<ChannelRow> rows(Form form, const Input& in, Options options)
{
    QVector<ChannelRow> out;
    // With the hybrid nibble 0 every channel counts as analog here, so the Numbered form neither
    // cuts the list nor adds a suffix.
    const int analog = in.hybrid != 0 ? in.analog : in.channels;
    for (int n = 0; n < in.channels; ++n) {
        switch (form) {
        case Form::Numbered:
            if (n >= analog && options.analogOnly)
                return out;
            out.append({numbered(in, n + 1) + (n >= analog && options.ipSuffix ? QStringLiteral("-IP") : QString()),
                        n, true});
            break;
        case Form::Hybrid:
            // With 4 analog channels, n = 5 becomes IP number 5 - 4 + 1 = 2.
            if (in.hybrid == 1 && n < in.analog)
                out.append({numbered(in, n + 1), n, true});
            else if (connected(in, n))
                out.append({in.hybrid == 1 ? in.ipWord + QLatin1Char(' ') + numbered(in, n - in.analog + 1)
                                           : numbered(in, n + 1),
                            n, able(in, n)});
            break;
        case Form::Connected:
            if (connected(in, n))
                out.append({numbered(in, n + 1), n, able(in, n)});
            break;
        case Form::AnalogThenIp:
            out.append({n < in.analog ? numbered(in, n + 1)
                                      : in.ipWord + QLatin1Char(' ') + numbered(in, n - in.analog + 1),
                        n, true});
            break;
        }
    }
    return out;
}

quint64 channelMask(const QVector<ChannelRow>& rows)
{
    quint64 mask = 0;
    // The remainder keeps the shift below 64, the width of the mask.
    for (const ChannelRow& r : rows)
        if (r.inSet && r.channel >= 0)
            mask |= quint64(1) << (r.channel % 64);
    return mask;
}

} // namespace ChannelRows
