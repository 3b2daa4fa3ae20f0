// The wireless alarm kit's sensor record (type 595), 424 bytes per sensor.
#pragma once

#include <RecordField.h>

namespace AlarmKitRecord {
constexpr int Size = 424;
constexpr RecordField Name = RecordField::bytes(4, 24); // text with its NUL
// Shown only: the kit's arming (list 1131) and entry delay (list 1992),
// as the last sensor's record holds them, and the sensor's table box.
constexpr RecordField Armed = RecordField::u8(28);
constexpr RecordField EntryDelay = RecordField::u8(29);
constexpr RecordField Ticked = RecordField::u8(31);
constexpr RecordField Number = RecordField::u32(32);   // the sensor's number
constexpr RecordField Kind = RecordField::u8(36);      // 0 door, 1 PIR, 2 remote, 3 shock, 4 siren
constexpr int SirenKind = 4;
// Kinds 0-2: the action set-up.
constexpr RecordField ActionNumber = RecordField::u16(40);
constexpr RecordField RecordList = RecordField::u8(42);
constexpr RecordField Box1997 = RecordField::u8(43);
constexpr RecordField Channels = RecordField::u32(44); // channel buttons 0-31
constexpr RecordField Box1475 = RecordField::u8(48);
constexpr RecordField Box1476 = RecordField::u8(49);
constexpr RecordField Group1469 = RecordField::u8(50);
constexpr RecordField Box1998 = RecordField::u8(51);
constexpr RecordField SirenNumber = RecordField::u32(52); // the siren's sensor number
// Kind 4: the siren's week, 336 bytes from byte 40.
constexpr int WeekAt = 40;
constexpr RecordField Week = RecordField::bytes(WeekAt, 7 * 48);
// The kind and the siren's week, which only a siren's kind lays there.
constexpr RecordField KindAndWeek = RecordField::bytes(Kind.offset, Week.end() - Kind.offset);
} // namespace AlarmKitRecord
