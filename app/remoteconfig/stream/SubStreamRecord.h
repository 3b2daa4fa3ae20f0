// The sub stream record of older recorders (type 526), 24 bytes per channel.
#pragma once

#include <RecordField.h>

namespace SubStreamRecord {
constexpr RecordField Bitrate = RecordField::u32(8);   // the bitrate's code
constexpr RecordField Switch = RecordField::u8(12);
constexpr RecordField FrameRate = RecordField::u8(14); // the frame rate's code
constexpr RecordField Audio = RecordField::u8(15);
} // namespace SubStreamRecord
