// The request a live stream of a device's channel starts with, for every
// window that shows one (a live tile, the alarm pop-up). LiveStreamRule
// chooses the stream and its buffering from what the device says of the
// channel; the request asks the network library to reconnect by itself and
// names its owner as the stream's user and the receiver of its messages.
#pragma once

#include "LiveStreamRule.h"

#include <QTQAdapterRecords.h>

class QObject;
class TQDevice;

namespace LivePreviewRequest {

// The rule's inputs for a stream type of the device's channel with what the
// device says of the channel's streams: its class, its hybrid nibble and the
// channel's record and capability bits. Whether the device offers the zero
// channel is the caller's to add. A null device: none is known.
LiveStreamRule::Inputs inputs(const TQDevice* device, int channelNo, int streamType);

// The network library's request for the chosen stream, over TCP.
QTQNetPreviewParam param(const LiveStreamRule::Request& request, QObject* owner);

} // namespace LivePreviewRequest
