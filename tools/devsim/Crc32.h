// The CRC the firmware files carry, as the device checks it: CRC-32 with
// the reflected IEEE 802.3 polynomial, started at 0 and not inverted at the
// end. Bit by bit, apart from the client's table.
#pragma once

#include <cstddef>
#include <cstdint>

namespace devsim {

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t len);

} // namespace devsim
