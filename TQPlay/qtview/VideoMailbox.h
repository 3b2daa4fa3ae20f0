// What a renderer on a pool thread hands to its view on the GUI thread: the
// latest picture and the way back to the renderer's settings. Each side
// clears its pointer under the mutex when it goes, so a redraw request to a
// destroyed view, or a paint after the renderer went, is dropped safely.
//
// The picture is never copied when the play instance can share it: the
// mailbox keeps a hold on the decoder's own buffer until the view has
// uploaded it to its textures (or a newer picture replaces it, or the view
// is hidden, or either side goes), and the upload reads the decoder's rows.
// Otherwise (a converted picture, the black picture of a pause) it is packed
// here once, and uploaded under the mutex. A 1080p picture is 3 MiB, and a
// wall holds many.
#pragma once

#include "Decoder/HeldPicture.h"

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
    // on another page of the wall) are not taken: only the next one after
    // it shows again.
    bool shown = false;

    // The picture to upload, when held: its planes and their row pitches.
    CHeldPictureRef held;
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int pitches[3] = {0, 0, 0};
    // The picture to upload, when packed: Y, then U, then V, no padding.
    std::vector<uint8_t> pixels;
    int width = 0;
    int height = 0;
    uint64_t serial = 0; // counts the pictures written; 0: none yet
    // Packed pictures equal to the one before them (a paused stream sends
    // its black picture again every few tens of milliseconds): on screen
    // already, so they are counted as shown without a pass that would draw
    // and compose the whole window again for nothing.
    uint64_t repeats = 0;

    // Lets go of a held picture not uploaded yet; the view keeps showing
    // what it last uploaded. Called with the mutex held.
    void dropHeld()
    {
        held.reset();
        planes[0] = planes[1] = planes[2] = nullptr;
    }
    bool hasPicture() const { return held || !pixels.empty(); }
    uint64_t takeRepeats()
    {
        const uint64_t n = repeats;
        repeats = 0;
        return n;
    }
};
