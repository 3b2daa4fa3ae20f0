// The alarm input record (type 518), 72 bytes per input.
#pragma once

#include <RecordField.h>

namespace AlarmInRecord {
constexpr RecordField AlarmType = RecordField::u8(8);     // text-5 list
constexpr RecordField SingleOutput = RecordField::u8(9);  // read on classes other than 3
constexpr RecordField Delay = RecordField::u8(10);        // text-1478 list, coded
constexpr RecordField Duration = RecordField::u8(11);     // text-1477 list
constexpr RecordField ChannelsLow = RecordField::u32(12); // record channels 1-32
constexpr RecordField RecordList = RecordField::u8(16);
constexpr RecordField Box1475 = RecordField::u8(17);
constexpr RecordField Box1476 = RecordField::u8(18);
constexpr RecordField Choice1472 = RecordField::u8(19);   // a box or, in the variant coding, a list
// One byte per output; with fewer than two outputs, byte 20 is the single
// output (read on class 3).
constexpr RecordField Outputs = RecordField::bytes(20, 16);
constexpr RecordField SingleOutputClass3 = RecordField::u8(20);
constexpr RecordField RecordBox = RecordField::u8(36);
constexpr RecordField ChannelsHigh = RecordField::u32(40); // record channels 33-64
} // namespace AlarmInRecord
