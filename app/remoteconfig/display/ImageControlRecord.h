// The image settings record (type ImageControl): a 104-byte item per channel
// on a recorder, the block of the single camera forms. Fields by offset:
#pragma once

#include <RecordField.h>

namespace ImageControlRecord {
constexpr RecordField Scene = RecordField::u8(8);        // list 1800
constexpr RecordField Delay = RecordField::u8(9);
constexpr RecordField AngleFlip = RecordField::u8(11);   // 1 on; other values off
constexpr RecordField LensFlip = RecordField::u8(12);    // 1 on; other values off
constexpr RecordField Rotation = RecordField::u8(13);    // the per-channel form's list
// The single forms split the rotation byte: box 2157 in bit 0, the
// quarter turns (as the list's data, bit 0 clear) above it.
constexpr RecordField Box2157 = RecordField::bit(13, 1, 0);
constexpr RecordField Turns = RecordField::bitRange(13, 1, 1, 7);
constexpr RecordField Choice1804 = RecordField::u8(14);
constexpr RecordField Choice1805 = RecordField::u8(15);
constexpr RecordField NoiseMode = RecordField::u8(16);
constexpr RecordField NoiseLevel = RecordField::u8(17);
constexpr RecordField WdrMode = RecordField::u8(18);
constexpr RecordField WdrLevel = RecordField::u8(19);
constexpr RecordField Choice1809 = RecordField::u8(20);
constexpr RecordField WhiteBalance = RecordField::u8(21);
constexpr RecordField Red = RecordField::u8(22);
constexpr RecordField Green = RecordField::u8(23);
constexpr RecordField Blue = RecordField::u8(24);
constexpr RecordField Choice1811 = RecordField::u8(25);
constexpr RecordField Shutter = RecordField::u32(28);
constexpr RecordField DefogMode = RecordField::u8(33);
constexpr RecordField DefogStrength = RecordField::u8(34);
constexpr RecordField Iris = RecordField::u8(35);
} // namespace ImageControlRecord
