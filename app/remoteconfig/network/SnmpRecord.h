// The SNMP record (parameter type 1001), one block; bytes 60 on are
// reserved.
#pragma once

#include <RecordField.h>

namespace SnmpRecord {
constexpr int Size = 136;
// Bit 0 v1, bit 1 v2c; the other bits go back as read.
constexpr RecordField Versions = RecordField::u8(4);
// The agent's two texts and the trap's, 16 bytes each.
constexpr RecordField Agent1 = RecordField::bytes(5, 16);
constexpr RecordField Agent2 = RecordField::bytes(21, 16);
constexpr RecordField TrapOn = RecordField::u8(37);
constexpr RecordField TrapText = RecordField::bytes(38, 16);
constexpr RecordField TrapAddress = RecordField::bytes(54, 4); // the receiver's, four octets
constexpr RecordField TrapOption1 = RecordField::u8(58);
constexpr RecordField TrapOption2 = RecordField::u8(59);
} // namespace SnmpRecord
