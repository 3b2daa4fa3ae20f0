// The platform access record (parameter type 529), one block; bytes 83 on
// are reserved.
#pragma once

#include <RecordField.h>

namespace PlatformRecord {
constexpr int Size = 88;
constexpr RecordField DeviceId = RecordField::bytes(4, 36);  // text
constexpr RecordField Server = RecordField::bytes(40, 36);   // the server's address, text
constexpr RecordField Number = RecordField::u32(76);         // the device's number
constexpr RecordField PlatformType = RecordField::u8(80);
constexpr RecordField Enable = RecordField::u8(81);
constexpr RecordField Transport = RecordField::u8(82); // 0 UDP, 1 TCP
} // namespace PlatformRecord
