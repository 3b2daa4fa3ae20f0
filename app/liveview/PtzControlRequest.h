// The PTZ message body and its road to a channel's device, shared by every
// host of a PTZ panel (the wall and the stand-alone live window). Each host
// keeps its own rule for the cruise word.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>

class LiveAdapter;
class TQGroupChannel;

namespace PtzControlRequest {

// Codes the hosts set themselves; the panel's own codes travel in its
// signals.
constexpr uint32_t CruiseCommand = 51;
constexpr uint32_t SetPreset = 91;
constexpr uint32_t ClearPreset = 92;
constexpr uint32_t GotoPreset = 93;

enum Result {
    NoDevice = -1, // no channel, or the channel knows no device: nothing sent
    Sent = 0,      // handed to the device's session
    Failed = 1,    // the device has no session
};

// Channel number, then the two values; the 32 bytes after them are zero.
PTZControlReq make(uint32_t channel, uint32_t second, uint32_t third);

// Sends command with (channel's number, second, third) to the channel's
// device.
Result send(LiveAdapter& adapter, const TQGroupChannel* channel, uint32_t command, uint32_t second,
            uint32_t third);

} // namespace PtzControlRequest
