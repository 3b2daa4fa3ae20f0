// Which stream a live tile asks a device for, and how much the adapter
// buffers it: pure rules over what the tile knows of the channel and its
// device, so a table of cases covers them without a device.
#pragma once

#include <cstdint>

namespace LiveStreamRule {

// Stream bytes of a live request.
enum Stream : uint8_t { Main = 0, Sub = 1, Mobile = 2, ZeroChannel = 4 };

// Preview modes: the adapter buffers 500 ms for Plain, 100 ms for a main
// stream and 200 ms for a sub stream of an NVR-class or hybrid device.
enum PreviewMode : uint32_t { Plain = 3, NvrMain = 7, NvrSub = 8 };

// Capability bits of a channel's status record.
enum ChannelCapability : uint32_t { HasMain = 0x1, HasSub = 0x2, HasMobile = 0x4 };

struct Inputs
{
    int streamType = 0; // the tile's: 0 main, 1 sub, 2 (or more) mobile
    int channelNo = 0;
    bool hasDevice = false;
    bool zeroChannelSupport = false; // the device's login reply offers the zero channel
    int deviceClass = 0;             // TQDevice::devKind()
    int hybridNibble = 0;            // low nibble of login-reply byte 244
    // The channel's record of the device's channel-status table, when the
    // table exists and covers the channel.
    bool hasChannelRecord = false;
    uint32_t capability = 0;
};

struct Request
{
    uint32_t channel = 0;
    uint8_t stream = Main;
    uint32_t previewMode = Plain;

    bool operator==(const Request& o) const
    {
        return channel == o.channel && stream == o.stream && previewMode == o.previewMode;
    }
};

Request choose(const Inputs& in);

// The stream a tile asks for next after the device refused `refused`, none
// of the streams in `refusedBefore` (bits 1 << stream) being taken either:
// the main stream, then the sub stream; -1 when none is left. The mobile
// stream, which many channels lack, and the zero channel's composite are
// never a fallback.
int fallbackStream(int refused, unsigned refusedBefore);

// The stream type a channel gets when the wall opens it: the mobile stream
// on IP-camera classes (3 and 4), else the sub stream.
int openingStreamType(int deviceClass);

} // namespace LiveStreamRule
