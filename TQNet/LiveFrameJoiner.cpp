#include "LiveFrameJoiner.h"

#include "SyncSocket.h"

#include <algorithm>
#include <cstring>
#include <sys/uio.h>

namespace {

constexpr uint16_t kFlagDecodeOnly = 0x100;
// Packs foreseen per read: about the socket's receive buffer in 8 KiB units.
constexpr int kAhead = 24;
// Packs foreseen for the next frame at least: three and the tail keep the
// read list within the entries the kernel holds on its stack (8).
constexpr uint32_t kFewPacks = 3;
// The second buffer as first made: a frame of up to 8 packs of 8 KiB.
constexpr uint32_t kNextBytes = 65536;

// A head as read, before it is looked at: a read does not clear the places
// it may not fill.
struct WireHead {
    uint8_t bytes[sizeof(PackHead)];
};

PackHead Head(const WireHead& w)
{
    PackHead h;
    memcpy(&h, w.bytes, sizeof h);
    return h;
}

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

bool BeginsFrame(const PackBuf& pack)
{
    return pack.head.IsMedia() && pack.head.PackSize >= FrameBuf::kHeaderSize
           && memcmp(pack.Data(), "TQFm", 4) == 0;
}

} // namespace

void LiveFrameJoiner::Reset()
{
    m_frame.Release();
    m_pending = false;
    m_held = nullptr;
    m_lastSeq = 0;
    m_lost = false;
}

bool LiveFrameJoiner::RecvTcp(SyncSocket& sock, PackBuf& pack, uint64_t& wireBytes)
{
    // Datagrams are read aside whatever the buffers: only a stream gains.
    m_frame.UseTwoBuffers();
    if (m_pending && pack.BackLen() == 0)
        return RecvNextFrame(sock, pack, wireBytes);
    if (!pack.RecvHeadTcp(sock) || !pack.ValidPack())
        return false;
    const PackHead& h = pack.head;
    wireBytes += uint64_t(h.PackSize) + sizeof(PackHead);
    uint8_t* to = nullptr;
    if (Direct(h, &to))
        return to ? RecvDirect(sock, pack, to, wireBytes) : pack.RecvDataTcp(sock, nullptr);
    if (!pack.RecvDataTcp(sock, nullptr))
        return false;
    Offer(pack);
    return true;
}

bool LiveFrameJoiner::RecvUdp(SyncSocket& sock, PackBuf& pack, const sockaddr* peer,
                              socklen_t peerLen, uint64_t& wireBytes)
{
    if (!pack.RecvPackUdp(sock, peer, peerLen) || !pack.ValidPack())
        return false;
    wireBytes += uint64_t(pack.head.PackSize) + sizeof(PackHead);
    Offer(pack);
    return true;
}

bool LiveFrameJoiner::Direct(const PackHead& h, uint8_t** to)
{
    if (m_pending && h.IsMedia())
        return false;
    *to = m_frame.Place(h);
    return true;
}

void LiveFrameJoiner::DirectStored(const PackHead& h)
{
    if (m_frame.Stored(h, true))
        Hold();
}

void LiveFrameJoiner::Hold()
{
    m_pending = true;
    if (!m_frame.Finished(m_held, m_heldLength) || m_heldLength < FrameBuf::kHeaderSize) {
        m_held = nullptr;
        return;
    }
    m_heldType = char(m_held[4]);
    m_heldSeq = U32(m_held + 8);
}

bool LiveFrameJoiner::BeginsNextFrame(const PackHead& h, const uint8_t* data, size_t in)
{
    // Only the plain case: the first pack of a new frame, on the held
    // frame's grid, without an extension, its frame header in. Anything
    // else (a repeat of the held frame among them) takes the general way.
    if (!h.IsMedia() || h.ExtLen() != 0 || h.Unit() != m_frame.Unit() || h.PackNo != 0
        || h.PackNum == 0 || h.PackSize < FrameBuf::kHeaderSize || h.PackSize > h.Unit()
        || in < FrameBuf::kHeaderSize || memcmp(data, "TQFm", 4) != 0)
        return false;
    const uint8_t* held = m_frame.GetFrame();
    return !(h.FrameNo == m_frame.FrameNo() && held && U32(data + 8) == U32(held + 8));
}

