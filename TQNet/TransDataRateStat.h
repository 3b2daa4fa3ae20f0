// The receive rate of a stream: bytes counted since the start of the period,
// read as bits per second (which starts a new period).
#pragma once

#include "Threadpool/tq_sync.h"

#include <atomic>
#include <cstdint>
#include <ctime>

class TransDataRateStat {
public:
    TransDataRateStat() { Clear(); }

    // Called for every pack; no lock on the receive path.
    void Add(uint64_t bytes) { m_bytes.fetch_add(bytes, std::memory_order_relaxed); }

    void Clear()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_bytes.store(0, std::memory_order_relaxed);
        m_start = time(nullptr);
    }

    // Bits per second since the last Stat or Clear, then a new period.
    uint64_t Stat()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        const time_t now = time(nullptr);
        const uint64_t secs = now > m_start ? uint64_t(now - m_start) : 1u;
        const uint64_t bits = m_bytes.exchange(0, std::memory_order_relaxed) * 8u;
        m_start = now;
        return bits / secs;
    }

private:
    tq_mutex m_mutex;
    std::atomic<uint64_t> m_bytes{0};
    time_t m_start = 0;
};
