// The rules of the factory defaults page as pure functions: which category
// and channel boxes it offers, select-all, and the camera mask of the IP
// camera restore.
#pragma once

#include <QVector>
#include <QtGlobal>

namespace LoadDefaultRules {

constexpr int Categories = 8;
constexpr int ChannelBoxes = 40;
// The restore request's mask has one bit per channel, channels 1 to 32.
constexpr int MaskedChannels = 32;

struct Device
{
    int deviceClass = 0;
    quint32 capability = 0;
    int ipcInfo = 1;
    bool tavol = false;
};

// Category c (1 to 8) has its box shown.
bool categoryShown(int category, const Device& d);
// Whether the channel boxes and the restore button are offered at all.
bool camerasOffered(const Device& d);
// Channel box n (1 to 40) is enabled: a class-3 recorder, a channel with
// its own bit in the mask, and an IP-channel record in state 2 (connected).
// state < 0: no record for the channel.
bool channelEnabled(int channel, int state, const Device& d);

// Select-all follows the eight categories, hidden ones included.
bool allChecked(const QVector<bool>& categories);

// The camera mask of the restore request from the ticked channels (1 to
// 40): a channel past 32 has no bit and adds none.
quint32 cameraMask(const QVector<int>& tickedChannels);

} // namespace LoadDefaultRules