bool LiveFrameJoiner::RecvNextFrame(SyncSocket& sock, PackBuf& pack, uint64_t& wireBytes)
{
    const uint32_t unit = m_frame.Unit();
    uint32_t cap = 0;
    uint8_t* next = m_frame.NextBuffer(cap);
    if (!next && unit && m_frame.GrowNext(kNextBytes))
        next = m_frame.NextBuffer(cap);
    // A read ends with the frame it begins: the next frame is foreseen about
    // as long as the held one (more of it, if it is longer, comes in one
    // more read).
    const uint32_t foreseen = std::max((m_heldLength + unit - 1) / std::max(unit, 1u), kFewPacks);
    const int slots = next && unit ? int(std::min({cap / unit, uint32_t(kAhead), foreseen})) : 0;
    if (slots == 0) {
        // Nowhere to read to: the pack is read aside whole in the call that
        // waits for it.
        if (!pack.RecvPackTcp(sock) || !pack.ValidPack())
            return false;
        wireBytes += uint64_t(pack.head.PackSize) + sizeof(PackHead);
        Offer(pack);
        return true;
    }

    // The next frame as a device sends it: whole units, each behind its head.
    WireHead got[kAhead];
    uint8_t tail[sizeof(PackHead)];
    iovec iov[2 * kAhead + 1];
    int n = 0;
    for (int i = 0; i < slots; ++i) {
        iov[n++] = {got[i].bytes, sizeof got[i].bytes};
        iov[n++] = {next + size_t(i) * unit, unit};
    }
    iov[n++] = {tail, sizeof tail};
    const long received = pack.RecvWaiting(sock, iov, n);
    if (received < 0)
        return false;

    // Walk what arrived in stream order; seg/off: the first byte not taken.
    size_t left = size_t(received);
    int seg = 0;
    size_t off = 0;
    PackHead first;
    for (int i = 0; i < slots && left >= sizeof(PackHead); ++i) {
        const PackHead h = Head(got[i]);
        const size_t in = std::min<size_t>(left - sizeof(PackHead), unit);
        if (i == 0) {
            first = h;
            if (!BeginsNextFrame(h, next, in))
                break;
            const uint32_t need = FrameBuf::BufferFor(h.PackNum, unit);
            if (need == 0)
                break;
            // The frame stays where it was read when that buffer holds it,
            // or may grow to (being the larger); else it is copied into the
            // larger one once the held frame has gone out.
            bool inPlace = need <= cap;
            if (!inPlace && cap >= m_frame.Capacity()) {
                // Memory short: the general way drops the frame.
                if (!m_frame.GrowNext(need))
                    break;
                next = m_frame.NextBuffer(cap); // its bytes kept, maybe elsewhere
                for (int s = 1; s < n - 1; s += 2)
                    iov[s].iov_base = next + size_t(s / 2) * unit;
                inPlace = true;
            }
            Deliver(next);
            m_pending = false;
            if (inPlace)
                m_frame.TakeNext();
        } else if (h.UnitExt != first.UnitExt || !h.IsMedia() || h.PackNum != first.PackNum
                   || h.FrameNo != first.FrameNo || h.PackNo != i || h.PackSize == 0
                   || h.PackSize > unit) {
            break;
        }
        uint8_t* const to = m_frame.Place(h);
        // No place (a frame whose buffer cannot be had): the general way
        // reads the pack again and drops it.
        if (!to)
            break;
        left -= sizeof(PackHead);
        ++seg;
        wireBytes += sizeof(PackHead) + h.PackSize;
        const size_t have = std::min<size_t>(in, h.PackSize);
        const uint8_t* const from = next + size_t(i) * unit;
        if (to != from)
            memcpy(to, from, have);
        if (have < h.PackSize) {
            // The rest of this pack and the packs after it are on their way.
            pack.head = h;
            pack.StartDeadline(sock);
            return RecvDirect(sock, pack, to, wireBytes, uint32_t(have));
        }
        left -= h.PackSize;
        off = h.PackSize;
        DirectStored(h);
        // Behind a short pack the stream goes on inside its unit; behind the
        // frame's last, the next frame is another one's.
        if (h.PackSize < unit || !m_frame.Joining())
            break;
        ++seg;
        off = 0;
    }
    // The rest is read again, as if it had not arrived yet.
    const bool took = seg > 0;
    for (; left > 0 && seg < n; ++seg, off = 0) {
        const size_t take = std::min(left, iov[seg].iov_len - off);
        pack.PushBack(static_cast<const uint8_t*>(iov[seg].iov_base) + off, take);
        left -= take;
    }
    // Nothing was taken: the general way, from the bytes just read.
    return took || RecvTcp(sock, pack, wireBytes);
}

