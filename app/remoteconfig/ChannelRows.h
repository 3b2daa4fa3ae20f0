// The rows of a page's channel choice, as the pages' Parts form them, from
// the device's counts and its IP channels' states: one pure function. Each
// row carries its channel number, which the combo box keeps as the row's
// item data; pages address records by that number, never by the row's
// position.
//
//   Numbered   every channel, "Channel" and n + 1; ipSuffix appends "-IP" from
//              the analog count on (hybrid nibble not 0); analogOnly stops
//              the list there instead
//   Hybrid     on a hybrid recorder (hybrid nibble 1) the analog channels,
//              then each connected IP channel as "IP Channel" and n - A + 1;
//              on other devices the connected channels as "Channel" n + 1
//   Connected  the connected channels only, "Channel" and n + 1
//   AnalogThenIp  every channel: the analog ones as "Channel" n + 1, from the
//              analog count on "IP Channel" and n - A + 1, connected or not
//
// A row is in the channel set (the channels the page may edit and copy to)
// when it is an analog channel, or a listed channel whose ability bits hold
// every bit asked for (any listed channel when none is asked for); all rows
// of the Numbered form are.
#pragma once

#include <QString>
#include <QVector>
#include <QtGlobal>

struct ChannelRow
{
    QString text;
    int channel = 0;
    bool inSet = true;

    bool operator==(const ChannelRow& o) const { return text == o.text && channel == o.channel && inSet == o.inSet; }
};

namespace ChannelRows {

enum class Form { Numbered, Hybrid, Connected, AnalogThenIp };

struct Channel
{
    int state = 0;       // 2: the channel's camera is connected
    quint32 ability = 0; // the channel's ability bits
};

struct Input
{
    int channels = 0;     // N
    int analog = 0;       // A
    int hybrid = 0;       // the hybrid nibble
    // The device's IP-channel states by channel; empty when the page has no
    // IP-channel list.
    QVector<Channel> states;
    quint32 ability = 0;  // bits a listed channel needs to be in the set
    QString channelWord;  // text 1487
    QString ipWord;       // text 527
};

struct Options
{
    bool ipSuffix = false;
    bool analogOnly = false;
    // A shown channel that left the set falls back to the first row in the
    // set, and to none (no channel shown) when no row is; without it, to the
    // first row.
    bool firstInSet = false;
};

QVector<ChannelRow> rows(Form form, const Input& in, Options options = {});

// The page's channel set of those rows: bit n for each channel n in it.
quint64 channelMask(const QVector<ChannelRow>& rows);

} // namespace ChannelRows
