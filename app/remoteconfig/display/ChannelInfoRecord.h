// The channel status record of a hybrid recorder (parameter type 701), one
// per channel, read only; it starts as StatusRecord does.
#pragma once

#include <RecordField.h>

namespace ChannelInfoRecord {
constexpr int Size = 96;
constexpr RecordField State = RecordField::u8(8); // 0: off
constexpr RecordField MotionDetection = RecordField::bit(9, 1, 0);
constexpr RecordField VideoLoss = RecordField::bit(9, 1, 1);
// Bit k: the channel has stream k (of three).
constexpr RecordField StreamsPresent = RecordField::bitRange(10, 1, 0, 3);
constexpr RecordField Text = RecordField::bytes(12, 36); // NUL-ended or the whole field
// Stream k's picture, bit rate (kbit/s) and frame rate.
constexpr RecordArray Widths{RecordField::u16(48), 2, 3};
constexpr RecordArray Heights{RecordField::u16(56), 2, 3};
constexpr RecordArray BitRates{RecordField::u32(64), 4, 3};
constexpr RecordArray FrameRates{RecordField::u8(80), 1, 3};
} // namespace ChannelInfoRecord
