// Parameter exchange of a device connection: each request is one
// transaction on the caller's thread.
#include "DevConnection.h"
#include "ParamData.h"

#include <cstring>
#include <memory>

namespace {

enum : uint16_t {
    kMsgSetParam = 216,
};
constexpr unsigned kDefaultParamMs = 25000;
constexpr unsigned kTemporaryParamMs = 30000;

// A time-out of 0 in a request means the default, not an endless or immediate wait.
unsigned OrDefault(unsigned ms)
{
    return ms ? ms : kDefaultParamMs;
}

// The Ex queries fill the caller's buffers through these.
struct ExContext {
    const TQNetQueryParamParamEx* param;
    // Items seen so far, which is also the slot of the next one.
    uint32_t items;
};

// Copies paramSize bytes, the same size QueryParamEx hands to the parser, so the caller's buffer
// must hold that many.
void ParamCallbackEx(void* data, void* context)
{
    auto* ctx = static_cast<ExContext*>(context);
    memcpy(ctx->param->param, data, ctx->param->paramSize);
}

void ListParamCallbackEx(void* data, void* context)
{
    auto* ctx = static_cast<ExContext*>(context);
    // Items beyond the capacity are counted but not stored. With a capacity of 4 and 16-byte
    // items, the third lands at offset 32 and a fifth is dropped.
    if (ctx->items < ctx->param->itemCapacity)
        memcpy(static_cast<uint8_t*>(ctx->param->items)
                   + size_t(ctx->items) * ctx->param->itemSize,
               data, ctx->param->itemSize);
    ++ctx->items;
}

// Reads through memcpy because the caller's block need not be aligned for a 32-bit load.
uint32_t U32(const void* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

// Builds the request, waits for the answer and passes its body to ParseRspData with the caller's
// callbacks. False covers a bad argument, a failed exchange, a nonzero AckFlag and a body the
// parser rejects.
bool DevConnection::QueryParam(const TQNetQueryParamParam* param, unsigned msgType)
{
    if (!param)
        return false;
    // [u32 P][the P-byte request block], when there is a block.
    std::unique_ptr<uint8_t[]> body;
    uint32_t size = 0;
    if (param->request) {
        const uint32_t p = U32(param->request);
        // The size word comes from the caller's block, so it is bounded before it sets an
        // allocation and a copy.
        if (p >= tqnet::kMaxParamRecord)
            return false;
        size = 4 + p;
        body.reset(new uint8_t[size]);
        // The size appears twice on the wire: a 20-byte block gives a 24-byte body, 20 followed by
        // the block, whose own first word is 20 again.
        memcpy(body.get(), &p, 4);
        memcpy(body.get() + 4, param->request, p);
    }
    const MsgHeadWrap head = MakeHead(uint16_t(msgType), uint16_t(param->paramType), size);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!Transaction(head, body.get(), *reply, OrDefault(param->timeoutMs))
        || reply->Head().AckFlag != 0)
        return false;
    return tqnet::ParseRspData(reply->Body(), reply->BodySize(), nullptr, param->paramSize,
                               param->paramCallback, param->itemSize, param->itemCallback,
                               param->userParam, param->paramType);
}

// Wraps QueryParam for callers who give buffers instead of callbacks: the two functions above
// serve as callbacks, and ctx tells them where to write.
bool DevConnection::QueryParamEx(const TQNetQueryParamParamEx* param, unsigned msgType)
{
    if (!param)
        return false;
    ExContext ctx{param, 0};
    TQNetQueryParamParam q{};
    q.paramType = param->paramType;
    q.request = param->request;
    q.paramSize = param->paramSize;
    // Without a buffer or a size the callback stays null, so the copy functions never run with a
    // null destination.
    q.paramCallback = param->param && param->paramSize ? &ParamCallbackEx : nullptr;
    q.itemSize = param->itemSize;
    q.itemCallback = param->items && param->itemSize ? &ListParamCallbackEx : nullptr;
    // ctx lives on this stack frame, so the callbacks may use it only until QueryParam returns.
    q.userParam = &ctx;
    q.timeoutMs = param->timeoutMs;
    return QueryParam(&q, msgType);
}

bool DevConnection::QueryTemporaryParam(const TQNetQueryTemporaryParamParam* param)
{
    if (!param)
        return false;
    // A null request makes requestSize irrelevant: only the header is sent.
    const uint32_t size = param->request ? param->requestSize : 0;
    const MsgHeadWrap head = MakeHead(uint16_t(param->msgType), uint16_t(param->msgSubType), size);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!Transaction(head, param->request, *reply, kTemporaryParamMs)
        || reply->Head().AckFlag != 0)
        return false;
    // Only the low 16 bits count, as only they fit in the header: a subtype of 0x10000 is sent as
    // 0 and takes the parser with item callbacks below.
    if ((param->msgSubType & 0xFFFFu) != 0)
        return tqnet::ParseRspDataEx(reply->Body(), reply->BodySize(), param->output,
                                     param->paramSize, param->paramCallback, param->userParam);
    return tqnet::ParseRspDataEx(reply->Body(), reply->BodySize(), param->output, param->paramSize,
                                 param->paramCallback, param->itemSize, param->itemCallback,
                                 param->userParam);
}

