/*
 * Carries a stream request in two steps: inputs() gathers device facts for LiveStreamRule, and
 * param() turns the rule's answer into the library's record.
 */
#include "LivePreviewRequest.h"

#include <TQDevice.h>

namespace LivePreviewRequest {

LiveStreamRule::Inputs inputs(const TQDevice* device, int channelNo, int streamType)
{
    LiveStreamRule::Inputs in;
    in.streamType = streamType;
    in.channelNo = channelNo;
    in.hasDevice = device != nullptr;
    // Without a device the class, nibble and capability keep the defaults of Inputs.
    if (device) {
        in.deviceClass = device->devKind();
        // Only the low four bits count: 0x31 gives 1, 0x30 gives 0.
        in.hybridNibble = device->loginReply().byte(244) & 0x0F;
        in.hasChannelRecord = device->channelInfo(channelNo) != nullptr;
        in.capability = device->channelCapability(channelNo);
    }
    return in;
}

QTQNetPreviewParam param(const LiveStreamRule::Request& request, QObject* owner)
{
    QTQNetPreviewParam preview{};
    preview.channel = request.channel;
    preview.type = request.stream;
    preview.autoreconnect = 1;
    preview.user = owner;
    preview.receiver = owner;
    preview.previewMode = request.previewMode;
    return preview;
}

} // namespace LivePreviewRequest
