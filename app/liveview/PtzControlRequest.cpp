#include "PtzControlRequest.h"

#include "LiveAdapter.h"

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
    std::memcpy(req.values, &third, sizeof third);
    return req;
}

Result send(LiveAdapter& adapter, const TQGroupChannel* channel, uint32_t command, uint32_t second, uint32_t third)
{
    if (!channel || !channel->m_device)
        return NoDevice;
    const PTZControlReq req = make(channel->NO, second, third);
    return adapter.ptzControl(channel->m_device->devConnection(), command, &req) == 0 ? Sent : Failed;
}

} // namespace PtzControlRequest
