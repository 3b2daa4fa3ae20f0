#include "FrameBuf.h"

#include "TQNetLog.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kGrowStep = 65536;

uint32_t ReadU32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

bool IsKeyType(uint8_t t)
{
    return t == 'I' || t == 'V';
}

} // namespace

FrameBuf::~FrameBuf()
{
    free(m_buf);
    free(m_spare);
}

void FrameBuf::Release()
{
    free(m_buf);
    m_buf = nullptr;
    m_cap = 0;
    free(m_spare);
    m_spare = nullptr;
    m_spareCap = 0;
    m_noFrame = true;
    m_numbered = false;
    m_lost = false;
    m_missing = 0;
    m_slots = 0;
}

bool FrameBuf::LossNeedsKey() const
{
    return m_havePack0 ? IsKeyType(m_buf[4]) : m_unknownNeedsKey;
}

void FrameBuf::LoseFrame()
{
    if (m_noFrame)
        return;
    // A P frame's loss leaves the frames after it decodable up to the gap
    // the player sees in the sequence numbers; a key frame's does not.
    m_lostNeedsKey = LossNeedsKey();
    m_needKey = m_needKey || m_lostNeedsKey;
    m_noFrame = true;
    m_lost = true;
}

bool FrameBuf::Grow(uint32_t need)
{
    if (need <= m_cap)
        return true;
    free(m_buf);
    m_buf = nullptr;
    m_cap = 0;
    if (need > kMaxFrameBytes)
        return false;
    m_buf = static_cast<uint8_t*>(malloc(need));
    if (!m_buf)
        return false;
    m_cap = need;
    return true;
}

uint32_t FrameBuf::BufferFor(uint32_t packNum, uint32_t unit)
{
    const uint64_t want = (uint64_t(packNum) * unit + kGrowStep - 1) / kGrowStep * kGrowStep;
    return want > kMaxFrameBytes ? 0 : uint32_t(want);
}

uint8_t* FrameBuf::NextBuffer(uint32_t& capacity) const
{
    capacity = m_spareCap;
    return m_spare;
}

bool FrameBuf::GrowNext(uint32_t need)
{
    if (need <= m_spareCap)
        return true;
    if (need > kMaxFrameBytes || !m_twoBuffers)
        return false;
    auto* grown = static_cast<uint8_t*>(realloc(m_spare, need));
    if (!grown)
        return false;
    m_spare = grown;
    m_spareCap = need;
    return true;
}

void FrameBuf::TakeNext()
{
    std::swap(m_buf, m_spare);
    std::swap(m_cap, m_spareCap);
}

uint8_t* FrameBuf::Place(const PackHead& h)
{
    if (!h.IsMedia()) {
        m_noFrame = true;
        m_needKey = true;
        return nullptr;
    }
    if (h.PackNum == 0 || h.PackNo >= h.PackNum || h.PackSize == 0)
        return nullptr;
    const uint32_t unit = h.Unit();

    if (h.FrameNo != m_frameNo || m_noFrame) {
        // Packs of a newer frame first: the unfinished one is lost.
        if (!m_noFrame && m_missing > 0)
            LoseFrame();
        // What a frame is whose first pack never arrives: unknown, so its
        // loss waits for a key frame; but the rest of a frame under the same
        // number is that frame's type, and stragglers of a frame handed on
        // already are no frame at all.
        const bool again = m_numbered && h.FrameNo == m_frameNo;
        m_unknownNeedsKey = !again || (m_lost && m_lostNeedsKey);
        m_numbered = true;
        m_frameNo = h.FrameNo;
        m_havePack0 = false;
        m_lost = false;
        m_slots = 0;
        const uint32_t want = BufferFor(h.PackNum, unit);
        // No frame waits in either buffer now: a frame that needs more
        // grows the larger one, so the other stays small.
        if (m_twoBuffers && want > m_cap && m_spareCap > m_cap)
            TakeNext();
        if (want == 0) {
            // Dropped like a frame whose buffer could not be had; said once
            // per frame, not once per pack.
            if (!again)
                TQNET_TRACE(FrameData, "frame %u: %u packs of %u bytes exceed the %u-byte frame limit, dropped\n",
                            h.FrameNo, unsigned(h.PackNum), unit, kMaxFrameBytes);
            m_needKey = true;
            m_lost = m_lostNeedsKey = true;
            return nullptr;
        }
        if (!Grow(want)) {
            m_needKey = true;
            m_lost = m_lostNeedsKey = true;
            return nullptr;
        }
        // Every place the buffer holds may be named, also by a pack that
        // gives the frame another count.
        m_slots = m_cap / unit;
        if (m_fill.size() < m_slots)
            m_fill.resize(m_slots);
        memset(m_fill.data(), 0, m_slots * sizeof(m_fill[0]));
        m_noFrame = false;
        m_packCount = m_missing = h.PackNum;
        m_bytes = 0;
        m_unit = unit;
    }

    // A pack of another unit size would place its data on another grid, and
    // one over its unit would reach into the next pack's place: either could
    // make the frame claim bytes that were written twice or never.
    if (unit != m_unit || h.PackSize > unit) {
        LoseFrame();
        return nullptr;
    }
    // A place the buffer does not hold (a later pack claiming more packs
    // than the first) has nowhere to go; nor has a repeat.
    if (h.PackNo >= m_slots || Seen(h.PackNo))
        return nullptr;
    return m_buf + size_t(h.PackNo) * unit;
}

