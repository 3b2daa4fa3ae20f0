// The live display record of NVR-class devices (type NewLiving), 200 bytes
// per channel. The places are on a 704 x 576 grid.
#pragma once

#include <RecordField.h>

namespace NewLivingRecord {
constexpr RecordField NameX = RecordField::u16(8);
constexpr RecordField NameY = RecordField::u16(10);
constexpr RecordField ClockX = RecordField::u16(12);
constexpr RecordField ClockY = RecordField::u16(14);
constexpr RecordField NamePlace = RecordField::bytes(8, 4);
constexpr RecordField ClockPlace = RecordField::bytes(12, 4);
constexpr RecordField Name = RecordField::bytes(16, 40); // text with its NUL
constexpr RecordField NameShown = RecordField::u8(56);
constexpr RecordField ClockShown = RecordField::u8(57);
constexpr RecordField DateOrder = RecordField::bitRange(58, 1, 4, 4);
constexpr RecordField ClockKind = RecordField::bitRange(58, 1, 0, 4);
constexpr RecordField Choice1439 = RecordField::u8(59); // 2: not offered
constexpr int Choice1439NotOffered = 2;
constexpr RecordField Transparency = RecordField::u8(60);
constexpr RecordField Choice234 = RecordField::u8(61);
constexpr RecordField Transparency0406 = RecordField::u8(62); // the 0x54510406 camera's
constexpr RecordField Choice2132 = RecordField::u8(63);
constexpr RecordField ClockShownVariant = RecordField::u8(63); // clock-variant devices'
} // namespace NewLivingRecord
