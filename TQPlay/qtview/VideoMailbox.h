// What a renderer on a pool thread hands to its view on the GUI thread: the
// latest picture (tightly packed planes) and the way back to the renderer's
// settings. Each side clears its pointer under the mutex when it goes, so a
// redraw request to a destroyed view, or a paint after the renderer went, is
// dropped safely.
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

    std::vector<uint8_t> pending; // Y, then U, then V, no padding
    int width = 0;
    int height = 0;
    bool fresh = false; // pending holds a picture the view has not taken
};
