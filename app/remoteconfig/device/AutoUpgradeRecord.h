// The automatic upgrade record (type 556), one 88-byte block.
#pragma once

#include <RecordField.h>

namespace AutoUpgradeRecord {
constexpr RecordField Switch = RecordField::u8(4);         // disable, enable
constexpr RecordField CheckForUpdate = RecordField::u8(5); // on only at 1
} // namespace AutoUpgradeRecord
