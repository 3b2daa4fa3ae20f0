#include "FrameBuf.h"

#include "TQNetLog.h"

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
}

void FrameBuf::Release()
{
    free(m_buf);
    m_buf = nullptr;
    m_cap = 0;
    m_noFrame = true;
    m_missing = 0;
}

void FrameBuf::LoseFrame()
{
    m_noFrame = true;
    m_needKey = true;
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

uint8_t* FrameBuf::Place(const PackHead& h)
{
    if (!h.IsMedia()) {
        LoseFrame();
        return nullptr;
    }
    if (h.PackNum == 0 || h.PackNo >= h.PackNum || h.PackSize == 0)
        return nullptr;
    const uint32_t unit = h.Unit();

    if (h.FrameNo != m_frameNo || m_noFrame) {
        // An unfinished key frame (or one whose type never arrived) leaves
        // the frames after it undecodable.
        if (!m_noFrame && m_missing > 0 && (!m_havePack0 || IsKeyType(m_buf[4])))
            m_needKey = true;
        const uint64_t want = (uint64_t(h.PackNum) * unit + kGrowStep - 1) / kGrowStep * kGrowStep;
        if (want > kMaxFrameBytes) {
            // Dropped like a frame whose buffer could not be had; said once
            // per frame, not once per pack.
            if (!m_overLimit || h.FrameNo != m_frameNo)
                TQNET_TRACE(FrameData,
                            "frame %u: %u packs of %u bytes exceed the %u-byte frame limit, dropped\n",
                            h.FrameNo, unsigned(h.PackNum), unit, kMaxFrameBytes);
            m_frameNo = h.FrameNo;
            m_overLimit = true;
            LoseFrame();
            return nullptr;
        }
        if (!Grow(uint32_t(want))) {
            LoseFrame();
            return nullptr;
        }
        const size_t words = (size_t(h.PackNum) + 63) / 64;
        if (m_seen.size() < words)
            m_seen.resize(words);
        memset(m_seen.data(), 0, words * sizeof(uint64_t));
        m_noFrame = false;
        m_overLimit = false;
        m_frameNo = h.FrameNo;
        m_packCount = m_missing = h.PackNum;
        m_bytes = 0;
        m_unit = unit;
        m_havePack0 = false;
    }

    if (h.PackNum != m_packCount || unit != m_unit) {
        LoseFrame();
        return nullptr;
    }
    // Whole units only: a longer pack would reach into the next one's place
    // (or past the frame), a short one before the last would leave a hole.
    const bool last = h.PackNo + 1 == m_packCount;
    if (h.PackSize > unit || (!last && h.PackSize != unit)) {
        LoseFrame();
        return nullptr;
    }
    if (Seen(h.PackNo))
        return nullptr;
    return m_buf + size_t(h.PackNo) * unit;
}

bool FrameBuf::Stored(const PackHead& h, bool check)
{
    m_seen[h.PackNo / 64] |= uint64_t(1) << (h.PackNo % 64);
    if (h.PackNo == 0)
        m_havePack0 = true;
    if (h.PackNo + 1 == m_packCount)
        m_bytes = h.PackNo * m_unit + h.PackSize;
    if (--m_missing > 0)
        return false;

    m_noFrame = true;
    if (!check)
        return true;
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

bool FrameBuf::Finished(uint8_t*& frame, uint32_t& length)
{
    if (!m_noFrame || !m_buf || m_missing != 0 || m_packCount == 0)
        return false;
    if (m_bytes == 0 || m_bytes > m_cap || m_bytes > uint32_t(m_packCount) * m_unit)
        return false;
    for (uint32_t n = 0; n < m_packCount; ++n)
        if (!Seen(uint16_t(n)))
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
