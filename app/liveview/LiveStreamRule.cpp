/*
 * Works out channel, stream and preview mode from plain values, without state or device calls.
 * choose() makes the first request, and fallbackStream() names the next stream after a refusal.
 */
#include "LiveStreamRule.h"

#include <TQDeviceKind.h>

#include <initializer_list>

namespace LiveStreamRule {

namespace {

constexpr int ZeroChannelNo = 200;

} // namespace

Request choose(const Inputs& in)
{
    Request r;
    r.channel = uint32_t(in.channelNo);
    r.stream = in.streamType == 0 ? Main : in.streamType == 1 ? Sub : Mobile;

    // Channel 200 with support for it becomes stream 4 on channel 0.
    if (in.channelNo == ZeroChannelNo && in.hasDevice && in.zeroChannelSupport) {
        r.stream = ZeroChannel;
        r.channel = 0;
    }

    if (in.hasDevice && (in.deviceClass == DeviceKind::IpChannelRecorder || in.hybridNibble != 0)) {
        // These devices say per channel which streams exist; asking for a
        // missing one gets no picture, so fall back to one that exists.
        if (in.hasChannelRecord) {
            // A sub stream request with capability 0x1 becomes Main. The substitute is not checked
            // against the bits itself.
            if (in.streamType == 1 && !(in.capability & HasSub))
                r.stream = Main;
            else if (in.streamType == 0 && !(in.capability & HasMain))
                r.stream = Sub;
            else if (in.streamType >= 2 && !(in.capability & HasMobile))
                r.stream = Sub;
        }
        // Chosen after the fallback, so the buffering fits the stream really asked for.
        r.previewMode = r.stream == Main ? NvrMain : NvrSub;
    } else {
        r.previewMode = Plain;
    }
    return r;
}

int fallbackStream(int refused, unsigned refusedBefore)
{
    if (refused == ZeroChannel)
        return -1;
    // Mobile refused first gives mask 100 and Main; Main refused next gives 101 and Sub; then 111
    // and -1.
    const unsigned taken = refusedBefore | (1u << refused);
    for (int stream : {int(Main), int(Sub)})
        if (!(taken & (1u << stream)))
            return stream;
    return -1;
}

int openingStreamType(int deviceClass)
{
    return deviceClass == DeviceKind::IpChannelRecorder || deviceClass == DeviceKind::IpCamera ? Mobile : Sub;
}

} // namespace LiveStreamRule
