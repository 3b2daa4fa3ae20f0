// The alarm block of IP cameras (type 582), one 60-byte block.
#pragma once

#include <RecordField.h>

namespace AlarmBlockRecord {
constexpr RecordField Box1935 = RecordField::u8(9);
constexpr RecordField Box1936 = RecordField::u8(10);
constexpr RecordField RecordList = RecordField::u8(16); // texts 1505, 1507, 1508, 1509
constexpr RecordField RecordBox = RecordField::u8(17);
constexpr RecordField Box1473 = RecordField::u8(18);
} // namespace AlarmBlockRecord
