/*
 * Reorders the bits of a buffer in place. encode and decode share permute, which computes the
 * elimination order for the buffer's bit count and applies it in one direction or the other, so
 * decoding needs the same length as encoding.
 */
#include "Scrambler.h"

#include "protocol_constants.h"

#include <cstring>

namespace devsim {

std::vector<uint32_t> Scrambler::eliminationOrder(uint32_t bits, uint32_t start, uint32_t step)
{
    std::vector<uint32_t> order;
    if (bits == 0)
        return order;
    order.reserve(bits);
    // The circle as a successor array: next[i] is the position after i.
    std::vector<uint32_t> next(bits);
    for (uint32_t i = 0; i < bits; ++i)
        next[i] = i + 1 == bits ? 0 : i + 1;
    const uint32_t s = start % bits;
    // Stands one before the start, because removing a position means relinking its predecessor.
    uint32_t cursor = s == 0 ? bits - 1 : s - 1;
    for (uint32_t k = 0; k < bits; ++k) {
        const uint32_t left = bits - k;
        // The remainder leaves out full laps. Five positions with start 0 and step 2 go in the
        // order 2, 0, 4, 1, 3.
        for (uint32_t m = step % left; m > 0; --m)
            cursor = next[cursor];
        const uint32_t removed = next[cursor];
        order.push_back(removed);
        next[cursor] = next[removed];
    }
    return order;
}

void Scrambler::permute(uint8_t* buf, size_t len, bool forward)
{
    if (len == 0)
        return;
    const uint32_t bits = uint32_t(len * 8);
    const std::vector<uint32_t> order =
        eliminationOrder(bits, tqproto::kScrambleStart, tqproto::kScrambleStep);
    // Starts at zero because only set bits are written.
    std::vector<uint8_t> out(len, 0);
    auto bitOf = [](const uint8_t* b, uint32_t i) { return (b[i >> 3] >> (7 - (i & 7))) & 1; };
    for (uint32_t k = 0; k < bits; ++k) {
        const uint32_t from = forward ? order[k] : k;
        const uint32_t to = forward ? k : order[k];
        if (bitOf(buf, from))
            out[to >> 3] |= uint8_t(0x80 >> (to & 7));
    }
    std::memcpy(buf, out.data(), len);
}

void Scrambler::encode(uint8_t* buf, size_t len)
{
    permute(buf, len, true);
}

void Scrambler::decode(uint8_t* buf, size_t len)
{
    permute(buf, len, false);
}

} // namespace devsim
