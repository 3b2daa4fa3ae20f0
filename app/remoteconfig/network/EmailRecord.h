// The e-mail record (parameter type 514, 264 bytes) and the e-mail test's
// request (308 bytes), which the e-mail and the cloud e-mail pages send
// alike. Texts hold 35 bytes and their NUL.
#pragma once

#include <RecordField.h>

namespace EmailRecord {
constexpr int Size = 264;
constexpr RecordField Server = RecordField::bytes(4, 36);
constexpr RecordField Sender = RecordField::bytes(40, 36);
constexpr RecordField Password = RecordField::bytes(76, 36);
constexpr RecordField Receiver1 = RecordField::bytes(112, 36);
// Receivers 2 and 3 and the login user: the newer settings' only.
constexpr RecordField Receiver2 = RecordField::bytes(148, 36);
constexpr RecordField Receiver3 = RecordField::bytes(184, 36);
constexpr RecordField Port = RecordField::u32(220);
constexpr RecordField Enable = RecordField::u8(224); // 2: the edition's built-in service
constexpr RecordField Encryption = RecordField::u8(225);
constexpr RecordField Interval = RecordField::u8(226);
constexpr RecordField User = RecordField::bytes(228, 36);
} // namespace EmailRecord

// The test's request: unlike the record, the receiver before the password.
namespace EmailTestRecord {
constexpr int Size = 308;
constexpr RecordField Encryption = RecordField::u16(0);
constexpr RecordField Port = RecordField::u16(2);
constexpr RecordField Server = RecordField::bytes(4, 36);
constexpr RecordField Sender = RecordField::bytes(40, 36);
constexpr RecordField Receiver = RecordField::bytes(76, 36);
constexpr RecordField Password = RecordField::bytes(112, 36);
constexpr RecordField User = RecordField::bytes(272, 36); // the newer settings' test only
} // namespace EmailTestRecord
