// The main stream record of older recorders (type 507): an 8-byte header
// and 24 bytes per channel.
#pragma once

#include <RecordField.h>

namespace MainStreamRecord {
// The header.
constexpr RecordField Mode = RecordField::u8(4); // the recorder-wide 960H mode
// A channel's item.
constexpr RecordField Bitrate = RecordField::u32(8); // the bitrate's code
constexpr RecordField Resolution = RecordField::u8(12);
constexpr RecordField FrameRate = RecordField::u8(13);
constexpr RecordField Audio = RecordField::u8(14);
constexpr RecordField Resolution960 = RecordField::u8(15); // the 960H modes' resolution code
constexpr RecordField Level = RecordField::u8(17);
constexpr RecordField Amr = RecordField::u8(23);
} // namespace MainStreamRecord
