// The live-view side of a device connection: its streams (through its
// preview list), key-frame requests and PTZ commands.
#include "DevConnection.h"
#include "DevPreview.h"
#include "PreviewList.h"

#include <cstring>

namespace {

enum : uint16_t {
    kMsgForceIFrame = 87,
    kMsgPtz = 101,
};
constexpr uint32_t kPtzQuery = 52;
constexpr unsigned kPtzQueryMs = 5000;
constexpr uint32_t kPtzAnswerMax = 32;

static_assert(sizeof(PTZControlReq) == 44, "PTZ request body");
static_assert(sizeof(IFrameReq) == 12, "key-frame request body");

} // namespace

DevConnection::PreviewClient* DevConnection::StartPreview(const TQNetPreviewParam* param)
{
    bool joined = false;
    PreviewClient* client = JoinPreview(param, joined);
    // Sent with no list lock held: a send may wait up to its time-out on a
    // stalled device, and every other stream of the connection needs the list.
    if (client && joined)
        AskJoinKeyFrame(param);
    return client;
}

DevConnection::PreviewClient* DevConnection::JoinPreview(const TQNetPreviewParam* param, bool& joined)
{
    joined = false;
    if (!param)
        return nullptr;
    return m_previews->Join(param, joined);
}

bool DevConnection::AskJoinKeyFrame(const TQNetPreviewParam* param)
{
    if (!param || !IsLoggedIn())
        return false;
    // The newcomer starts at a key frame: ask the device for one soon.
    uint8_t body[8] = {};
    memcpy(body, &param->channel, 4);
    body[4] = param->type;
    body[5] = param->content;
    body[6] = param->timepos;
    body[7] = param->reserved;
    return SendReq(MakeHead(kMsgForceIFrame, 0, sizeof body), body);
}

void DevConnection::StopPreview(PreviewClient* client)
{
    if (client)
        m_previews->Leave(client);
}

uint64_t DevConnection::PreviewBitRate(PreviewClient* client)
{
    return client ? client->stream->BitRate() : 0;
}

size_t DevConnection::PreviewStreamCount()
{
    return m_previews->StreamCount();
}

uint32_t DevConnection::PreviewClientCount()
{
    return m_previews->ClientCount();
}

void DevConnection::ReportClientStatus(uint32_t code, void* user)
{
    if (m_statusCb && !Stopping())
        m_statusCb(code, user);
}

bool DevConnection::ForceIFrame(uint32_t channel, uint8_t stream)
{
    IFrameReq req{};
    req.channel = channel;
    req.stream = stream;
    return SendReq(MakeHead(kMsgForceIFrame, 0, sizeof req), &req);
}

bool DevConnection::PTZControl(uint32_t command, PTZControlReq* req)
{
    if (!req)
        return false;
    const MsgHeadWrap head = MakeHead(kMsgPtz, uint16_t(command), sizeof *req);
    TQNET_TRACE(MsgStatus, "PTZ MsgType=%u, MsgSubType=%u, flag=%u\n", unsigned(kMsgPtz),
                unsigned(command), req->flag);
    if (command != kPtzQuery) {
        SendReq(head, req);
        return true;
    }
    MsgBuf reply;
    if (!Transaction(head, req, reply, kPtzQueryMs) || reply.Head().AckFlag != 0)
        return false;
    const uint32_t n = reply.BodySize() < kPtzAnswerMax ? reply.BodySize() : kPtzAnswerMax;
    memcpy(reinterpret_cast<uint8_t*>(req) + sizeof(uint32_t), reply.Body(), n);
    return true;
}
