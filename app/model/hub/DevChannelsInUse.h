// Whether channels are in use: open in live view or remote playback. A
// group, a placed device and a device are in use while one of their
// channels is; a device's channels inside virtual devices do not count.
#pragma once

#include <QList>

#include <functional>

class TQDevice;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;

class DevChannelsInUse
{
public:
    // The placed devices, virtual ones left out, whose real device is the
    // device; and those whose real device has a database id.
    struct Tree
    {
        std::function<QList<TQGroupDevice*>(TQDevice*)> showing;
        std::function<QList<TQGroupDevice*>(unsigned long long)> byId;
    };

    explicit DevChannelsInUse(Tree tree) : m_tree(std::move(tree)) {}

    static bool channel(const TQGroupChannel* channel);
    static bool groupDevice(TQGroupDevice* groupDevice);
    static bool group(const TQGroup* group);
    // One channel of a real device inside a placed virtual device.
    static bool groupDevice(TQGroupDevice* groupDevice, unsigned long long realDeviceId, int channel);
    bool device(TQDevice* device) const;
    bool virtualDevice(unsigned long long virtualDeviceId) const;
    bool virtualChannel(unsigned long long virtualDeviceId, unsigned long long realDeviceId, int channel) const;

private:
    const Tree m_tree;
};
