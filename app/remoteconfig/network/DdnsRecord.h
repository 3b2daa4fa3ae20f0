// The DDNS record (parameter type 512), 176 bytes; the bytes not named here
// go back as read.
#pragma once

#include <RecordField.h>

namespace DdnsRecord {
constexpr int Size = 176;
constexpr RecordField Host = RecordField::bytes(4, 36); // text with its NUL
constexpr RecordField User = RecordField::bytes(40, 36);
constexpr RecordField Password = RecordField::bytes(76, 36);
// The providers the device offers: two masks (DdnsRules::offered).
constexpr RecordField Offered = RecordField::u32(112);
constexpr RecordField Provider = RecordField::u8(116);
constexpr RecordField Enable = RecordField::u8(117);
constexpr RecordField Registration = RecordField::u8(118);
constexpr RecordField Login = RecordField::u8(119);
constexpr RecordField Id = RecordField::bytes(120, 12); // the device's DDNS ID
constexpr RecordField DeviceId = RecordField::bytes(132, 36);
constexpr RecordField MoreOffered = RecordField::u32(168);
} // namespace DdnsRecord
