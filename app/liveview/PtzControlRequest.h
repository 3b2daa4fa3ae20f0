// The PTZ message body and its road to a channel's device, shared by every
// host of a PTZ panel (the wall and the stand-alone live window). Each host
// keeps its own rule for the cruise word. The message goes out through the
// device's sender, in the order the panel gave it, off the GUI thread.
#pragma once

#include <QTQAdapterRecords.h>

#include <cstdint>
#include <functional>

class QObject;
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
    Queued = 0,    // waits for the device's sender
};

// Channel number, then the two values; the 32 bytes after them are zero.
PTZControlReq make(uint32_t channel, uint32_t second, uint32_t third);

// Queues command with (channel's number, second, third) for the channel's
// device. Once it ran, done hears whether it was handed to the device's
// session (false: the device has none), while context lives.
Result send(const TQGroupChannel* channel, uint32_t command, uint32_t second, uint32_t third,
            QObject* context, std::function<void(bool sent)> done);

} // namespace PtzControlRequest
