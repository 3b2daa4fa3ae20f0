// The alarm input record of IP cameras (type 531), 72 bytes, in the alarm
// input record's layout.
#pragma once

#include <RecordField.h>

namespace IpcAlarmRecord {
constexpr RecordField List1989 = RecordField::u8(8); // texts 7, 8, 1492
constexpr RecordField Box1473 = RecordField::u8(9);
constexpr RecordField List1478 = RecordField::u8(10);
constexpr RecordField RecordList = RecordField::u8(16);
constexpr RecordField Box1476 = RecordField::u8(18);
constexpr RecordField List1990 = RecordField::u8(20); // never shown
constexpr RecordField RecordBox = RecordField::u8(36);
} // namespace IpcAlarmRecord
