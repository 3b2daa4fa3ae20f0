/*
 * Sorts incoming bytes by form and turns them into pool buffers with zeros behind the data. Copy
 * serves whole frames and Join serves chains, whose result must pass the same header checks as a
 * whole frame.
 */
#include "FrameStore.h"

#include <cstring>

namespace {

// Bytes of zeros behind every kept frame.
constexpr int kFramePadding = 64;

} // namespace

CFrameStore::Form CFrameStore::FormOf(const __TQ_FRAME_S__* frame, int length)
{
    if (length <= 0)
        return Form::Unusable;
    if (std::memcmp(frame->magic, TQ_FRAME_MAGIC, 4) != 0)
        return Form::Chain;
    // Added up in 64 bits, so a payload length near the 32-bit maximum cannot wrap round and pass.
    if (length < TQ_FRAME_HEAD_LEN || uint64_t(TQ_FRAME_HEAD_LEN) + frame->length > uint64_t(length))
        return Form::Unusable;
    return Form::Whole;
}

CFrameStore::Frame* CFrameStore::Copy(const __TQ_FRAME_S__* frame, int length)
{
    Frame* buf = m_pool.alloc(length + kFramePadding);
    if (!buf)
        return nullptr;
    std::memcpy(buf->bytes(), frame, size_t(length));
    std::memset(buf->bytes() + length, 0, kFramePadding);
    return buf;
}

CFrameStore::Frame* CFrameStore::Join(const unsigned char* chain, int length, bool& malformed)
{
    malformed = false;
    // Joining only removes the pack heads, so the chain's own length is room enough for the
    // result.
    Frame* buf = m_pool.alloc(length + kFramePadding);
    if (!buf)
        return nullptr;
    unsigned char* out = buf->bytes();
    size_t pos = 0;
    size_t joined = 0;
    const size_t total = size_t(length);
    // Pack sizes come from the device: a pack never reaches past the buffer.
    while (pos + 12 <= total) {
        // Low byte first: 0xB0 and 0x04 give 1200.
        const size_t size = size_t(chain[pos + 10]) | (size_t(chain[pos + 11]) << 8);
        pos += 12;
        // With 40 bytes left, a pack that claims 50 gives 40 and ends the loop.
        const size_t take = size < total - pos ? size : total - pos;
        std::memcpy(out + joined, chain + pos, take);
        joined += take;
        pos += take;
    }
    std::memset(out + joined, 0, kFramePadding);
    const auto* f = reinterpret_cast<const __TQ_FRAME_S__*>(out);
    // Checked only after joining, since the frame header may itself be split between packs.
    if (joined < TQ_FRAME_HEAD_LEN || std::memcmp(f->magic, TQ_FRAME_MAGIC, 4) != 0 ||
        uint64_t(TQ_FRAME_HEAD_LEN) + f->length > joined) {
        malformed = true;
        m_pool.free(buf);
        return nullptr;
    }
    return buf;
}
