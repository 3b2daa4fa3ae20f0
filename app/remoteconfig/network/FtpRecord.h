// The FTP record (parameter type 549): a 352-byte block, and on a camera one
// 12-byte item after it; and the FTP test's request (128 bytes).
#pragma once

#include <RecordField.h>

namespace FtpRecord {
constexpr int Size = 352;
constexpr RecordField Server = RecordField::bytes(4, 16);
constexpr RecordField User = RecordField::bytes(20, 64);
constexpr RecordField Password = RecordField::bytes(84, 64);
constexpr RecordField Port = RecordField::u32(148);
constexpr RecordField Enable = RecordField::u8(152);
// A number the operator does not set: it travels as read.
constexpr RecordField Number = RecordField::u32(156);
constexpr RecordField Text = RecordField::bytes(160, 96);
} // namespace FtpRecord

// The camera's item.
namespace FtpItemRecord {
constexpr int Size = 12;
// The flag byte: bit 1 the flag box's; above 3 the second flag shows on.
constexpr RecordField Flags = RecordField::u8(9);
constexpr RecordField Flag = RecordField::bit(9, 1, 1);
} // namespace FtpItemRecord

// The test's request; its texts hold 35 bytes and a NUL.
namespace FtpTestRecord {
constexpr int Size = 128;
constexpr RecordField Server = RecordField::bytes(0, 36);
constexpr RecordField Port = RecordField::u32(36);
constexpr RecordField User = RecordField::bytes(40, 36);
constexpr RecordField Password = RecordField::bytes(76, 36);
} // namespace FtpTestRecord
