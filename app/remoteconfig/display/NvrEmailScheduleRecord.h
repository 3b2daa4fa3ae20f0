// The e-mail schedule of NVR-class devices on the week board (parameter type
// 578): a 1924-byte block and one 392-byte record per channel. The week's
// cells are the week board's: 7 days of 48 half hours, 336 bytes.
#pragma once

#include <RecordField.h>

namespace NvrEmailScheduleRecord {
constexpr int BlockSize = 1924;
// The block's device-wide kind-2 schedule, a byte per cell (1: on).
constexpr RecordField BlockCells = RecordField::bytes(4, 7 * 48);
constexpr int Size = 392;
constexpr RecordField Week = RecordField::bytes(8, 7 * 48);
// An eighth row that is never shown but travels with a copy.
constexpr RecordField EighthRow = RecordField::bytes(344, 48);
// What a copy to other channels takes: everything after the record's head.
constexpr RecordField Copied = RecordField::bytes(8, Size - 8);
} // namespace NvrEmailScheduleRecord
