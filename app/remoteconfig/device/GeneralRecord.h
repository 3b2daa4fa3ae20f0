// The date and time record (type 524) in its two layouts, told apart by the
// size word: the current 160-byte record and the older 72-byte one. Both
// hold the device's clock, daylight saving and NTP in their first 60 bytes;
// each has its own display settings after them.
#pragma once

#include <RecordField.h>

namespace GeneralRecord {
constexpr int CurrentSize = 160;
constexpr int OlderSize = 72;
constexpr RecordField SizeWord = RecordField::u32(0); // CurrentSize or OlderSize
// The older layout's clock and NTP parts have size words of their own.
constexpr RecordField OlderClockPartSize = RecordField::u32(4);
constexpr RecordField OlderNtpPartSize = RecordField::u32(48);
constexpr quint32 OlderClockPart = 44;
constexpr quint32 OlderNtpPart = 12;
// The device's clock: the year since 2000, then month, day, hour, minute
// and second.
constexpr RecordField Clock = RecordField::bytes(8, 7);
constexpr RecordField Year = RecordField::u16(8);
constexpr RecordField Month = RecordField::u8(10);
constexpr RecordField Day = RecordField::u8(11);
constexpr RecordField Hour = RecordField::u8(12);
constexpr RecordField Minute = RecordField::u8(13);
constexpr RecordField Second = RecordField::u8(14);
// The formats of devices that keep them with the clock.
constexpr RecordField TimeFormat = RecordField::u8(16); // texts 1524, 1523
constexpr RecordField DateFormat = RecordField::u8(17); // texts 146 to 148
// Daylight saving: on, its list, the rule (by week, by date), the week
// rule's start and end (month, week of the month, weekday) and each end's
// date and time (the date rule's date; the time both rules share).
constexpr RecordField DstOn = RecordField::u8(18);
constexpr RecordField DstList = RecordField::u8(19);
constexpr RecordField DstRule = RecordField::u8(20);
constexpr RecordArray WeekStart{RecordField::u8(21), 1, 3};
constexpr RecordArray WeekEnd{RecordField::u8(24), 1, 3};
constexpr RecordField DstStart = RecordField::bytes(32, 7);
constexpr RecordField DstEnd = RecordField::bytes(40, 7);
// Within DstStart and DstEnd: the year since 2000, month and day, a byte
// between, then hour, minute and second.
constexpr RecordField DstYear = RecordField::u8(0);
constexpr RecordField DstMonth = RecordField::u8(1);
constexpr RecordField DstDay = RecordField::u8(2);
constexpr RecordField DstHour = RecordField::u8(4);
constexpr RecordField DstMinute = RecordField::u8(5);
constexpr RecordField DstSecond = RecordField::u8(6);
// NTP.
constexpr RecordField NtpServer = RecordField::u8(52); // the server's id (GeneralRules)
constexpr RecordField NtpOn = RecordField::u8(56);
constexpr RecordField TimeZone = RecordField::u8(57);
// The older layout's display settings.
constexpr RecordField OlderLanguage = RecordField::u8(64); // shown only
constexpr RecordField OlderFlag = RecordField::u8(65);     // shown only
constexpr RecordField OlderList135 = RecordField::u8(66);
constexpr RecordField OlderList154 = RecordField::u8(71);
// The current layout's display settings.
constexpr RecordField Language = RecordField::u8(72); // shown only
constexpr RecordField Flag = RecordField::u8(73);     // shown only
constexpr RecordField List135 = RecordField::u8(74);
constexpr RecordField OwnDateFormat = RecordField::u8(76); // recorders of IP channels'
constexpr RecordField OwnTimeFormat = RecordField::u8(77);
constexpr RecordField List154 = RecordField::u8(79);
constexpr RecordField List1823 = RecordField::u8(80);
constexpr RecordField ClockSet = RecordField::u8(82); // 1: the operator set the clock
constexpr RecordField ServerName = RecordField::bytes(88, 64);
} // namespace GeneralRecord
