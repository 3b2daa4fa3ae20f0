/*
 * Builds the PTZ message body and posts it, with its command, to the sender of the channel's
 * device. The caller gets Queued at once and the outcome later through done.
 */
#include "PtzControlRequest.h"

#include "LiveAdapter.h"
#include "LiveDeviceSender.h"

#include <TQDevice.h>
#include <TQGroupChannel.h>

#include <cstring>

namespace PtzControlRequest {

static_assert(sizeof(PTZControlReq) == 44, "PTZ request body");

PTZControlReq make(uint32_t channel, uint32_t second, uint32_t third)
{
    PTZControlReq req;
    std::memset(&req, 0, sizeof req);
    req.channel = channel;
    req.flag = second;
    // Copied as bytes, so the 32-bit pattern lands unchanged in the first four bytes of values.
    std::memcpy(req.values, &third, sizeof third);
    return req;
}

Result send(const TQGroupChannel* channel, uint32_t command, uint32_t second, uint32_t third, QObject* context,
            std::function<void(bool sent)> done)
{
    if (!channel || !channel->m_device)
        return NoDevice;
    // Built now and captured by value, because the lambda runs after this call has returned.
    const PTZControlReq req = make(channel->NO, second, third);
    LiveDeviceSender::Request request;
    // No key: a stop must follow its start, and neither may be lost.
    request.send = [command, req](LiveAdapter& adapter, void* handle) {
        return adapter.ptzControl(handle, command, &req) == 0;
    };
    request.context = context;
    request.done = std::move(done);
    LiveDeviceSender::of(channel->m_device)->post(std::move(request));
    return Queued;
}

} // namespace PtzControlRequest
