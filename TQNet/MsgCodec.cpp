/*
 * Turns a header and body into wire bytes and back, scrambling both when the mode bits ask for it.
 * Receiving from a stream goes through MsgReader, which passes from head to extension to body and
 * keeps its phase and byte count between calls; RecvMsg repeats it until the message is whole or
 * the deadline passes. A datagram arrives whole and is decoded in place.
 */
#include "MsgCodec.h"

#include "SyncSocket.h"
#include "YSFCodec.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kHeadLen = sizeof(MsgHeadWrap);
// Only this much of header and extension is scrambled; bytes 0 and 1 never
// are, so a receiver can read the mode and the extension length first.
constexpr uint32_t kScrambledHeadMax = 128;

std::atomic<uint32_t> g_seq{0};

} // namespace

uint32_t MsgHeadWrap::NextSeq()
{
    // fetch_add returns the count before the addition, so the first call gives 1; relaxed order
    // suffices because only distinct numbers matter.
    return g_seq.fetch_add(1, std::memory_order_relaxed) + 1;
}

namespace tqnet {

bool EncodeMsg(const MsgHeadWrap& head, const void* body, uint8_t* out)
{
    MsgHeadWrap h = head;
    // Clears the extension length, so 0x0A goes out as 0x02.
    h.ModeExt &= 0x03;
    memcpy(out, &h, kHeadLen);
    const uint32_t size = h.MsgSize;
    if (size && body)
        memcpy(out + kHeadLen, body, size);
    else if (size)
        memset(out + kHeadLen, 0, size);
    if (!h.Scrambled())
        return true;
    if (size > MsgBuf::kInlineSize)
        return false;
    if (ScrambleEncode(out + 2, kHeadLen - 2) != 0)
        return false;
    return size == 0 || ScrambleEncode(out + kHeadLen, size) == 0;
}

} // namespace tqnet

bool SendMsg(SyncSocket& sock, const MsgHeadWrap& head, const void* body)
{
    const uint32_t size = head.MsgSize;
    if (head.Scrambled() && size > MsgBuf::kInlineSize)
        return false;
    // Small messages are built on the stack; one send call keeps a message
    // whole against the other senders of the socket.
    uint8_t local[4096];
    std::vector<uint8_t> big;
    uint8_t* out = local;
    // The stack buffer takes bodies up to 4096 - 16 = 4080 bytes.
    if (kHeadLen + size > sizeof local) {
        big.resize(kHeadLen + size);
        out = big.data();
    }
    if (!tqnet::EncodeMsg(head, body, out))
        return false;
    return sock.Send(out, kHeadLen + size);
}

void MsgReader::Reset()
{
    m_phase = Phase::Head;
    m_have = 0;
}

MsgReader::Result MsgReader::Read(SyncSocket& sock, uint8_t* to, uint32_t want)
{
    // A want of 0 completes without touching the socket, which is how a message with no extension
    // or body gets past that phase.
    while (m_have < want) {
        const int n = sock.RecvSome(to + m_have, int(want - m_have));
        if (n < 0)
            return kFailed;
        if (n == 0)
            return kPartial;
        m_have += uint32_t(n);
    }
    return kComplete;
}

bool MsgReader::BeginBody(MsgBuf& msg)
{
    MsgHeadWrap& h = msg.Head();
    const uint32_t ext = h.ExtLen();
    if (h.Scrambled()) {
        // With a 252-byte extension l is 268, cut to 128: the first 112 extension bytes are
        // unscrambled and the rest stay as received.
        uint32_t l = kHeadLen + ext;
        if (l > kScrambledHeadMax)
            l = kScrambledHeadMax;
        uint8_t work[kScrambledHeadMax] = {};
        memcpy(work, &h, kHeadLen);
        memcpy(work + kHeadLen, m_ext, l - kHeadLen);
        if (tqnet::ScrambleDecode(work + 2, l - 2) != 0)
            return false;
        memcpy(&h, work, kHeadLen);
        memcpy(m_ext, work + kHeadLen, l - kHeadLen);
        // A scrambled body is limited to the inline area; refuse before
        // reading rather than after.
        if (h.MsgSize > MsgBuf::kInlineSize)
            return false;
    }
    // Summed in 64 bits, since a MsgSize near 4 GiB plus the extension would wrap to a small
    // total; capped at 32 bits it is still over the limit and refused.
    const uint64_t total = uint64_t(ext) + h.MsgSize;
    if (total > MsgBuf::kInlineSize
        && !msg.InitForMoreData(total > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(total)))
        return false;
    // The extension waits in m_ext until here because the choice of inline or heap area needs the
    // unscrambled MsgSize.
    memcpy(msg.Data(), m_ext, ext);
    return true;
}

MsgReader::Result MsgReader::ReadAvailable(SyncSocket& sock, MsgBuf& msg)
{
    // A call that resumes a partial message must not clear what has already arrived.
    if (m_phase == Phase::Head && m_have == 0)
        msg.Clear();
    MsgHeadWrap& h = msg.Head();
    Result r = kComplete;
    if (m_phase == Phase::Head) {
        if ((r = Read(sock, reinterpret_cast<uint8_t*>(&h), kHeadLen)) != kComplete)
            return r;
        m_phase = Phase::Ext;
        m_have = 0;
    }
    if (m_phase == Phase::Ext) {
        if ((r = Read(sock, m_ext, h.ExtLen())) != kComplete)
            return r;
        if (!BeginBody(msg)) {
            Reset();
            return kFailed;
        }
        m_phase = Phase::Body;
        m_have = 0;
    }
    if ((r = Read(sock, msg.Body(), h.MsgSize)) != kComplete) {
        if (r == kFailed)
            Reset();
        return r;
    }
    // Reset comes before unscrambling, so the next call starts a new message whether or not that
    // succeeds; h stays readable, as msg is cleared only then.
    Reset();
    if (h.Scrambled() && h.MsgSize != 0 && tqnet::ScrambleDecode(msg.Body(), h.MsgSize) != 0)
        return kFailed;
    return kComplete;
}

bool RecvMsg(SyncSocket& sock, MsgBuf& msg, uint64_t deadline)
{
    const uint64_t until = deadline ? deadline : sock.ReadDeadline();
    MsgReader reader;
    for (;;) {
        switch (reader.ReadAvailable(sock, msg)) {
        case MsgReader::kComplete: return true;
        case MsgReader::kFailed: return false;
        case MsgReader::kPartial: break;
        }
        if (!sock.WaitReadable(until))
            return false;
    }
}

namespace tqnet {

bool DecodeDatagram(uint8_t* buf, uint32_t len, MsgHeadWrap& head, uint8_t*& body)
{
    if (!buf || len < kHeadLen)
        return false;
    memcpy(&head, buf, kHeadLen);
    const uint32_t ext = head.ExtLen();
    if (len < kHeadLen + ext)
        return false;
    if (head.Scrambled()) {
        uint32_t l = kHeadLen + ext;
        if (l > kScrambledHeadMax)
            l = kScrambledHeadMax;
        if (ScrambleDecode(buf + 2, l - 2) != 0)
            return false;
        // For a scrambled message MsgSize is usable only after this second copy; the first gave
        // just the mode and extension length.
        memcpy(&head, buf, kHeadLen);
        if (head.MsgSize > MsgBuf::kInlineSize)
            return false;
    }
    if (uint64_t(kHeadLen) + ext + head.MsgSize != len)
        return false;
    body = buf + kHeadLen + ext;
    return !head.Scrambled() || head.MsgSize == 0 || ScrambleDecode(body, head.MsgSize) == 0;
}

} // namespace tqnet
