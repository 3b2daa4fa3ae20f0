/*
 * Decides which boxes the factory defaults page shows and enables, and turns ticked channels into
 * request bits. Each function works from its arguments alone, so the page can ask again whenever
 * its state changes.
 */
#include "LoadDefaultRules.h"

#include <TQDeviceKind.h>

#include <algorithm>

namespace LoadDefaultRules {

namespace {
constexpr quint32 kImageCategory = 0x400000;
constexpr int kConnected = 2;
} // namespace

bool categoryShown(int category, const Device& d)
{
    // Category 8 needs both the capability bit and an IP camera; a recorder with the bit still
    // hides it.
    if (category == 8)
        return (d.capability & kImageCategory) && d.deviceClass == DeviceKind::IpCamera;
    if (category == 2)
        return !(d.deviceClass == DeviceKind::IpCamera && d.ipcInfo == 0);
    return category >= 1 && category <= Categories;
}

bool camerasOffered(const Device& d)
{
    return d.deviceClass == DeviceKind::IpChannelRecorder && d.tavol;
}

bool channelEnabled(int channel, int state, const Device& d)
{
    return d.deviceClass == DeviceKind::IpChannelRecorder && channel >= 1 && channel <= MaskedChannels
           && state == kConnected;
}

bool allChecked(const QVector<bool>& categories)
{
    return categories.size() == Categories && std::all_of(categories.begin(), categories.end(), [](bool on) { return on; });
}

// Channel n sets bit n - 1, so channels 1, 3 and 40 give 0x5. The range test drops 40, because
// shifting a 32-bit value by 39 is undefined.
quint32 cameraMask(const QVector<int>& tickedChannels)
{
    quint32 mask = 0;
    for (int channel : tickedChannels)
        if (channel >= 1 && channel <= MaskedChannels)
            mask |= 1u << (channel - 1);
    return mask;
}

} // namespace LoadDefaultRules
