// The older recorders' record schedule (parameter type 520), 2268 bytes per
// channel: hour masks (bits 0-23) per weekday in two modes, the mode, and
// mode 1's two values per weekday.
#pragma once

#include <RecordField.h>

namespace ScheduleRecord {
constexpr int Size = 2268;
// Mode 0: rows green, yellow and red, a mask per weekday: row k's weekday
// d at 8 + 32k + 4d.
constexpr RecordArray Mode0Rows[3] = {{RecordField::u32(8), 4, 7},
                                      {RecordField::u32(40), 4, 7},
                                      {RecordField::u32(72), 4, 7}};
// Byte 136 = 1: the device offers the mode (byte 137).
constexpr RecordField ModeOffered = RecordField::u8(136);
constexpr RecordField Mode = RecordField::u8(137);
// Mode 1's values per weekday: A as its entry + 1, B as its entry.
constexpr RecordArray ValuesA{RecordField::u8(140), 1, 7};
constexpr RecordArray ValuesB{RecordField::u8(148), 1, 7};
// Mode 1: green and red rows only.
constexpr RecordArray Mode1Green{RecordField::u32(156), 4, 7};
constexpr RecordArray Mode1Red{RecordField::u32(188), 4, 7};
// Every mask and value of both modes.
constexpr RecordField Masks = RecordField::bytes(8, Mode1Red.span().end() - 8);
// The newer recorders' week board over the same record: day d's half hour
// h at 348 + 48d + h, bit k kind k on.
constexpr RecordField Week = RecordField::bytes(348, 7 * 48);
// What a copy to other channels takes: everything after the record's head,
// both modes, every weekday and the week board's cells.
constexpr RecordField Copied = RecordField::bytes(8, Size - 8);
} // namespace ScheduleRecord
