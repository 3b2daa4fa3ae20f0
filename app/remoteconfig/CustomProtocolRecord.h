// A custom stream protocol of a recorder for its IP cameras (parameter type
// 589): sixteen 284-byte records, one per protocol. The bytes not named
// here are reserved. The protocol page edits them; the IP channel page
// lists their names.
#pragma once

#include "RecordField.h"

namespace CustomProtocolRecord {
constexpr int Size = 284;
constexpr int Count = 16;
constexpr RecordField SubStream = RecordField::u8(8); // the sub stream is used
constexpr RecordField Name = RecordField::bytes(12, 16);
// The name as a recorder's IP channel list reads it: up to its NUL, or 36
// bytes (the port and the main type's bytes after a name without its NUL).
constexpr RecordField ListedName = RecordField::bytes(12, 36);
constexpr RecordField MainPort = RecordField::u32(28);
constexpr RecordField MainType = RecordField::u8(32);
constexpr RecordField MainPath = RecordField::bytes(36, 120);
constexpr RecordField SubPort = RecordField::u32(156);
constexpr RecordField SubType = RecordField::u8(160);
constexpr RecordField SubPath = RecordField::bytes(164, 120);
} // namespace CustomProtocolRecord
