// The automatic reboot record (type 525), one 272-byte block.
#pragma once

#include <RecordField.h>

namespace MaintainRecord {
constexpr int Size = 272;
// The reboot time, in 24-hour form whatever the page shows.
constexpr RecordField Hour = RecordField::u8(4);
constexpr RecordField Minute = RecordField::u8(5);
constexpr RecordField Second = RecordField::u8(6);
constexpr RecordField Time = RecordField::bytes(4, 3);
constexpr RecordField Switch = RecordField::u8(8); // off, on: bit 0 shows, the byte is stored whole
constexpr RecordField Mode = RecordField::u8(9);   // every day, a weekday, a day of the month
constexpr RecordField Day = RecordField::u8(10);   // the weekday 0 to 6, or the month day's code
constexpr RecordField User = RecordField::u8(11);  // the restart user's value
// The restart users: which of the eight slots hold an account, whether the
// choice is offered at all, and the accounts' names.
constexpr RecordField Slots = RecordField::u8(12);
constexpr RecordField UsersOffered = RecordField::u8(13);
constexpr RecordArray UserNames{RecordField::bytes(16, 32), 32, 8};
constexpr RecordField Users = RecordField::bytes(12, Size - 12);
constexpr RecordField TwelveHour = RecordField::u8(14); // 1: the time shows in 12-hour form
} // namespace MaintainRecord
