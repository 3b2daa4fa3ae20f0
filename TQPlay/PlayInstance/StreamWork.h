// The work a stream play instance hands out: its decoding to the decoding
// pool, below the GUI thread (decoding is the bulk of a wall's work), a
// render to the task pool, or to the timer when it falls due later. A flag
// tells that each kind is on its way, so that each is scheduled once at a
// time; whoever clears one wakes StopPlay, which waits for both to clear
// before the instance may go.
//
// The flags are guarded by the instance's queue mutex (the calls named
// "Locked" are made with it held) and atomic for the few readers that only
// look.
#pragma once

#include "Threadpool/tq_sync.h"

#include <atomic>
#include <cstdint>

class CStreamWork {
public:
    struct Items {
        void* instance; // what each item is given; the timer knows the instance's entries by it
        long (*decode)(void*);
        long (*render)(void*);
        int (*timedRender)(void*);
    };

    // A pool that refuses an item counts one more shortage in shortages.
    CStreamWork(const Items& items, std::atomic<int64_t>& shortages)
        : m_items(items), m_shortages(shortages)
    {
    }
    CStreamWork(const CStreamWork&) = delete;
    CStreamWork& operator=(const CStreamWork&) = delete;

    bool DecodeScheduled() const { return m_bDecode.load(); }
    bool RenderScheduled() const { return m_bRender.load(); }
    void MarkDecodeLocked(bool scheduled) { m_bDecode = scheduled; }
    void MarkRenderLocked(bool scheduled) { m_bRender = scheduled; }
    // Wakes StopPlay once a flag has been cleared.
    void NotifyLocked() { m_done.NotifyAll(); }

    // Hands the decode (the render) marked scheduled to its pool; a pool
    // that refuses it clears the flag, wakes StopPlay and counts a shortage,
    // so that neither the stream nor StopPlay waits for work that will never
    // run: -1.
    int AddDecodeLocked();
    int AddRenderLocked();
    // Whether the timer thread runs: a render may wait in it only then.
    static bool TimerWorks();
    // The render marked scheduled, run by the timer at dueMs (monotonic).
    void AddTimedRenderLocked(uint64_t dueMs);

    // StopPlay, once the instance no longer plays: a render waiting in the
    // timer is handed to the pool now; once the timer has let go of the
    // instance, the items still scheduled wake this wait as they finish.
    // Takes the queue mutex.
    void WaitUntilDone(tq_mutex& queueMutex);

private:
    int AddLocked(bool decode);

    const Items m_items;
    std::atomic<int64_t>& m_shortages;
    std::atomic<bool> m_bDecode{false};
    std::atomic<bool> m_bRender{false};
    tq_condition m_done;
};
