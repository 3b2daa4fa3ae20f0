// A recorder's IP channel (parameter type 530): 448 bytes per channel, in
// the list's order (a hybrid recorder's analog channels first). A write
// names its channel by the channel word. The IP channel page shows the
// fields named here, its dialogs edit some of them, and a camera the
// recorder found fills a new record (FoundCameraRecord); the bytes not
// named here are the device's.
#pragma once

#include <RecordField.h>

namespace IpcChannelRecord {
constexpr int Size = 448;
// Bit n for channel n below 32, else 0xFFFF0000 + n (IpcRules::channelWord).
constexpr RecordField Channel = RecordField::u32(4);
constexpr RecordField Port = RecordField::u32(12);
// The texts are NUL-ended within their field.
constexpr RecordField User = RecordField::bytes(16, 36);
constexpr RecordField Password = RecordField::bytes(52, 36);
// 0 to 31 the recorder's own protocols, 32 to 47 its custom ones 0 to 15.
constexpr RecordField Protocol = RecordField::u8(89);
constexpr RecordField InUse = RecordField::u8(90);      // 0: the channel is free
constexpr RecordField LinkState = RecordField::u8(92);  // 2 connected; 0, 1, 3, 4 why not
constexpr RecordField PoeUnlock = RecordField::u8(94);  // the first record's: PoE channels open
constexpr RecordField SoftwareVersion = RecordField::bytes(104, 36);
constexpr RecordField DeviceType = RecordField::bytes(176, 36);
constexpr RecordField DeviceName = RecordField::bytes(212, 36);
constexpr RecordField MacAddress = RecordField::bytes(248, 36);
constexpr RecordField Netmask = RecordField::u32(284); // the first octet lowest
constexpr RecordField Alias = RecordField::bytes(288, 36);
constexpr RecordField AliasPosition = RecordField::u8(324); // the edit dialog's list position
// The camera's address as text ("192.168.1.10").
constexpr RecordField Address = RecordField::bytes(328, 64);
// A camera that names its own channel.
constexpr RecordField FixedFlag = RecordField::u8(408);
constexpr RecordField FixedChannel = RecordField::u8(409);
// Fields the client never reads or edits: a found camera's record fills
// them as the recorder's search gave them.
constexpr RecordField SearchByte91 = RecordField::u8(91);
constexpr RecordField SearchByte93 = RecordField::u8(93);
constexpr RecordField SearchBytes96 = RecordField::bytes(96, 8);
constexpr RecordField SearchText140 = RecordField::bytes(140, 36);
constexpr RecordArray SearchWords{RecordField::u32(392), 4, 4}; // 392 to 407
} // namespace IpcChannelRecord
