// The protocol's optional bit-permutation scrambling: the bits of a buffer,
// taken most significant bit first, are reordered in the order in which a
// Josephus elimination over a circle of all bit positions visits them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace devsim {

class Scrambler {
public:
    // Output bit k = input bit J(k).
    static void encode(uint8_t* buf, size_t len);
    // Output bit J(k) = input bit k: undoes encode.
    static void decode(uint8_t* buf, size_t len);

    // The elimination order J for `bits` positions with the given values.
    static std::vector<uint32_t> eliminationOrder(uint32_t bits, uint32_t start, uint32_t step);

private:
    static void permute(uint8_t* buf, size_t len, bool forward);
};

} // namespace devsim
