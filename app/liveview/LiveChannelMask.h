// Channel masks that the live view sends to devices. A 32-bit mask has one
// bit per channel below 32; the rules here say what channels numbered 32 and
// more (IP channels of large recorders, the zero channel 200) become, so no
// shift ever reaches the width of the word.
#pragma once

#include <QList>
#include <cstdint>

namespace LiveChannelMask {

// The channel word of the live colour record: bit n below 32; above, the
// device takes the channel number itself in the form 0xFFFF0000 + n.
uint32_t colourMask(int channelNo);

// The mask of the live-channel report (message 402): bit c for each channel
// c below 32; higher channels have no bit and are left out.
uint32_t reportMask(const QList<int>& channelNos);

} // namespace LiveChannelMask
