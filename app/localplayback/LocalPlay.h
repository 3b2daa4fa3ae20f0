// The play a local playback window's parts act on: the play library's handle
// of the window's file list and its play id; both null while the window plays
// nothing.
#pragma once

struct LocalPlay
{
    void* handle = nullptr;
    unsigned long play = 0;

    explicit operator bool() const { return handle && play; }
};
