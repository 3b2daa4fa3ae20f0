// The rights remote playback checks: the logged-in user's channel rights
// and the playback right the device grants its login for a channel. A seam
// with one part (TQSeam<PlaybackRights>::one()) whose own bodies ask the
// current user's rights and the channel's group device; tests add their own.
#pragma once

class TQGroupChannel;

class PlaybackRights
{
public:
    virtual ~PlaybackRights() = default;

    // False while nobody is logged in.
    virtual bool userPlayback(const TQGroupChannel* channel) const;
    virtual bool userCapture(const TQGroupChannel* channel) const;
    virtual bool userRecord(const TQGroupChannel* channel) const;
    virtual bool userDownload(const TQGroupChannel* channel) const;
    // A channel without a group device passes.
    virtual bool devicePlayback(const TQGroupChannel* channel) const;
};

// Tells the operator that the channel's operation (a text number) is not
// theirs to do: the channel's name followed by the operation.
void refusePlaybackOperation(const TQGroupChannel* channel, int operationText);
