// An analog channel's record of a hybrid recorder (parameter type 597), 96
// bytes per analog channel; the bytes not named here are kept. The analog
// channel page shows and sets them; the IP channel page counts the channels
// that are on.
#pragma once

#include "RecordField.h"

namespace AnalogChannelRecord {
constexpr int Size = 96;
constexpr RecordField Name = RecordField::bytes(8, 20); // NUL-ended when shorter
constexpr RecordField State = RecordField::u8(28);      // 0 off, else on
} // namespace AnalogChannelRecord
