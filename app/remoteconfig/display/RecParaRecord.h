// The record parameter record (type 519): an 8-byte header and 12 bytes
// per channel.
#pragma once

#include <RecordField.h>

namespace RecParaRecord {
// The header.
constexpr RecordField Hidden = RecordField::u8(4);         // texts 608, 609
constexpr RecordField PackLength = RecordField::u8(5);     // an index into the pack lengths
constexpr RecordField PreRecordAll = RecordField::u8(6);   // the device-wide form's
// A channel's item.
constexpr RecordField Recording = RecordField::u8(8);
constexpr RecordField Stream = RecordField::u8(9);         // the entry's value
constexpr RecordField PreRecord = RecordField::u8(10);     // the per-channel form's
} // namespace RecParaRecord
