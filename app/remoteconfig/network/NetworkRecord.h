// The network record (parameter type 511), one block; bytes 253 on are
// reserved. Addresses are four octets, texts 36 bytes with their NUL.
#pragma once

#include <RecordField.h>

namespace NetworkRecord {
constexpr int Size = 272;
constexpr RecordField Address = RecordField::bytes(4, 4);
constexpr RecordField Mask = RecordField::bytes(8, 4);
constexpr RecordField Gateway = RecordField::bytes(12, 4);
constexpr RecordField MediaPort = RecordField::u32(16);
constexpr RecordField WebPort = RecordField::u32(20);
constexpr RecordField Mode = RecordField::u8(24); // the addressing mode (NetworkRules)
constexpr RecordField Switch1 = RecordField::u8(25);
constexpr RecordField ExtraNumber = RecordField::u16(26);
constexpr RecordField Dns1 = RecordField::bytes(28, 4);
constexpr RecordField Dns2 = RecordField::bytes(32, 4);
constexpr RecordField PppoeUser = RecordField::bytes(36, 36);
constexpr RecordField PppoePassword = RecordField::bytes(72, 36);
constexpr RecordField DialString1 = RecordField::bytes(108, 36);
constexpr RecordField DialString2 = RecordField::bytes(144, 36);
constexpr RecordField DialUser = RecordField::bytes(180, 36);
constexpr RecordField DialPassword = RecordField::bytes(216, 36);
constexpr RecordField Switch2 = RecordField::u8(252); // edition Tavol only
} // namespace NetworkRecord
