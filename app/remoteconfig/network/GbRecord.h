// The GB28181 platform record (parameter type 1002), 396 bytes; 261 to 263
// are reserved and go back as read (the device may keep settings there).
#pragma once

#include <RecordField.h>

namespace GbRecord {
constexpr int Size = 396;
constexpr RecordField Enable = RecordField::u8(4); // any value but 0 is on; the device expects 1
constexpr RecordField DeviceId = RecordField::bytes(5, 64);    // texts with their NUL
constexpr RecordField AlarmId = RecordField::bytes(69, 64);
constexpr RecordField ServerId = RecordField::bytes(133, 64);
constexpr RecordField ServerAddress = RecordField::bytes(197, 64); // dotted text
constexpr RecordField ServerPort = RecordField::u32(264);
constexpr RecordField Password = RecordField::bytes(268, 128);
} // namespace GbRecord
