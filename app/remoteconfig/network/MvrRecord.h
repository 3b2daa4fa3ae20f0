// The mobile recorder record (parameter type 538), one block; bytes 49 on
// are reserved.
#pragma once

#include <RecordField.h>

namespace MvrRecord {
constexpr int Size = 60;
constexpr RecordArray Switches{RecordField::u8(4), 1, 3};
constexpr RecordField SpeedSource = RecordField::u8(7); // 0 GPS, 1 sensor
constexpr RecordField Vehicle = RecordField::bytes(8, 36); // text
constexpr RecordField Number = RecordField::u32(44);
constexpr RecordField Step = RecordField::u8(48); // 0-8
} // namespace MvrRecord
