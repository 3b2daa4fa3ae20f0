// The factory defaults request (type 521), one 12-byte block the page makes:
// a byte per category, 1 to restore it.
#pragma once

#include "LoadDefaultRules.h"

#include <RecordField.h>

namespace LoadDefaultRecord {
constexpr int Size = 12;
constexpr RecordArray Categories{RecordField::u8(4), 1, LoadDefaultRules::Categories}; // in the boxes' order
} // namespace LoadDefaultRecord
