// The IEEE 802.1X record (parameter type 1003), one block.
#pragma once

#include <RecordField.h>

namespace IeeeRecord {
constexpr int Size = 19552;
constexpr RecordField User = RecordField::bytes(4, 32);
constexpr RecordField Password = RecordField::bytes(36, 32);
constexpr RecordField Version = RecordField::u8(68); // 0 "1", 1 "2"
constexpr RecordField On = RecordField::u8(69);
// Whether the device holds file k: the CA certificate, the client
// certificate, the private key (IEEEPage::File).
constexpr RecordArray Held{RecordField::u8(70), 1, 3};
// Orders, as file + 1; 0 none. 75 to 79 reserved.
constexpr RecordField DeleteOrder = RecordField::u8(73);
constexpr RecordField InstallOrder = RecordField::u8(74);
// The text of the file being installed; 19536 on reserved.
constexpr RecordField Text = RecordField::bytes(80, 0x4C00);
} // namespace IeeeRecord
