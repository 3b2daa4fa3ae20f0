// Which buttons of a live tile's floating bar show and which the operator
// may press, from the channel's device and the user's rights: a pure rule,
// so the table of cases runs without a wall.
#pragma once

#include <QtGlobal>

namespace LiveBarButtons {

struct Input
{
    bool brelvane = false;
    // The device lacks live colour control (its login reply says so).
    bool noColour = false;
    int deviceKind = 0;
    // The device keeps per-channel status records, and the capability word
    // of the channel's record (0 for a channel without one, such as the
    // zero channel).
    bool channelRecords = false;
    quint32 capability = 0;
    bool capture = false;
    bool record = false;
    bool ptz = false;
    // Byte 121 of the login reply, where bit 0x02 grants the sound.
    uchar soundByte = 0;
};

struct Buttons
{
    bool ptzPlaced = true; // the PTZ button is on the bar at all
    bool captureEnabled = false;
    bool recordEnabled = false;
    bool ptzEnabled = false;
    bool colourVisible = true;
    bool colourEnabled = true;
    bool soundVisible = false;
};

// Capability bits of a camera channel's status record.
constexpr quint32 ColourCapability = 0x10;
constexpr quint32 PtzCapability = 0x400;

Buttons decide(const Input& in);

} // namespace LiveBarButtons
