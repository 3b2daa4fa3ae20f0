/*
 * Starts from a reply of zero bytes and lets chained setters write single fields into it at fixed
 * offsets. The setters work on the same buffer, so where two touch the same bytes the order of
 * calls counts: the bit setters add to what is there, the others replace it.
 */
#include "LoginRspBuilder.h"

#include "FrameWriter.h"

#include <algorithm>

namespace tqtest {

namespace {
// The masks lie 32 bytes apart, room for eight words of 32 channels each; rightMask ignores words
// beyond the eighth.
constexpr size_t kExtendedMask[4] = {284, 316, 348, 380};
}

LoginRspBuilder::LoginRspBuilder() : m_bytes(kSize, 0) {}

LoginRspBuilder& LoginRspBuilder::deviceKind(uint8_t kind)
{
    uint64_t code = GetU64(m_bytes.data());
    // Clears the four bits, then sets them from the low half of kind; the rest of the number stays
    // as it was.
    code = (code & ~(uint64_t(0xF) << 40)) | (uint64_t(kind & 0xF) << 40);
    PutU64(m_bytes, 0, code);
    return *this;
}

LoginRspBuilder& LoginRspBuilder::name(const std::string& text)
{
    // At most 39 of the 40 bytes are used, so a zero always follows the text. The field is cleared
    // first, or the tail of a longer earlier name would remain.
    const size_t n = std::min<size_t>(text.size(), 39);
    std::fill(m_bytes.begin() + 80, m_bytes.begin() + 120, 0);
    std::copy(text.begin(), text.begin() + long(n), m_bytes.begin() + 80);
    return *this;
}

LoginRspBuilder& LoginRspBuilder::rightMask(Right r, const std::vector<uint32_t>& words)
{
    for (size_t w = 0; w < words.size() && w < 8; ++w) {
        // Word 0 is stored twice: for Playback at 128 and at 316.
        if (w == 0)
            PutU32(m_bytes, 124 + 4 * size_t(r), words[0]);
        PutU32(m_bytes, kExtendedMask[r] + 4 * w, words[w]);
    }
    return *this;
}

LoginRspBuilder& LoginRspBuilder::rightFlag(Right r, uint8_t flag)
{
    m_bytes[140 + size_t(r)] = flag;
    return *this;
}

LoginRspBuilder& LoginRspBuilder::channels(uint8_t n)
{
    m_bytes[166] = n;
    return *this;
}

LoginRspBuilder& LoginRspBuilder::administrator(uint8_t v)
{
    m_bytes[173] = v;
    return *this;
}

LoginRspBuilder& LoginRspBuilder::capabilityBit(int bit)
{
    // Or-ed in, so that several calls add up; bit must be 0 to 31.
    PutU32(m_bytes, 228, GetU32(m_bytes.data() + 228) | (1u << bit));
    return *this;
}

LoginRspBuilder& LoginRspBuilder::byteAt(size_t offset, uint8_t v)
{
    // at() throws for an offset outside the reply.
    m_bytes.at(offset) = v;
    return *this;
}

LoginRspBuilder& LoginRspBuilder::zeroChannel()
{
    m_bytes[247] |= 0x02;
    return *this;
}

LoginRspBuilder& LoginRspBuilder::maskReports()
{
    m_bytes[247] |= 0x04;
    return *this;
}

} // namespace tqtest
