// The receive time-out of the live streams while they stream. A stream waits
// for each of its frames, 25 times a second or more; with the time-out as
// the socket's own option every one of those waits arms and cancels a kernel
// timer, which cost a live stream about a sixth of its CPU. A streaming
// socket therefore waits without one, and this watch looks at every such
// stream four times a second: one whose socket has read nothing for its time-out
// is told so (Silent), and kills its socket, which ends its wait as the
// socket's own time-out would have ended it, at most half a second later.
//
// Lock order: the watch's mutex, then the stream's socket mutex (Silent runs
// under the former and takes the latter); a stream never calls the watch
// while it holds its socket mutex.
#pragma once

#include <cstdint>

namespace tqnet {

class LiveWatch {
public:
    class Watched {
    public:
        // The count of reads of the stream's socket: a change is progress.
        virtual uint32_t Reads() const = 0;
        // Nothing was read for the time-out: wake the stream's wait. Runs on
        // the watch's task, once per Add.
        virtual void Silent() = 0;

    protected:
        ~Watched() = default;

    private:
        friend class LiveWatch;
        unsigned m_timeoutMs = 0;
        uint32_t m_seen = 0;
        uint64_t m_quietSinceMs = 0;
        bool m_told = false;
    };

    static constexpr unsigned kLookMs = 250;

    // From the stream's own task, before it waits without a time-out: the
    // watch looks at w from now on. False when the watch cannot run (the
    // stream then keeps its socket's time-out).
    static bool Add(Watched* w, unsigned timeoutMs);
    // Returns once the watch no longer looks at w and is not in its Silent.
    static void Remove(Watched* w);
    // Whether the watch's task runs (it ends once it has no stream).
    static bool Running();

private:
    static long Run(void*);
    // Looks at every stream once; false when there is none left.
    static bool Look();
};

} // namespace tqnet
