/*
 * Runs callbacks at set times on one pool thread, which sleeps on m_wake until the first entry of
 * a list sorted by due time. AddTimer inserts entries, TimeLine takes them out and runs them
 * unlocked, and NotifyStopPlay runs those of one argument early. m_listMutex guards the list and
 * m_runningArg.
 */
#include "SysMMTimerMngr.h"

#include "sl_task.h"

#include <algorithm>

CSysMMTimerMngr::CSysMMTimerMngr()
{
    m_running = 1;
    m_stopped.Reset();
    if (sl_task_add(&CSysMMTimerMngr::TimeLineWorkItem, this) != 0) {
        m_running = 0;
        m_failed = true;
        // No thread will set this event now; without it the destructor would wait for ever.
        m_stopped.Set();
    }
}

CSysMMTimerMngr::~CSysMMTimerMngr()
{
    StopTimeWorkItem();
    m_stopped.Wait(tq::kWaitForever);
}

long CSysMMTimerMngr::TimeLineWorkItem(void* self)
{
    static_cast<CSysMMTimerMngr*>(self)->TimeLine();
    return 0;
}

void CSysMMTimerMngr::TimeLine()
{
    m_wake.Wait(tq::kWaitForever);
    while (m_running) {
        unsigned wait = tq::kWaitForever;
        for (;;) {
            _TIMELINE_INFO_ e;
            {
                tq_lock_guard<tq_mutex> lock(m_listMutex);
                if (m_runningArg) {
                    m_runningArg = nullptr;
                    m_callbackDone.NotifyAll();
                }
                if (m_entries.empty())
                    break;
                // The signed cast makes overdue entries negative: due 1000 at time 1005 gives -5
                // and runs at once, while at time 990 it gives 10 and the thread sleeps up to 10
                // ms.
                const int32_t remaining = int32_t(m_entries.front().due - tq::monotonic_ms());
                if (remaining > 2) {
                    wait = unsigned(remaining);
                    break;
                }
                e = m_entries.front();
                m_entries.erase(m_entries.begin());
                // Set under the same lock that removes the entry, so NotifyStopPlay finds the
                // callback either in the list or here.
                m_runningArg = e.arg;
            }
            // Outside the list mutex: a callback may take its instance's
            // locks, which are held by others while they add entries.
            e.fn(e.arg);
        }
        m_wake.Wait(wait);
    }
    m_stopped.Set();
}

int CSysMMTimerMngr::AddTimer(uint64_t due, int (*fn)(void*), void* arg)
{
    bool first;
    {
        tq_lock_guard<tq_mutex> lock(m_listMutex);
        auto at = std::upper_bound(m_entries.begin(), m_entries.end(), due,
                                   [](uint64_t d, const _TIMELINE_INFO_& e) { return d < e.due; });
        // Compared before the insert, which invalidates the iterator.
        first = at == m_entries.begin();
        m_entries.insert(at, _TIMELINE_INFO_{due, fn, arg});
    }
    // The thread sleeps until the first entry: only a new first entry
    // changes that. Waking it for every entry costs a context switch per
    // paced picture of every stream.
    if (first)
        m_wake.Set();
    return 0;
}

void CSysMMTimerMngr::NotifyStopPlay(void* arg)
{
    std::vector<_TIMELINE_INFO_> due;
    {
        tq_lock_guard<tq_mutex> lock(m_listMutex);
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            if (it->arg == arg) {
                due.push_back(*it);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
        // The wait releases m_listMutex, which the timer thread needs in order to clear
        // m_runningArg.
        m_callbackDone.Wait(m_listMutex, [&] { return m_runningArg != arg; });
    }
    for (const _TIMELINE_INFO_& e : due)
        e.fn(e.arg);
}

void CSysMMTimerMngr::StopTimeWorkItem()
{
    if (m_running) {
        // Cleared before the wake-up, so the woken thread sees it and leaves its loop.
        m_running = 0;
        m_wake.Set();
    }
}

size_t CSysMMTimerMngr::pending()
{
    tq_lock_guard<tq_mutex> lock(m_listMutex);
    return m_entries.size();
}
