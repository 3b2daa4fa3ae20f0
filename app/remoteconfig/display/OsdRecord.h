// The live display record of older recorders (type Osd): an 8-byte header
// and a 104-byte item per channel.
#pragma once

#include <RecordField.h>

namespace OsdRecord {
// The header.
constexpr RecordField DeviceWide = RecordField::u8(4);  // text-236 choice
constexpr RecordField PerChannel = RecordField::u8(5);  // text-237 choice, not on variant 2 and 3
// A channel's item.
constexpr RecordField Position = RecordField::u8(8);    // text-233 choice, 0-4
constexpr RecordField Shown = RecordField::u8(9);       // text-234 choice
constexpr RecordField DeviceWideCopy = RecordField::u8(10);
constexpr RecordField PerChannelItem = RecordField::u8(11); // variant 2 and 3; elsewhere a copy of the header's
constexpr RecordField Name = RecordField::bytes(12, 20);
constexpr RecordField LongName = RecordField::bytes(40, 32); // devices with long channel names
} // namespace OsdRecord
