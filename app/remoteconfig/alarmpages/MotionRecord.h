// The motion detection record (type 516), 344 bytes per channel.
#pragma once

#include <RecordField.h>

namespace MotionRecord {
constexpr int Size = 344;
// What a copy to another channel takes.
constexpr RecordField Settings = RecordField::bytes(8, Size - 8);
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
// Within the region, by the grid's kind: kind 0's cell mask; the grid's
// size, which kind 2 reads from the record; kinds 1 and 2's cell mask.
constexpr RecordField SmallMask = RecordField::bytes(20, 32);
constexpr RecordField GridSize = RecordField::bytes(52, 2);
constexpr RecordField GridRows = RecordField::u8(52);
constexpr RecordField GridColumns = RecordField::u8(53);
constexpr RecordField LargeMask = RecordField::bytes(72, 200);
// Devices that mark their region by rectangles lay four areas over the
// large mask: whether area i is in use (1), its rectangle and its
// sensitivity (AreaLevels), 200 bytes in all.
constexpr RecordField Areas = RecordField::bytes(72, 200);
constexpr RecordArray AreaInUse{RecordField::u8(72), 1, 4};
constexpr RecordArray AreaRects{RecordField::bytes(76, 8), 8, 4};
// Within an area's rectangle: left, top, width and height, each an i16 in
// a 704 x 576 picture.
constexpr RecordArray AreaRectValues{RecordField::u16(0), 2, 4};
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
