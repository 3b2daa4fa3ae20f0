// The snapshot settings record of hybrid recorders (type 598), 16 bytes per
// channel; each byte the index of its entry.
#pragma once

#include <RecordField.h>

namespace CaptureSetRecord {
constexpr RecordField First = RecordField::u8(8);   // off, on (text 2120)
constexpr RecordField Second = RecordField::u8(9);  // off, on (text 2124)
constexpr RecordField Stream = RecordField::u8(10); // main, sub (text 2121)
constexpr RecordField Step = RecordField::u8(11);   // one of seven (text 2122)
constexpr RecordField Step2 = RecordField::u8(12);  // one of seven (text 2123)
} // namespace CaptureSetRecord
