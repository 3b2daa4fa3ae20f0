/*
 * Turns the counts and flags gathered by the tree into menu states, with no access to widgets or
 * models. The general idea is that a stream already in use by the whole item cannot be chosen
 * again, while mixed states leave more entries open. The results depend on the arguments alone.
 */
#include "MainViewTreeRules.h"

#include <TQDeviceKind.h>

namespace MainViewTreeRules {

ChannelMenu channelMenu(const ChannelInputs& in)
{
    ChannelMenu menu;
    if (in.deviceClass == DeviceKind::IpChannelRecorder || in.deviceClass == DeviceKind::IpCamera)
        menu.mobileShown = true;
    else if (in.deviceClass == DeviceKind::AnalogIpRecorder)
        menu.mobileShown = in.channelNo >= in.analogChannels; // only its IP channels
    switch (in.streamType) {
    case 0: menu.enabled = {false, true, true}; break;
    case 1: menu.enabled = {true, false, true}; break;
    case 2: menu.enabled = {true, true, false}; break;
    default: menu.enabled = {true, true, true}; break;
    }
    return menu;
}

DeviceMenu deviceMenu(const DeviceInputs& in)
{
    DeviceMenu menu;
    menu.mobileShown = in.hasDevice && in.deviceClass == DeviceKind::IpChannelRecorder;
    menu.subscribeChecked = in.subscribed;
    menu.subscribeEnabled = in.online;
    menu.remoteConfigEnabled = in.online && !in.isVirtual && in.userDevConfig && in.userDevOperation;

    // Tested first, so a device without channels also lands here. With 3 of 8 channels open, the
    // last branch applies: closing is possible, and opening the rest needs the device online.
    if (in.open == 0) {
        menu.openAllEnabled = in.online;
        menu.closeAllEnabled = false;
    } else if (in.open == in.channels && in.channels > 0) {
        menu.openAllEnabled = false;
        menu.closeAllEnabled = true;
    } else {
        menu.openAllEnabled = in.online;
        menu.closeAllEnabled = true;
    }

    const int n = in.channels;
    const int m = in.mainStreams;
    const int s = in.subStreams;
    // With n = 4, m = 2 and s = 1 this class enables all three entries; if all four channels are
    // on neither main nor sub, only mobile is disabled.
    if (in.deviceClass == DeviceKind::IpChannelRecorder) {
        if (m == n)
            menu.enabled = {false, true, true};
        else if (s == n)
            menu.enabled = {true, false, true};
        else if (m + s > 0)
            menu.enabled = {true, true, true};
        else
            menu.enabled = {true, true, false};
    } else {
        if (m == n)
            menu.enabled = {false, true, false};
        else if (m > 0)
            menu.enabled = {true, true, false};
        else
            menu.enabled = {true, false, false};
    }
    return menu;
}

GroupMenu groupMenu(int channels, int mainStreams, int subStreams)
{
    // An empty group matches here as 0 == 0, leaving only the sub entry enabled.
    if (mainStreams == channels)
        return {false, true};
    if (subStreams == channels)
        return {true, false};
    return {true, true};
}

} // namespace MainViewTreeRules
