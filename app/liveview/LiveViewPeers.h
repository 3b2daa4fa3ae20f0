// What the live view asks of the subsystems beside it: the remote
// configuration dialog of a device (remote configuration) and the stop of
// remote playback before an opening (remote playback). A seam of any number
// of parts (TQSeam<LiveViewPeers>): each subsystem adds its part and
// overrides what it provides; without one the tree's configuration entry is
// hidden and nothing stops.
#pragma once

class QWidget;
class TQDevice;

class LiveViewPeers
{
public:
    virtual ~LiveViewPeers() = default;

    // Whether this part runs the remote configuration dialog.
    virtual bool offersRemoteConfig() const { return false; }
    // Runs the device's configuration dialog modally; false when this part
    // has none.
    virtual bool runRemoteConfig(TQDevice* device, QWidget* parent) { return false; }

    // Stops remote playback when it plays (edition Brelvane, before every
    // opening).
    virtual void stopPlayback() {}
};
