// Handing memory that stopped streams freed back to the system.
#pragma once

namespace FreedMemory {

// After a wall-wide stop. The streams' pictures were freed on many pool
// threads, into as many arenas of the C library, which keeps what it cannot
// return from the top of each: after "Stop all" of a 128-tile wall the client
// stayed at 1.3 GiB where asking for it back brought it to 250 MiB. Asked on
// a worker thread, as it walks every arena.
void giveBack();

} // namespace FreedMemory
