#include "LiveWatch.h"

#include "Threadpool/sl_task.h"
#include "Threadpool/tq_sync.h"

#include <algorithm>
#include <vector>

namespace tqnet {
namespace {

struct State {
    tq_mutex mutex;
    bool running = false; // a task looks at the streams; under mutex
    std::vector<LiveWatch::Watched*> streams;
    tq_event tick{0, 0}; // never set: the pause between looks
};

// Made once and never destroyed: its task may still look when the process
// ends.
State& TheState()
{
    static State* state = new State;
    return *state;
}

} // namespace

bool LiveWatch::Add(Watched* w, unsigned timeoutMs)
{
    State& s = TheState();
    tq_lock_guard<tq_mutex> lock(s.mutex);
    // The task ends once it finds no stream, under the mutex: one that has
    // not yet found out is still running and sees this one.
    if (!s.running) {
        if (sl_task_add(&LiveWatch::Run, nullptr) != 0)
            return false;
        s.running = true;
    }
    w->m_timeoutMs = timeoutMs;
    w->m_seen = w->Reads();
    w->m_quietSinceMs = tq::monotonic_ms();
    w->m_told = false;
    s.streams.push_back(w);
    return true;
}

void LiveWatch::Remove(Watched* w)
{
    State& s = TheState();
    tq_lock_guard<tq_mutex> lock(s.mutex);
    s.streams.erase(std::remove(s.streams.begin(), s.streams.end(), w), s.streams.end());
}

bool LiveWatch::Running()
{
    State& s = TheState();
    tq_lock_guard<tq_mutex> lock(s.mutex);
    return s.running;
}

bool LiveWatch::Look()
{
    State& s = TheState();
    tq_lock_guard<tq_mutex> lock(s.mutex);
    if (s.streams.empty()) {
        s.running = false;
        return false;
    }
    const uint64_t now = tq::monotonic_ms();
    for (Watched* w : s.streams) {
        const uint32_t reads = w->Reads();
        if (reads != w->m_seen) {
            w->m_seen = reads;
            w->m_quietSinceMs = now;
        } else if (!w->m_told && now - w->m_quietSinceMs >= w->m_timeoutMs) {
            w->m_told = true;
            w->Silent();
        }
    }
    return true;
}

long LiveWatch::Run(void*)
{
    while (Look())
        TheState().tick.Wait(kLookMs);
    return 0;
}

} // namespace tqnet
