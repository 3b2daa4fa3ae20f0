// The RTSP record (parameter type 548), one block; bytes 80 (a check flag)
// and 81 on go back as read.
#pragma once

#include <RecordField.h>

namespace RtspRecord {
constexpr int Size = 84;
constexpr RecordField Port = RecordField::u32(4);
constexpr RecordField Authentication = RecordField::u32(8); // a switch
constexpr RecordField Service = RecordField::u32(12);       // a switch
constexpr RecordField User = RecordField::bytes(16, 32);
constexpr RecordField Password = RecordField::bytes(48, 32);
} // namespace RtspRecord
