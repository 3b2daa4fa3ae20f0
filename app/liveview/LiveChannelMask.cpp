/*
 * Turns channel numbers into the mask words of device requests, testing the range before each
 * shift.
 */
#include "LiveChannelMask.h"

namespace LiveChannelMask {

uint32_t colourMask(int channelNo)
{
    if (channelNo >= 0 && channelNo < 32)
        return uint32_t(1) << channelNo;
    // Unsigned wrap-around gives that form: channel 200 becomes 0xFFFF00C8.
    return uint32_t(channelNo) - uint32_t(0x10000);
}

uint32_t reportMask(const QList<int>& channelNos)
{
    uint32_t mask = 0;
    for (int c : channelNos) {
        if (c >= 0 && c < 32)
            mask |= uint32_t(1) << c;
    }
    return mask;
}

} // namespace LiveChannelMask
