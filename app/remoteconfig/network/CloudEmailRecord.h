// The cloud e-mail records: 228 bytes (parameter type 552) on every cloud
// kind but 3, which keeps the 240-byte one (564) with a receiver. Texts
// hold 35 bytes and their NUL; other bytes go back as read.
#pragma once

#include <RecordField.h>

namespace CloudEmailRecord {
constexpr int Size = 228;
constexpr int ExSize = 240;
constexpr RecordField Server = RecordField::bytes(4, 36);
constexpr RecordField Sender = RecordField::bytes(40, 36);
constexpr RecordField Password = RecordField::bytes(76, 36);
constexpr RecordField Receiver = RecordField::bytes(112, 36); // the 240-byte record's only
constexpr RecordField Port = RecordField::u32(220);           // SMTP
constexpr RecordField Encryption = RecordField::u8(224);
// 2: the built-in mail service of edition Tivok.
constexpr RecordField Enable = RecordField::u8(225);
} // namespace CloudEmailRecord
