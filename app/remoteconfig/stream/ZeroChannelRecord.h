// The zero channel record (type 601), one of 96 bytes; every byte not
// named here goes back as it came.
#pragma once

#include <RecordField.h>

namespace ZeroChannelRecord {
constexpr RecordField FirstChoice = RecordField::u8(40);
constexpr RecordField FrameRate = RecordField::u8(41); // 1 to 6
constexpr RecordField On = RecordField::u8(43);        // 1 on; other values off
constexpr RecordField BitRate = RecordField::u8(44);   // a position of the bit-rate table
constexpr RecordField Layout = RecordField::u8(45);
constexpr RecordField Interval = RecordField::u8(46);
constexpr RecordArray Positions{RecordField::u8(48), 1, 32}; // a channel each; 0x20: none
} // namespace ZeroChannelRecord
