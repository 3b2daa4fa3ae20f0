/*
 * Picks stream and buffer by testing cases in order, the first match deciding, and reads a
 * channel's live-view right from the login reply. Neither function keeps state.
 */
#include "PreviewStreamRule.h"

#include "ServerInfo.h"

#include <TQDeviceKind.h>
#include <TQLoginReply.h>

namespace PreviewStreamRule {

Choice choose(Variant variant, const Inputs& in)
{
    if (variant == Variant::SubStreamFast)
        return {Sub, Buffer200};
    const bool recorderWithIpChannels = in.deviceClass == DeviceKind::IpChannelRecorder || in.hybridNibble != 0;
    if (variant == Variant::ByDevice && !recorderWithIpChannels)
        return {Sub, Buffer500};
    // A hybrid recorder of another class stops here, while under ByDevice it goes on to the stream
    // test.
    if (variant == Variant::ClassThreeOnly && in.deviceClass != DeviceKind::IpChannelRecorder)
        return {Sub, Buffer500};
    // A channel without a sub stream previews its main stream, with the
    // shortest buffer.
    if (in.hasIpList && !in.channelHasSubStream)
        return {Main, Buffer100};
    return {Sub, Buffer200};
}

bool mayPreview(const TQLoginReply& reply, int channel)
{
    if (channel < 0)
        return false;
    // Channel 40 reads extended word 1 (40 / 32), bit 8 (40 % 32).
    const int offset = channel < 32 ? LoginReplyField::LiveRight
                                    : LoginReplyField::LiveRightExtended + 4 * (channel / 32);
    // A channel whose word would end past the reply has no right.
    if (offset + 4 > TQLoginReply::Size)
        return false;
    return (reply.u32(offset) >> (channel % 32)) & 1u;
}

} // namespace PreviewStreamRule
