// The device's date-and-time record (parameter 524). Firmware sends one of
// two layouts, told apart by the size word: the current 160-byte record and
// the older 72-byte one; both carry the 44-byte time block at byte 4.
// Records of any other size are the older layout followed by bytes the
// client does not know.
#pragma once

#include "DeviceConfig.h"

#include <string>

namespace devsim {

struct DeviceClock {
    unsigned year = 2024, month = 6, day = 15, hour = 8, minute = 30, second = 0;
};

namespace clockrecord {

constexpr uint16_t ParamType = 524;
constexpr uint32_t CurrentSize = 160;
constexpr uint32_t OlderSize = 72;
constexpr size_t ClockAt = 8; // u16 year - 2000, then month, day, hour, minute, second

// A record of `size` bytes (at least 48) showing `clock`, with daylight
// saving, time server and display settings filled in as firmware does, and
// every byte the client must return untouched set to a marker value.
Bytes make(uint32_t size, const DeviceClock& clock = {});
ParamSeed seed(uint32_t size, const DeviceClock& clock = {});

// "yyyy-MM-dd hh:mm:ss" of a record's clock; empty when it is too short.
std::string clockText(const uint8_t* record, size_t size);

} // namespace clockrecord
} // namespace devsim
