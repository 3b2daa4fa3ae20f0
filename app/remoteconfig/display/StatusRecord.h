// The start the two status types' records share (channel status 701,
// recording status 702): after the size word, a u32 that is 0 when the
// device has no row for the channel.
#pragma once

#include <RecordField.h>

namespace StatusRecord {
constexpr RecordField Shown = RecordField::u32(4);
} // namespace StatusRecord
