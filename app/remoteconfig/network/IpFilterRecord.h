// The IP filter record (parameter type 547): an 8-byte header and a list of
// 16-byte entries. The device's list ends at the first entry whose address
// starts with 0.
#pragma once

#include <RecordField.h>

namespace IpFilterRecord {
constexpr int HeaderSize = 8;
constexpr RecordField Mode = RecordField::u8(4); // in the header; 5 to 7 reserved
} // namespace IpFilterRecord

namespace IpFilterEntry {
constexpr int Size = 16;
constexpr RecordField RowBit = RecordField::u32(4); // 1 << (row mod 32)
constexpr RecordField Address = RecordField::bytes(8, 4); // four octets
constexpr RecordField FirstOctet = RecordField::u8(8);
constexpr RecordField On = RecordField::u8(12); // 13 to 15 reserved
} // namespace IpFilterEntry
