#include "ParamData.h"

#include "TQNetLog.h"

#include <cstring>
#include <memory>
#include <new>

namespace tqnet {

namespace {

constexpr uint32_t kParamType524 = 524;

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

void PutU32(uint8_t* p, uint32_t v)
{
    memcpy(p, &v, sizeof v);
}

// Hands one device record (its own size d, at least 4) over at the caller's
// size c: into out, or to cb. A record shorter than c is zero-extended in a
// copy whose size word is c (d when keepShortSize).
void Deliver(uint8_t* rec, uint32_t d, uint32_t c, bool keepShortSize, void* out,
             TQNetParamCallback cb, void* user)
{
    if (c == 0) {
        // A caller that names no size takes the device's record as it is.
        if (cb)
            cb(rec, user);
        return;
    }
    if (d >= c) {
        PutU32(rec, c);
        if (out)
            memcpy(out, rec, c);
        else if (cb)
            cb(rec, user);
        return;
    }
    // Records reach 100 KiB: the zero-extended copy lives on the heap.
    std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[c]());
    if (!copy)
        return;
    memcpy(copy.get(), rec, d);
    PutU32(copy.get(), keepShortSize ? d : c);
    if (out)
        memcpy(out, copy.get(), c);
    else if (cb)
        cb(copy.get(), user);
}

} // namespace

uint8_t* MakeReqData(const void* block, const void* list, uint32_t count, uint32_t& size)
{
    size = 0;
    const bool hasList = list && count > 0;
    if (!block && !hasList)
        return nullptr;
    static const uint32_t kEmptyBlock = 4;
    const uint8_t* b = block ? static_cast<const uint8_t*>(block)
                             : reinterpret_cast<const uint8_t*>(&kEmptyBlock);
    const uint32_t p = U32(b);
    if (p < 4 || p >= kMaxParamRecord)
        return nullptr;
    uint32_t s = 0;
    uint64_t l = 0;
    if (hasList) {
        s = U32(static_cast<const uint8_t*>(list));
        l = uint64_t(count) * (uint64_t(s) + 4);
    }
    const uint64_t total = 4 + uint64_t(p) + (hasList ? 4 + l : 0);
    if (total > 0xFFFFFFFFu || (hasList && s < 4))
        return nullptr;
    uint8_t* body = new (std::nothrow) uint8_t[total];
    if (!body)
        return nullptr;
    uint8_t* at = body;
    PutU32(at, uint32_t(total - 4));
    at += 4;
    memcpy(at, b, p);
    at += p;
    if (hasList) {
        PutU32(at, uint32_t(l));
        at += 4;
        const uint8_t* item = static_cast<const uint8_t*>(list);
        for (uint32_t i = 0; i < count; ++i) {
            PutU32(at, s);
            memcpy(at + 4, item, s);
            at += 4 + size_t(s);
            item += s;
        }
    }
    size = uint32_t(total);
    return body;
}

bool ParseRspData(uint8_t* body, uint32_t bodySize, void* out, uint32_t c, TQNetParamCallback paramCb,
                  uint32_t c2, TQNetParamCallback listCb, void* user, uint32_t paramType)
{
    if (!body || bodySize == 0 || c >= kMaxParamRecord || c2 >= kMaxParamRecord
        || (!out && !paramCb && !listCb))
        return false;
    TQNET_TRACE(FrameData, "---get paramters paramSize=%d listParamSize=%d\n", int(c), int(c2));
    if (bodySize < 5 || U32(body) == 0 || uint64_t(U32(body)) + 4 != bodySize)
        return false;
    const bool keepShort = paramType == kParamType524;

    // The parameter block, which every record of the reply must lie in.
    const uint64_t blockAt = 4;
    if (blockAt + 4 > bodySize)
        return false;
    const uint32_t b = U32(body + blockAt);
    const uint64_t blockEnd = blockAt + b;
    if (b < 4 || blockEnd > bodySize)
        return false;
    if (out || paramCb)
        Deliver(body + blockAt, b, c, keepShort, out, paramCb, user);

    if (!listCb || blockEnd == bodySize) {
        TQNET_TRACE(FrameData, "---get paramters true\n");
        return true;
    }
    if (blockEnd + 4 > bodySize)
        return false;
    const uint64_t listAt = blockEnd + 4;
    const uint64_t listEnd = listAt + U32(body + blockEnd);
    if (listEnd > bodySize)
        return false;
    uint64_t at = listAt;
    int count = 0;
    while (at < listEnd) {
        if (at + 8 > listEnd)
            return false;
        const uint32_t w = U32(body + at);
        const uint64_t item = at + 4;
        const uint32_t i = U32(body + item);
        if (i < 4 || i > w || item + i > listEnd)
            return false;
        TQNET_TRACE(FrameData, "---get paramters count=%d rspListElementSize=%d rspListParamSize=%d\n",
                    ++count, int(w), int(i));
        Deliver(body + item, i, c2, keepShort, nullptr, listCb, user);
        at = item + w;
    }
    if (at != listEnd)
        return false;
    TQNET_TRACE(FrameData, "*****get paramters true\n");
    return true;
}

