/*
 * Answers each question by walking down from placed devices to their channels and stopping at the
 * first one that is open. The tree functions supply the placed devices; the static checks do the
 * rest and treat null as not in use.
 */
#include "DevChannelsInUse.h"

#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <algorithm>

namespace {

bool isOpenStatus(TQGroupChannel::STATUS s)
{
    // A channel opened while offline counts as in use too.
    return s == TQGroupChannel::OpenOnline || s == TQGroupChannel::OpenOffline;
}

} // namespace

bool DevChannelsInUse::channel(const TQGroupChannel* channel)
{
    return channel && (isOpenStatus(channel->previewStatus()) || isOpenStatus(channel->playbackStatus()));
}

bool DevChannelsInUse::groupDevice(TQGroupDevice* groupDevice)
{
    if (!groupDevice)
        return false;
    const QList<TQGroupChannel*> channels = *groupDevice->getChannels();
    return std::any_of(channels.cbegin(), channels.cend(), [](const TQGroupChannel* c) { return channel(c); });
}

bool DevChannelsInUse::group(const TQGroup* group)
{
    if (!group)
        return false;
    const QList<TQGroupDevice*> devices = group->devices();
    // The lambda selects the one-argument overload; the bare name groupDevice would be ambiguous
    // here.
    return std::any_of(devices.cbegin(), devices.cend(), [](TQGroupDevice* gd) { return groupDevice(gd); });
}

bool DevChannelsInUse::groupDevice(TQGroupDevice* groupDevice, unsigned long long realDeviceId, int channelNo)
{
    if (!groupDevice)
        return false;
    const QList<TQGroupChannel*> channels = *groupDevice->getChannels();
    return std::any_of(channels.cbegin(), channels.cend(), [&](const TQGroupChannel* c) {
        // Both device and number must match, since a virtual device can hold channel 3 of two real
        // devices. The null check comes first because the ID is read through m_device.
        return c->m_device && static_cast<unsigned long long>(c->m_device->ID) == realDeviceId && c->NO == channelNo
            && channel(c);
    });
}

bool DevChannelsInUse::device(TQDevice* device) const
{
    const QList<TQGroupDevice*> list = m_tree.showing(device);
    return std::any_of(list.cbegin(), list.cend(), [](TQGroupDevice* gd) { return groupDevice(gd); });
}

bool DevChannelsInUse::virtualDevice(unsigned long long virtualDeviceId) const
{
    // Any open channel of a placement is enough here, whichever real device it comes from.
    const QList<TQGroupDevice*> list = m_tree.byId(virtualDeviceId);
    return std::any_of(list.cbegin(), list.cend(), [](TQGroupDevice* gd) { return groupDevice(gd); });
}

bool DevChannelsInUse::virtualChannel(unsigned long long virtualDeviceId, unsigned long long realDeviceId,
                                      int channelNo) const
{
    const QList<TQGroupDevice*> list = m_tree.byId(virtualDeviceId);
    // The same placements as in virtualDevice, but narrowed to one real channel; it is in use if
    // open in at least one of them.
    return std::any_of(list.cbegin(), list.cend(),
                       [&](TQGroupDevice* gd) { return groupDevice(gd, realDeviceId, channelNo); });
}
