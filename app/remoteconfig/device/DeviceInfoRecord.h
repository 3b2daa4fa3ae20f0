// The device information record (type 502), one 552-byte block, named by
// the page's row each field shows in (its label's text in the comment).
// Every text ends at its NUL.
#pragma once

#include <RecordField.h>

namespace DeviceInfoRecord {
constexpr int Size = 552;
constexpr RecordField Row1 = RecordField::u32(40);        // s32, text 216, six digits
constexpr RecordField Row2 = RecordField::bytes(4, 36);   // text 215
constexpr RecordField Row3 = RecordField::bytes(45, 36);  // text 204
constexpr RecordField Row4 = RecordField::bytes(153, 36); // text 218
constexpr RecordField Row5 = RecordField::bytes(117, 36); // text 219
constexpr RecordField Row6 = RecordField::bytes(189, 36); // text 217
constexpr RecordField Row7 = RecordField::bytes(225, 19); // text 207
constexpr RecordField Row8 = RecordField::bytes(81, 36);  // text 208
constexpr RecordField Row9 = RecordField::bytes(256, 36); // text 209
constexpr RecordField Row10 = RecordField::bytes(292, 48); // text 210
constexpr RecordField Row11 = RecordField::u8(44);        // text 211, a flag shown as 1484 or 1483
constexpr RecordField Row12 = RecordField::u32(248);      // text 212
constexpr RecordField Row13 = RecordField::u32(252);      // text 213
constexpr RecordField Row14 = RecordField::u32(244);      // text 214
constexpr RecordField Row15 = RecordField::bytes(340, Size - 340); // text 220, to the end
} // namespace DeviceInfoRecord
