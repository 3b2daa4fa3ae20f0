// The exception event record (type 517), 32 bytes per event kind.
#pragma once

#include <RecordField.h>

namespace EventsRecord {
constexpr RecordField Enable = RecordField::u8(8);   // the group box
constexpr RecordField Duration = RecordField::u8(9); // text-1477 list
constexpr RecordField Box1475 = RecordField::u8(10);
constexpr RecordField Box1476 = RecordField::u8(11);
constexpr RecordField SingleOutput = RecordField::u8(12); // with one output
constexpr RecordField Delay = RecordField::u8(13);   // text-1478 list, coded
// One byte per output (two or more outputs); with one, byte 16 is a copy
// of the single output.
constexpr RecordField Outputs = RecordField::bytes(16, 16);
constexpr RecordField SingleOutputCopy = RecordField::u8(16);
} // namespace EventsRecord
