// The regions of interest record (one per stream): eight region blocks of
// 24 bytes from byte 8.
#pragma once

#include <GridRectFields.h>
#include <RecordField.h>

namespace VideoRoiRecord {
constexpr RecordArray Regions{RecordField::bytes(8, 24), 24, 8};
// A region block's fields, from the block's start: the switch, the hidden
// option, the level (from 1), the value, and the rectangle on the grid.
namespace Region {
constexpr RecordField OnOff = RecordField::u8(1);
constexpr RecordField Hidden = RecordField::u8(2);
constexpr RecordField Level = RecordField::u8(3);
constexpr RecordField Value = RecordField::u8(4);
constexpr GridRectFields Rect = GridRectFields::at(8);
} // namespace Region
} // namespace VideoRoiRecord
