// Which entries of the channel tree's menus are shown, enabled and ticked,
// from the state of the clicked item: pure rules over counts and flags, so
// a table of cases covers them without a tree.
#pragma once

namespace MainViewTreeRules {

// The three stream entries of a menu: main, sub, mobile.
struct StreamEntries
{
    bool main = false;
    bool sub = false;
    bool mobile = false;

    bool operator==(const StreamEntries& o) const { return main == o.main && sub == o.sub && mobile == o.mobile; }
};

// A channel's menu.
struct ChannelInputs
{
    int deviceClass = 0;
    int channelNo = 0;
    int analogChannels = 0; // of a class-6 device: channels from here on are IP channels
    int streamType = 0;     // stored: 0 main, 1 sub, 2 mobile
};
struct ChannelMenu
{
    bool mobileShown = false;
    StreamEntries enabled;
};
ChannelMenu channelMenu(const ChannelInputs& in);

// A placed device's menu.
struct DeviceInputs
{
    bool online = false;
    bool hasDevice = false; // a real device stands behind the placement
    int deviceClass = 0;
    bool isVirtual = false;
    bool subscribed = false; // the placement's alarm subscription
    bool userDevConfig = false; // the user's configuration right on the device
    bool userDevOperation = false;
    int channels = 0;     // N
    int open = 0;         // O: live-view state open (2 or 3)
    int mainStreams = 0;  // M: stored type 0
    int subStreams = 0;   // S: stored type 1
};
struct DeviceMenu
{
    bool mobileShown = false;
    bool subscribeChecked = false;
    bool subscribeEnabled = false;
    bool remoteConfigEnabled = false;
    bool openAllEnabled = false;
    bool closeAllEnabled = false;
    StreamEntries enabled;
};
DeviceMenu deviceMenu(const DeviceInputs& in);

// A group's menu: main and sub stream for all.
struct GroupMenu
{
    bool mainEnabled = false;
    bool subEnabled = false;
};
GroupMenu groupMenu(int channels, int mainStreams, int subStreams);

} // namespace MainViewTreeRules
