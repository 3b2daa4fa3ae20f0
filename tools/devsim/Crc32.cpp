/*
 * Updates a reflected CRC-32 bit by bit; inverting before and after is left to the caller.
 */
#include "Crc32.h"

namespace devsim {

uint32_t Crc32(uint32_t crc, const uint8_t* data, size_t len)
{
    for (size_t i = 0; i < len; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc;
}

} // namespace devsim
