// The privacy zone record (type 509), 108 bytes per channel.
#pragma once

#include <GridRectFields.h>
#include <RecordField.h>

namespace PrivacyCoverRecord {
// Either bit on shows the switch on; it is written as bit 0 (bits 2-7 kept).
constexpr RecordField Switch = RecordField::bitRange(8, 1, 0, 2);
// Zone block i (PrivacyZoneEditor's layout).
constexpr RecordArray Zones{RecordField::bytes(12, 24), 24, 4};
// A zone block's fields, from the block's start: its size (24), whether the
// zone masks (0 ends the zones), and its rectangle on the grid.
namespace ZoneBlock {
constexpr RecordField Size = RecordField::u32(0);
constexpr RecordField Enabled = RecordField::u32(4);
constexpr GridRectFields Rect = GridRectFields::at(8);
} // namespace ZoneBlock
} // namespace PrivacyCoverRecord
