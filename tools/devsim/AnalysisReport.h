// The analysis geometry a simulated device reports (report 205): per
// channel, the tripwire rules that are active, in the device's 704 x 576
// analysis space.
#pragma once

#include "ByteOrder.h"

#include <cstdint>
#include <vector>

namespace devsim {

struct Tripwire {
    uint32_t channel = 0;
    int16_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool bothWays = false; // counts crossings in both directions
};

// The body of report 205 for a device of `channels` channels: one 264-byte
// block per channel (rules present, rule mask, perimeter mask, direction
// mask, 4 bytes unused, eight 32-byte rules). A channel takes at most eight
// rules; more are left out.
Bytes PeaReport(uint32_t channels, const std::vector<Tripwire>& tripwires);

} // namespace devsim
