// What the device message hub asks of the pages that play back or download
// recordings (remote playback, local playback). A seam of any number of
// parts (TQSeam<DevPlaybackViews>::each()): every page kind adds its part;
// with none nothing happens, as when no such page is open.
#pragma once

class TQGroupChannel;

class DevPlaybackViews
{
public:
    virtual ~DevPlaybackViews() = default;

    // The page forgets the channel, stopping the windows that show it.
    virtual void removeFromPlayback(TQGroupChannel* channel) {}
    virtual void stopAllPlayback() {}
    // Stops every record download in progress.
    virtual void stopDownloads() {}
};
