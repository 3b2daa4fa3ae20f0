// Collects the statuses and alarm reports a connection delivers, with waits
// on a condition and a deadline.
#pragma once

#include "TQNet.h"
#include "Threadpool/tq_sync.h"

#include <condition_variable>
#include <mutex>
#include <vector>

class StatusRecorder {
public:
    static void OnStatus(uint32_t status, void* user)
    {
        auto* self = static_cast<StatusRecorder*>(user);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_statuses.push_back(status);
        self->m_times.push_back(tq::monotonic_ms());
        self->m_cond.notify_all();
    }
    static void OnAlarm(uint16_t kind, void*, uint32_t, void* user)
    {
        auto* self = static_cast<StatusRecorder*>(user);
        std::lock_guard<std::mutex> lock(self->m_mutex);
        self->m_alarms.push_back(kind);
        self->m_cond.notify_all();
    }

    std::vector<uint32_t> Statuses()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_statuses;
    }
    std::vector<uint16_t> Alarms()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_alarms;
    }
    // Monotonic time at which the n-th occurrence of status arrived (0 = none).
    uint64_t TimeOf(uint32_t status, int n = 1)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (size_t i = 0; i < m_statuses.size(); ++i)
            if (m_statuses[i] == status && --n == 0)
                return m_times[i];
        return 0;
    }
    int Count(uint32_t status)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        int c = 0;
        for (uint32_t s : m_statuses)
            c += s == status;
        return c;
    }
    // Waits until status has arrived n times in all.
    bool WaitFor(uint32_t status, int ms, int n = 1)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [&] {
            int c = 0;
            for (uint32_t s : m_statuses)
                c += s == status;
            return c >= n;
        });
    }
    bool WaitForAlarms(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(ms),
                               [&] { return m_alarms.size() >= n; });
    }

protected:
    // Guards what a recorder collects; notified on each arrival.
    std::mutex m_mutex;
    std::condition_variable m_cond;

private:
    std::vector<uint32_t> m_statuses;
    std::vector<uint64_t> m_times;
    std::vector<uint16_t> m_alarms;
};
