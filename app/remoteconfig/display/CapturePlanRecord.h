// The snapshot plan of hybrid recorders (parameter type 599): one record
// per channel, no header, little-endian.
#pragma once

#include <RecordField.h>

namespace CapturePlanRecord {
constexpr int Size = 392;
// Bytes 4 to 7 are the device's, kept as they came.
// The week: 7 rows of 48 half-hour cells, bit k of a cell: snapshot kind k
// planned (bits 3 to 7 kept).
constexpr RecordField Week = RecordField::bytes(8, 336);
// An eighth row that is never shown but travels with a copy.
constexpr RecordField EighthRow = RecordField::bytes(344, 48);
} // namespace CapturePlanRecord
