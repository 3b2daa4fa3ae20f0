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

// After a wall-wide stop. The streams' pictures were freed on many pool
// threads, into as many arenas of the C library, which keeps what it cannot
// return from the top of each: after "Stop all" of a 128-tile wall the client
// stayed at 1.3 GiB where asking for it back brought it to 250 MiB. Asked
// once the stops in flight have ended and the views they left have been
// deleted (asked earlier, what they freed afterwards stayed: 5 to 25 MiB
// more after each "Stop all" of 16 tiles), on a worker thread, as it walks
// every arena. Before that, on the GUI thread, the windows let go of the
// copy Qt keeps of what they last composed.
void giveBack();

// How many times memory was handed back so far (a benchmark reads the
// resident size once the wall's give-back is done).
int givenBack();

} // namespace FreedMemory
