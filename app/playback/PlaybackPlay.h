// The play a remote playback window's parts act on: its device's connection
// and the window's record stream with its play handle. Empty (false) while
// the window has no device or plays nothing.
#pragma once

struct _TQ_PREVIEW_;

struct PlaybackPlay
{
    void* connection = nullptr;
    _TQ_PREVIEW_* record = nullptr;
    unsigned long play = 0;

    explicit operator bool() const { return record != nullptr; }
};