bool DevConnection::SetParam(const TQNetSetParamParam* param)
{
    if (!param)
        return false;
    uint32_t size = 0;
    std::unique_ptr<uint8_t[]> body(
        tqnet::MakeReqData(param->param, param->list, param->listCount, size));
    // A null body is valid when there was nothing to pack; it is an error only if a block or a
    // non-empty list was given.
    if (!body && (param->param || (param->list && param->listCount)))
        return false; // a block too large to send
    const MsgHeadWrap head = MakeHead(kMsgSetParam, uint16_t(param->paramType), size);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    return Transaction(head, body.get(), *reply, OrDefault(param->timeoutMs))
           && reply->Head().AckFlag == 0;
}

// Sends either a body packed by MakeReqData or, without build, the caller's data unchanged. Built
// memory belongs to the smart pointer, and body only borrows it, so built must outlive the
// transaction.
bool DevConnection::SetParamEx(const TQNetSetParamParamEx* param)
{
    if (!param)
        return false;
    std::unique_ptr<uint8_t[]> built;
    const void* body = nullptr;
    uint32_t size = 0;
    if (param->build) {
        built.reset(tqnet::MakeReqData(param->data, param->list, param->listCount, size));
        if (!built && (param->data || (param->list && param->listCount)))
            return false;
        body = built.get();
    } else if (param->data) {
        body = param->data;
        size = param->dataSize;
    }
    const MsgHeadWrap head = MakeHead(uint16_t(param->msgType), uint16_t(param->msgSubType), size);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    return Transaction(head, body, *reply, kDefaultParamMs) && reply->Head().AckFlag == 0;
}

// Sends the caller's bytes as they are and hands back the raw answer, with no parsing on either
// side.
bool DevConnection::ReqControl(const TQNetReqParam* param)
{
    if (!param)
        return false;
    const uint32_t size = param->request ? param->requestSize : 0;
    const MsgHeadWrap head = MakeHead(uint16_t(param->msgType), uint16_t(param->msgSubType), size);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!Transaction(head, param->request, *reply, OrDefault(param->timeoutMs))
        || reply->Head().AckFlag != 0)
        return false;
    // A longer answer is cut to the caller's capacity and still counts as success: 100 bytes into
    // a 64-byte buffer copy the first 64.
    const uint32_t n = reply->BodySize() < param->replyCapacity ? reply->BodySize()
                                                                : param->replyCapacity;
    if (n && param->reply)
        memcpy(param->reply, reply->Body(), n);
    return true;
}