void LiveFrameJoiner::Offer(const PackBuf& pack)
{
    const PackHead& h = pack.head;
    if (m_pending && h.IsMedia()) {
        // A pack without data cannot overwrite the held frame, and has
        // nothing to place: the frame stays held for its successor.
        if (h.PackSize == 0)
            return;
        const bool first = BeginsFrame(pack);
        const uint8_t* held = m_frame.GetFrame();
        if (h.FrameNo == m_frame.FrameNo()
            && (h.PackNo != 0 || (first && U32(pack.Data() + 8) == U32(held + 8))))
            return; // a repeated pack of the held frame
        // A pack of a later frame other than its first (reordered or lost on
        // UDP) would overwrite the held frame before it could go out: the
        // held frame is dropped instead.
        if (first)
            Deliver(pack.Data());
        m_pending = false;
    }
    if (m_frame.FrameComplete(pack, true))
        Hold();
}

void LiveFrameJoiner::Deliver(const uint8_t* next)
{
    uint8_t* const f = m_held;
    const uint32_t length = m_heldLength;
    m_held = nullptr;
    if (!f)
        return;
    const char type = m_heldType;
    const uint32_t seq = m_heldSeq;
    bool gap = false;
    if (type == 'I' || type == 'V') {
        // Either key frame restarts the sequence that P frames follow.
        m_lastSeq = seq;
        m_lost = false;
        // A refresh frame two or more numbers later means the device skipped
        // ahead from this key frame: it is decoded but not shown.
        if (type == 'I' && next && next[4] == 'V' && U32(next + 8) - seq >= 2) {
            uint16_t flags;
            memcpy(&flags, f + 6, 2);
            flags |= kFlagDecodeOnly;
            memcpy(f + 6, &flags, 2);
        }
    } else if (type == 'P') {
        if (m_lost || seq != m_lastSeq + 1) {
            m_lost = true;
            gap = true;
        }
        m_lastSeq = seq;
    }
    m_sink.OnFrame(f, length, type, gap);
}

bool LiveFrameJoiner::RecvDirect(SyncSocket& sock, PackBuf& pack, uint8_t* to, uint64_t& wireBytes,
                                 uint32_t already)
{
    const PackHead h = pack.head;
    const uint32_t have = already + pack.TakeBack(to + already, h.PackSize - already);
    if (have == h.PackSize) {
        DirectStored(h);
        return true;
    }

    PackHead want[kAhead];
    WireHead got[kAhead];
    uint8_t tail[sizeof(PackHead)];
    iovec iov[2 + 2 * kAhead];
    int n = 0;
    iov[n++] = {to + have, size_t(h.PackSize - have)};
    int k = 0;
    for (; k < kAhead; ++k) {
        const uint32_t no = uint32_t(h.PackNo) + 1 + uint32_t(k);
        uint8_t* place;
        uint32_t size;
        if (no > 0xFFFF || !m_frame.Predict(uint16_t(no), place, size))
            break;
        want[k] = h;
        want[k].UnitExt = uint8_t(h.UnitExt & 0x03);
        want[k].PackNo = uint16_t(no);
        want[k].PackSize = uint16_t(size);
        iov[n++] = {got[k].bytes, sizeof got[k].bytes};
        iov[n++] = {place, size};
    }
    iov[n++] = {tail, sizeof tail};

    const long received = sock.RecvV(iov, n, h.PackSize - have, pack.Deadline());
    if (received < 0)
        return false;
    DirectStored(h);

    // Walk what arrived behind the pack, in stream order.
    size_t left = size_t(received) - (h.PackSize - have);
    int seg = 1;
    for (int i = 0; i < k && left >= sizeof(PackHead) + want[i].PackSize; ++i) {
        if (memcmp(got[i].bytes, &want[i], sizeof(PackHead)) != 0)
            break;
        DirectStored(want[i]);
        wireBytes += sizeof(PackHead) + want[i].PackSize;
        left -= sizeof(PackHead) + want[i].PackSize;
        seg += 2;
    }
    // The rest (a head not foreseen, or a pack cut short) is read again.
    for (; left > 0 && seg < n; ++seg) {
        const size_t take = left < iov[seg].iov_len ? left : iov[seg].iov_len;
        pack.PushBack(static_cast<const uint8_t*>(iov[seg].iov_base), take);
        left -= take;
    }
    return true;
}
