// The recording status record of a hybrid recorder (parameter type 702),
// one per channel, read only; it starts as StatusRecord does.
#pragma once

#include <RecordField.h>

namespace RecordInfoRecord {
constexpr int Size = 32;
constexpr RecordField Recording = RecordField::u8(8); // 0: not recording
constexpr RecordField Compound = RecordField::u8(9);  // 0: the video stream alone
constexpr RecordField FrameRate = RecordField::u8(10);
constexpr RecordField BitRate = RecordField::u32(12);
constexpr RecordField Width = RecordField::u16(16);
constexpr RecordField Height = RecordField::u16(18);
} // namespace RecordInfoRecord
