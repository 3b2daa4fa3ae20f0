// What a renderer on a pool thread hands to its view on the GUI thread: the
// latest picture (tightly packed planes) and the way back to the renderer's
// settings. Each side clears its pointer under the mutex when it goes, so a
// redraw request to a destroyed view, or a paint after the renderer went, is
// dropped safely.
//
// The picture is held once: the renderer writes it and the view uploads it to
// its textures under the mutex, so neither side keeps a copy of its own (a
// 1080p picture is 3 MiB, and a wall holds many).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

class CBaseRender;
class TQVideoView;

struct VideoMailbox {
    std::mutex mutex;
    TQVideoView* view = nullptr;   // null once the view is destroyed
    CBaseRender* render = nullptr; // null once the renderer is destroyed
    bool redrawPosted = false;     // one redraw request in flight at most
    // Whether the view is on screen. Pictures for a view that is not (a tile
    // on another page of the wall) are not copied: only the next one after
    // it shows again.
    bool shown = false;

    std::vector<uint8_t> pixels; // Y, then U, then V, no padding
    int width = 0;
    int height = 0;
    uint64_t serial = 0; // counts the pictures written; 0: none yet
};
