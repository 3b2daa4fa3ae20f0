// The mobile access record (parameter type 527), one block; bytes 80 on are
// reserved.
#pragma once

#include <RecordField.h>

namespace MobileRecord {
constexpr int Size = 84;
constexpr RecordField User = RecordField::bytes(4, 36);
constexpr RecordField Password = RecordField::bytes(40, 36);
constexpr RecordField Port = RecordField::u32(76);
} // namespace MobileRecord
