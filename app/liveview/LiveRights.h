// The rights the live view checks before it opens, snapshots, records or
// steers a channel: the logged-in user's channel rights and the rights the
// device grants its login. A seam with one part (TQSeam<LiveRights>::one())
// whose own bodies ask the current user's rights and the channel's group
// device; tests add their own.
#pragma once

class TQDevice;
class TQGroupChannel;

class LiveRights
{
public:
    virtual ~LiveRights() = default;

    // The user's channel rights; false while nobody is logged in.
    virtual bool userLiveView(const TQGroupChannel* channel) const;
    virtual bool userCapture(const TQGroupChannel* channel) const;
    virtual bool userRecord(const TQGroupChannel* channel) const;
    virtual bool userPtz(const TQGroupChannel* channel) const;
    // The user's rights to configure the device and to operate devices.
    virtual bool userDevConfig(const TQDevice* device) const;
    virtual bool userDevOperation() const;
    // The device's live-view right for the channel (from its login reply).
    virtual bool deviceLiveView(const TQGroupChannel* channel) const;

    bool liveView(const TQGroupChannel* channel) const
    {
        return userLiveView(channel) && deviceLiveView(channel);
    }
    bool remoteConfig(const TQDevice* device) const { return userDevConfig(device) && userDevOperation(); }
};
