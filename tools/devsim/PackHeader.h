// The 12-byte head in front of every media pack on stream, talk and UDP
// media connections.
#pragma once

#include <cstddef>
#include <cstdint>

namespace devsim {

struct PackHeader {
    static constexpr size_t kSize = 12;
    static constexpr size_t kMaxData = 8192;

    uint8_t unitCode = 0;  // bits 0-1 of byte 0: 0 = 1400-byte units, 1-3 = 8192
    uint8_t extLength = 0; // byte 0 & 0xFC: extension bytes after the head
    uint8_t packType = 0;  // 0 = media
    uint16_t packNum = 0;  // packs of the frame
    uint32_t frameNo = 0;  // the same in every pack of one frame
    uint16_t packNo = 0;   // index within the frame
    uint16_t packSize = 0; // data bytes in this pack

    static size_t unitBytes(uint8_t unitCode) { return (unitCode & 3) == 0 ? 1400 : 8192; }
    size_t unit() const { return unitBytes(unitCode); }

    void encode(uint8_t* out) const;
    static PackHeader decode(const uint8_t* in);
};

} // namespace devsim
