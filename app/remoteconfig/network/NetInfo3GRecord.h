// The 3G status record (parameter type 533), 56 bytes, read only.
#pragma once

#include <RecordField.h>

namespace NetInfo3GRecord {
constexpr int Size = 56;
constexpr RecordField Signal = RecordField::u32(4);
constexpr RecordField Operator = RecordField::bytes(8, 32); // texts with their NUL
constexpr RecordField Address = RecordField::bytes(40, 16);
} // namespace NetInfo3GRecord
