/*
 * Packs tripwires into one fixed-size block per channel, zeroed first so that unused rules stay
 * clear.
 */
#include "AnalysisReport.h"

namespace devsim {

namespace {

constexpr size_t kBlock = 264;
constexpr size_t kRules = 8;
constexpr size_t kRule = 32;

} // namespace

Bytes PeaReport(uint32_t channels, const std::vector<Tripwire>& tripwires)
{
    Bytes body(size_t(channels) * kBlock, 0);
    for (const Tripwire& t : tripwires) {
        if (t.channel >= channels)
            continue;
        uint8_t* block = body.data() + size_t(t.channel) * kBlock;
        size_t slot = 0;
        // The rule mask in byte 1 also records which slots are taken: with bits 0 and 1 set, the
        // next tripwire gets slot 2, whose rule starts at byte 8 + 2 * 32 = 72.
        while (slot < kRules && (block[1] & (1u << slot)))
            ++slot;
        if (slot == kRules)
            continue;
        block[0] = 1;
        block[1] |= uint8_t(1u << slot);
        if (t.bothWays)
            block[3] |= uint8_t(1u << slot);
        uint8_t* rule = block + 8 + slot * kRule;
        PutU16(rule, uint16_t(t.x1));
        PutU16(rule + 2, uint16_t(t.y1));
        PutU16(rule + 4, uint16_t(t.x2));
        PutU16(rule + 6, uint16_t(t.y2));
    }
    return body;
}

} // namespace devsim
