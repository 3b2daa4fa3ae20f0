// Firmware files as the devices check them, for the tests of the upgrade
// transfer and of the firmware page: images of kinds 0 to 2 (a header of
// 216 + 24 x kind bytes before their data) and module-table files (kind 3),
// each sealed with the CRC the transfer checks it by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace firmwareimage {

using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, size_t at, uint32_t v);
Bytes Noise(size_t n, uint32_t seed);

// The bytes an image of kind 0-2 is checked over, in their order: the data
// after the header, then the covered header fields.
Bytes CoveredImageBytes(const Bytes& file, uint32_t kind);
// A module-table file: header with the entry count at 12, block, entries
// (offset at 8, length at 12, number at 16), then the modules' data.
Bytes TableFile(const std::vector<uint32_t>& lengths, const std::vector<uint32_t>& numbers, uint32_t seed);
Bytes CoveredTableBytes(const Bytes& file);
// Stores the CRC the file is checked by.
void Seal(Bytes& file, uint32_t kind, uint32_t crc);

Bytes SealedImage(uint32_t kind, size_t dataBytes, uint32_t seed);
Bytes SealedTable(const std::vector<uint32_t>& lengths, const std::vector<uint32_t>& numbers, uint32_t seed);

} // namespace firmwareimage