bool ParseRspDataEx(uint8_t* body, uint32_t bodySize, void* out, uint32_t c, TQNetParamCallback paramCb,
                    uint32_t c2, TQNetParamCallback listCb, void* user)
{
    if (!body || bodySize == 0)
        return true;
    if (c >= kMaxParamRecord || c2 >= kMaxParamRecord || (!out && !paramCb && !listCb))
        return false;
    if (bodySize < 4)
        return false;
    const uint32_t t = U32(body);
    uint32_t pos;
    if (out) {
        if (t == 0 || t < c)
            return false;
        pos = 4;
    } else {
        if (t == 0 || bodySize % t != 0)
            return false;
        pos = 0;
    }
    TQNET_TRACE(FrameData, "---get paramters pos=%d posEnd=%d\n", int(pos), int(bodySize));
    if (uint64_t(pos) + 4 > bodySize)
        return false;
    const uint32_t b = U32(body + pos);
    if (b < 4 || uint64_t(pos) + b > bodySize)
        return false;

    if (out && t + 4 != bodySize) {
        // The caller's buffer holds, behind its C-byte parameter area, a u32
        // capacity X and room for X bytes: the rest of the reply goes there.
        uint8_t* tail = static_cast<uint8_t*>(out) + c;
        const uint32_t x = U32(tail);
        uint64_t n = bodySize > uint64_t(b) + 4 ? bodySize - uint64_t(b) - 4 : 0;
        if (n > x)
            n = x;
        const uint64_t from = uint64_t(pos) + c;
        if (from + n > bodySize)
            n = from < bodySize ? bodySize - from : 0;
        memcpy(tail + 4, body + from, size_t(n));
    }
    // With an output buffer the block is also the list's first record: its
    // own size word is put back for the walk.
    if (out || paramCb) {
        Deliver(body + pos, b, c, false, out, paramCb, user);
        PutU32(body + pos, b);
    }

    if (listCb) {
        uint64_t at = pos;
        int count = 0;
        while (at < bodySize) {
            if (at + 4 > bodySize)
                return false;
            const uint32_t i = U32(body + at);
            if (i < 4 || at + i > bodySize)
                return false;
            TQNET_TRACE(FrameData, "---get paramters count=%d  rspListParamSize=%d\n", ++count,
                        int(i));
            uint8_t* rec = body + at;
            at += i;
            Deliver(rec, i, c2, false, nullptr, listCb, user);
        }
        TQNET_TRACE(FrameData, "*****get paramters true\n");
        return true;
    }
    TQNET_TRACE(FrameData, "---get paramters true\n");
    return true;
}

bool ParseRspDataEx(uint8_t* body, uint32_t bodySize, void* out, uint32_t c, TQNetParamCallback paramCb,
                    void* user)
{
    if (!body || bodySize == 0)
        return true;
    if (c >= kMaxParamRecord || (!out && !paramCb))
        return false;
    if (out) {
        // The caller's buffer holds C bytes; a size of 0 leaves no room for
        // a reply of the device's choosing.
        if (c == 0)
            return false;
        memcpy(out, body, c < bodySize ? c : bodySize);
    } else if (c > bodySize) {
        // The callback reads the C bytes it asked for: a shorter reply goes
        // zero-extended, as every record shorter than its caller's size.
        std::unique_ptr<uint8_t[]> copy(new (std::nothrow) uint8_t[c]());
        if (!copy)
            return false;
        memcpy(copy.get(), body, bodySize);
        paramCb(copy.get(), user);
    } else {
        paramCb(body, user);
    }
    return true;
}

} // namespace tqnet
