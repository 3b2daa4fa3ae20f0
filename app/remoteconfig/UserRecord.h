// A device account of the users record (type 505): 272 bytes per account,
// after a 48-byte block the users page sends none of. The users page edits
// the accounts; the DDNS page reads whether the first one has a password.
#pragma once

#include <RecordField.h>

namespace UserRecord {
constexpr int Size = 272;
constexpr int BlockSize = 48;
// The passwords, each shown in both the password and the confirmation
// field: 8 bytes that may be full, or on devices that keep long passwords
// 32 with their NUL.
constexpr RecordField ShortPassword = RecordField::bytes(8, 8);
constexpr RecordField ShortConfirmation = RecordField::bytes(16, 8);
constexpr RecordField LongPassword = RecordField::bytes(80, 32);
constexpr RecordField LongConfirmation = RecordField::bytes(112, 32);
// The name, char[10]: the page writes eight bytes and their NUL, and the
// last byte stays the device's.
constexpr RecordField NameSlot = RecordField::bytes(24, 10);
constexpr RecordField Name = RecordField::bytes(24, 9);
constexpr RecordField PasswordOn = RecordField::u8(34);
constexpr RecordField UserOn = RecordField::u8(35);
// The rights word: bits 0 to 9 the rights boxes', the others go as zero.
constexpr RecordField Rights = RecordField::u32(40);
constexpr RecordField RightsUnused = RecordField::bitRange(40, 4, 10, 22);
// The channel rights per row (backup, preview, playback, PTZ, as
// UsersPage::Row): the row's switch, its first word of channel cells and
// words 1 to 7 of them (the eighth word after them is not the row's).
constexpr RecordField RowSwitch[] = {RecordField::u8(62), RecordField::u8(60), RecordField::u8(61),
                                     RecordField::u8(63)};
constexpr RecordField RowCells[] = {RecordField::u32(52), RecordField::u32(44), RecordField::u32(48),
                                    RecordField::u32(56)};
constexpr RecordField RowMoreCells[] = {RecordField::bytes(208, 28), RecordField::bytes(144, 28),
                                        RecordField::bytes(176, 28), RecordField::bytes(240, 28)};
// A camera shows the preview row's switch as box 615.
constexpr RecordField Box615 = RecordField::u8(60);
} // namespace UserRecord
