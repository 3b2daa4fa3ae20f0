// Handing memory that stopped streams freed back to the system.
#pragma once

namespace FreedMemory {

// Held by a tile's stop handed to a worker while it runs: the stream's
// buffers, its play instance and its decoder are freed only when the stop
// ends, well after the wall has let go of the tile.
class StopInFlight
{
public:
    StopInFlight();
    ~StopInFlight();
    StopInFlight(const StopInFlight&) = delete;
    StopInFlight& operator=(const StopInFlight&) = delete;
};

// Held by a wall while it stops all its tiles. From then until the last of
// the stops it handed to workers has ended, the C library's heaps hand back
// the free memory at their tops as the stops free into them, instead of keeping some
// MiB each as they do while streams play: the heaps of other threads than
// the GUI thread go back no other way, and what they kept drifted from wall
// to wall (up to 5 MiB more after ten walls of 16 tiles).
//
// Asked to give back, once every stop in flight has ended and the views they
// left have been deleted (asked earlier, what they freed afterwards stayed:
// 5 to 25 MiB more after each "Stop all" of 16 tiles), it walks every heap
// on a worker thread and gives back their free pages: after "Stop all" of a
// 128-tile wall the client stayed at 1.3 GiB where asking brought it to
// 250 MiB. Before that, on the GUI thread, the windows let go of the copy Qt
// keeps of what they last composed.
class WallStop
{
public:
    WallStop();
    ~WallStop();
    WallStop(const WallStop&) = delete;
    WallStop& operator=(const WallStop&) = delete;

    // The stop stopped something: give back what it freed.
    void giveBack();

private:
    bool m_giveBack = false;
};

// How many times memory was handed back so far (a benchmark reads the
// resident size once the wall's give-back is done).
int givenBack();

} // namespace FreedMemory