bool FrameBuf::Stored(const PackHead& h, bool check)
{
    m_fill[h.PackNo] = h.PackSize;
    if (h.PackNo == 0)
        m_havePack0 = true;
    if (--m_missing > 0)
        return false;

    m_noFrame = true;
    m_bytes = WrittenPrefix();
    if (!check)
        return m_bytes > 0;
    if (m_bytes <= kHeaderSize || uint64_t(m_bytes) < kHeaderSize + uint64_t(ReadU32(m_buf + 12))) {
        m_needKey = true;
        return false;
    }
    if (!m_needKey)
        return true;
    if (IsKeyType(m_buf[4])) {
        m_needKey = false;
        m_lastKeySeq = ReadU32(m_buf + 8);
        return true;
    }
    return false;
}

uint32_t FrameBuf::WrittenPrefix() const
{
    uint32_t end = 0;
    for (uint32_t n = 0; n < m_slots && m_fill[n] != 0; ++n) {
        end = n * m_unit + m_fill[n];
        if (m_fill[n] < m_unit)
            break;
    }
    return end;
}

bool FrameBuf::Finished(uint8_t*& frame, uint32_t& length)
{
    if (!m_noFrame || !m_buf || m_missing != 0 || m_packCount == 0 || m_unit == 0)
        return false;
    if (m_bytes == 0 || m_bytes > m_cap || m_bytes > m_slots * m_unit)
        return false;
    // Every byte up to the length was written by a pack of this frame.
    for (uint32_t n = 0; n * m_unit < m_bytes; ++n)
        if (m_fill[n] < std::min<uint32_t>(m_unit, m_bytes - n * m_unit))
            return false;
    frame = m_buf;
    length = m_bytes;
    return true;
}

bool FrameBuf::FrameComplete(const PackBuf& pack, bool check)
{
    uint8_t* to = Place(pack.head);
    if (!to)
        return false;
    memcpy(to, pack.Data(), pack.head.PackSize);
    return Stored(pack.head, check);
}

bool FrameBuf::RecvPackTcp(SyncSocket& sock, PackBuf& pack, bool& complete)
{
    complete = false;
    if (!pack.RecvHeadTcp(sock))
        return false;
    uint8_t* to = Place(pack.head);
    if (!pack.RecvDataTcp(sock, to))
        return false;
    complete = to && Stored(pack.head, true);
    return true;
}

bool FrameBuf::Predict(uint16_t packNo, uint8_t*& to, uint32_t& size) const
{
    if (m_noFrame || packNo >= m_packCount || Seen(packNo))
        return false;
    if (packNo + 1 < m_packCount) {
        size = m_unit;
    } else {
        if (!m_havePack0)
            return false;
        const uint64_t total = kHeaderSize + uint64_t(ReadU32(m_buf + 12));
        const uint64_t before = uint64_t(packNo) * m_unit;
        if (total <= before || total - before > m_unit)
            return false;
        size = uint32_t(total - before);
    }
    const uint64_t at = uint64_t(packNo) * m_unit;
    if (at + size > m_cap || size > PackBuf::kMaxData)
        return false;
    to = m_buf + at;
    return true;
}
