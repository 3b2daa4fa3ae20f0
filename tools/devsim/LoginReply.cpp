/*
 * Fills a zeroed buffer with the fields of the login reply at fixed offsets, taking device data
 * from the profile and rights from the account. The profile's pokes are written last and so
 * override any field set before them.
 */
#include "LoginReply.h"

#include "protocol_constants.h"

namespace devsim {

Bytes LoginReply::build(const DeviceProfile& p, const Account& a, uint32_t userKey,
                        bool wrongFamilyTag)
{
    Bytes r(std::max(p.replyLength, kLength), 0);
    // Bits 40 to 43 and 48 to 63 are cleared first; the device class then fills the four lower
    // ones.
    uint64_t code = p.deviceCode & ~(uint64_t(0xF) << 40) & ~(uint64_t(0xFFFF) << 48);
    code |= uint64_t(p.deviceClass & 0xF) << 40;
    PutU64(r.data(), code);
    PutU16(r.data() + tqproto::kDeviceFamilyTagOffset,
           wrongFamilyTag ? uint16_t(tqproto::kDeviceFamilyTag ^ 0xFFFF) : tqproto::kDeviceFamilyTag);
    PutText(r.data() + 80, 40, p.name);

    // Rights: the zero channel, when present, counts as one more channel.
    const unsigned count = p.channels + ((p.byte247 & 0x02) ? 1 : 0);
    PutU32(r.data() + 120, a.rightWord);
    const std::vector<uint32_t>* masks[4] = {&a.liveMask, &a.playbackMask, &a.fourthMask,
                                             &a.ptzMask};
    const size_t extended[4] = {284, 316, 348, 380};
    for (int m = 0; m < 4; ++m) {
        // The first word of each mask is sent twice, here and at the start of its eight-word
        // block.
        PutU32(r.data() + 124 + 4 * m, RightWord(*masks[m], 0, count));
        r[140 + m] = a.rightFlags[m];
        for (size_t w = 0; w < 8; ++w)
            PutU32(r.data() + extended[m] + 4 * w, RightWord(*masks[m], w, count));
    }
    PutU32(r.data() + kUserKeyOffset, userKey);
    r[166] = p.channels;
    r[173] = p.administrator;
    // A replyLength of 1240 gives 8 here; one below 1232 is raised to 1232 and gives 0.
    PutU16(r.data() + kTrailingLengthOffset, uint16_t(r.size() - kLength));
    PutU32(r.data() + 228, p.capability);
    r[240] = p.byte240;
    r[244] = p.byte244;
    r[245] = p.analogChannels;
    r[247] = p.byte247;
    r[417] = p.byte417;
    r[418] = p.byte418;
    for (const auto& [offset, value] : p.pokes)
        if (offset < r.size())
            r[offset] = value;
    return r;
}

} // namespace devsim
