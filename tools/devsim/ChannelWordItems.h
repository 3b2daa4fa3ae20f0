// Parameter areas whose items name their channel themselves: a u32 channel
// word at item offset 4, bit n for channels below 32, else 0xFFFF0000 + n.
// Queries name the channel the same way at offset 4 of their request block;
// a write replaces the item with the same word. A recorder's IP channels
// (530) are written the same way but queried with the common 36-byte
// channel mask. The live colour area (508)
// is one: byte 12 of a written item asks for the factory item back, and the
// value range code at byte 14 is the device's own, whatever a write says.
#pragma once

#include "ByteOrder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace devsim {
namespace channelword {

constexpr uint16_t LiveColourType = 508;
constexpr uint16_t IpChannelType = 530;
constexpr size_t WordOffset = 4;
constexpr size_t RestoreOffset = 12;
constexpr size_t RangeOffset = 14;

// Queries name the channel by its word (else by the 36-byte mask).
bool addressesItems(uint16_t paramType);
// Writes replace the stored items by their words (else the whole list).
bool writesByWord(uint16_t paramType);
uint32_t wordOf(uint32_t channel);
// Whether an item with this word answers a request with that word.
bool matches(uint32_t itemWord, uint32_t requestWord);
// The word of an item (0 when it is too short to have one).
uint32_t itemWord(const Bytes& item);

// Applies written items to the stored ones; false with a reason when an
// item names no stored channel.
bool apply(uint16_t paramType, const std::vector<Bytes>& written, const std::vector<Bytes>& factory,
           std::vector<Bytes>& stored, std::string* error);

} // namespace channelword
} // namespace devsim
