// Conversions between the devices' record times and frame times. Devices
// and frames agree on the UTC calendar: a frame's time is microseconds since
// 1970, a record time its calendar fields.
#pragma once

#include "TQNet.h"

#include <cstdint>

namespace tqnet {

// The record time of the second that holds us.
TQNetRecordTime RecordTimeFromUs(uint64_t us);

// The frame time of a record time's second; 0 for fields no calendar has.
uint64_t UsFromRecordTime(const TQNetRecordTime& t);

} // namespace tqnet
