// The system ID record (parameter type 558), 24 bytes; bytes 8 to 23 are
// reserved.
#pragma once

#include <RecordField.h>

namespace SystemIdRecord {
constexpr int Size = 24;
constexpr RecordField Id = RecordField::u32(4); // 0 to 999 as typed
} // namespace SystemIdRecord
