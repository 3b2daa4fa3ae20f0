// The PTZ serial record (type 510), 276 bytes per channel.
#pragma once

#include <RecordField.h>

namespace PizRecord {
constexpr int Size = 276;
constexpr RecordField Protocol = RecordField::u8(24); // the protocol list's code
constexpr RecordField BaudRate = RecordField::u8(25);
constexpr RecordField DataBits = RecordField::u8(26);
constexpr RecordField StopBits = RecordField::u8(27);
constexpr RecordField Parity = RecordField::u8(28);
constexpr RecordField Switch = RecordField::u8(29);
// Bits 6 and 7 of byte 31; bits 0 to 5 are the device's.
constexpr RecordField SignalType = RecordField::bitRange(31, 1, 6, 2);
constexpr RecordField Address = RecordField::u32(32); // 1 to 255
} // namespace PizRecord
