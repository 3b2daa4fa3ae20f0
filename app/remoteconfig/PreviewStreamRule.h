// Which stream a configuration page previews and how much the adapter
// buffers it, and whether the user may preview a channel at all: pure rules
// over the device's facts, so tables cover them without a device.
#pragma once

#include <cstdint>

class TQLoginReply;

namespace PreviewStreamRule {

// The pages' variants of the rule.
enum class Variant {
    // Live display, privacy zones, analysis rules: 200 ms on recorders with
    // IP channels (class 3, any hybrid nibble), 500 ms on the others.
    ByDevice,
    // As ByDevice, but 500 ms whenever the device is not of class 3.
    ClassThreeOnly,
    // Image controls: 200 ms on every device.
    Fast,
    // Regions of interest: the sub stream at 200 ms, whatever the channel.
    SubStreamFast
};

struct Inputs
{
    int deviceClass = 0;  // the class nibble of the device code
    int hybridNibble = 0; // low nibble of login-reply byte 244
    // The page was handed the IP-channel list, and the channel's record in
    // it offers a sub stream (ability bit 1).
    bool hasIpList = false;
    bool channelHasSubStream = false;
};

// Stream bytes and preview modes as the adapter takes them.
enum Stream : uint8_t { Main = 0, Sub = 1 };
enum Mode : uint32_t { Buffer500 = 3, Buffer100 = 7, Buffer200 = 8 };

struct Choice
{
    uint8_t stream = Sub;
    uint32_t mode = Buffer500;
    bool operator==(const Choice& o) const { return stream == o.stream && mode == o.mode; }
};

Choice choose(Variant variant, const Inputs& in);

// The user's live-view right of a channel: its own bit of the login reply's
// channel word (byte 124) for channels 0 to 31, of the extended words (one
// per 32 channels from byte 284) beyond.
bool mayPreview(const TQLoginReply& reply, int channel);

} // namespace PreviewStreamRule
