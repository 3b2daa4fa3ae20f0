// The play SDK's timer thread: runs callbacks at their due times. Entries due
// within 2 ms, or overdue, run at once; the thread sleeps until the next one.
#pragma once

#include "tq_sync.h"

#include <atomic>
#include <cstdint>
#include <vector>

struct _TIMELINE_INFO_ {
    uint64_t due; // monotonic milliseconds (tq::monotonic_ms)
    int (*fn)(void*);
    void* arg;
};

class CSysMMTimerMngr {
public:
    CSysMMTimerMngr();
    ~CSysMMTimerMngr();
    CSysMMTimerMngr(const CSysMMTimerMngr&) = delete;
    CSysMMTimerMngr& operator=(const CSysMMTimerMngr&) = delete;

    // Inserts an entry after every entry due at the same time or earlier.
    // Callbacks run on the timer thread with no lock held, so they may add
    // entries of their own.
    int AddTimer(uint64_t due, int (*fn)(void*), void* arg);

    // Runs at once, on the caller's thread, every pending entry whose argument
    // is arg, and removes them. When the timer thread is running a callback
    // for arg just then, waits until it has returned: afterwards nothing of
    // the timer touches arg any more. Not to be called by a callback for the
    // same arg.
    void NotifyStopPlay(void* arg);

    void StopTimeWorkItem();

    // True when the timer thread could not be started; entries then never run
    // on their own.
    bool failed() const { return m_failed; }

    size_t pending();

    // Whether the timer thread sleeps, having seen every entry added so far
    // (it consumed the last wake-up and waits again).
    bool sleeping() { return !m_wake.IsSet() && m_wake.Waiting() > 0; }

private:
    static long TimeLineWorkItem(void* self);
    void TimeLine();

    std::atomic<uint8_t> m_running{0};
    tq_event m_wake{0, 0};
    tq_event m_stopped{1, 0};
    tq_mutex m_listMutex;
    std::vector<_TIMELINE_INFO_> m_entries;
    void* m_runningArg = nullptr; // the callback the thread runs, under m_listMutex
    tq_condition m_callbackDone;
    bool m_failed = false;
};
