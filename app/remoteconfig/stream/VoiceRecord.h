// The audio block of IP cameras (type 581), one of 24 bytes.
#pragma once

#include <RecordField.h>

namespace VoiceRecord {
constexpr RecordField AudioOn = RecordField::u8(4);
constexpr RecordField Level2 = RecordField::u8(5);
constexpr RecordField Level1 = RecordField::u8(6);
constexpr RecordField Codec = RecordField::u8(7); // an index in the family's list
constexpr RecordField Rate = RecordField::u8(9);  // an index in the rate list
} // namespace VoiceRecord
