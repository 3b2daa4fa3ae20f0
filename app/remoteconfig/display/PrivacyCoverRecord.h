// The privacy zone record (type 509), 108 bytes per channel.
#pragma once

#include <RecordField.h>

namespace PrivacyCoverRecord {
// Either bit on shows the switch on; it is written as bit 0 (bits 2-7 kept).
constexpr RecordField Switch = RecordField::bitRange(8, 1, 0, 2);
// Zone block i (PrivacyZoneEditor's layout).
constexpr RecordArray Zones{RecordField::bytes(12, 24), 24, 4};
} // namespace PrivacyCoverRecord
