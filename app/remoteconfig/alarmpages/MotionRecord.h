// The motion detection record (type 516), 344 bytes per channel.
#pragma once

#include <RecordField.h>

namespace MotionRecord {
constexpr RecordField Sensitivity = RecordField::u8(8);
constexpr RecordField Enable = RecordField::u8(9);        // detection on (the group)
constexpr RecordField Box1476 = RecordField::u8(10);
constexpr RecordField Duration = RecordField::u8(11);     // text-1477 list
constexpr RecordField ChannelsLow = RecordField::u32(12); // record channels 1-32
constexpr RecordField RecordList = RecordField::u8(16);
constexpr RecordField RecordGroup = RecordField::u8(17);
constexpr RecordField Box1475 = RecordField::u8(18);
constexpr RecordField Choice1472 = RecordField::u8(19);   // a list (class 0) or a box
constexpr RecordField Region = RecordField::bytes(20, 252); // grid size and cells (MotionRegion)
constexpr RecordField List1473 = RecordField::u8(54);     // read on classes other than 3
constexpr RecordField Delay = RecordField::u8(55);        // text-1478 list, coded
// One byte per output (two or more); with fewer, byte 56 is the text-1473
// list (read on class 3).
constexpr RecordField Outputs = RecordField::bytes(56, 16);
constexpr RecordField List1473Class3 = RecordField::u8(56);
constexpr RecordArray AreaLevels{RecordField::u8(108), 1, 4};
constexpr RecordField PushBox = RecordField::u8(273);
constexpr RecordField ChannelsHigh = RecordField::u32(312); // record channels 33-64
} // namespace MotionRecord
