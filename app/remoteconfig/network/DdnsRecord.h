// The DDNS record (parameter type 512), 176 bytes; the bytes not named here
// go back as read. Below it the DDNS test's request and the ID answer.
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

// The DDNS test's request (124 bytes); its texts hold 35 bytes and a NUL.
namespace DdnsTestRecord {
constexpr int Size = 124;
constexpr RecordField Provider = RecordField::u8(0);
constexpr RecordField Host = RecordField::bytes(1, 36); // with the provider's suffix
constexpr RecordField User = RecordField::bytes(37, 36);
constexpr RecordField Password = RecordField::bytes(73, 36);
constexpr RecordField Login = RecordField::u8(110);
constexpr RecordField Enable = RecordField::u8(111);
} // namespace DdnsTestRecord

// The answer to the device ID request: the ID, then its status.
namespace DdnsIdAnswer {
constexpr RecordField Id = RecordField::bytes(0, 36);
constexpr RecordField Status = RecordField::u32(36);
} // namespace DdnsIdAnswer
