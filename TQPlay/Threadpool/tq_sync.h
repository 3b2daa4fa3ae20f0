// Synchronisation primitives shared by both SDKs: mutex, scoped lock, event
// with manual or automatic reset, counting semaphore. Waits run on the
// monotonic clock so that a change of the wall clock never stretches them.
#pragma once

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <new>
#include <pthread.h>
#include <time.h>

namespace tq {

// Milliseconds of the monotonic clock; the time base of every deadline.
inline uint64_t monotonic_ms()
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000u + uint64_t(ts.tv_nsec) / 1000000u;
}

// Absolute monotonic deadline ms milliseconds from now.
inline timespec deadline_after(unsigned ms)
{
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    ts.tv_sec += ms / 1000;
    ts.tv_nsec += long(ms % 1000) * 1000000L;
    if (ts.tv_nsec >= 1000000000L) {
        ts.tv_sec += 1;
        ts.tv_nsec -= 1000000000L;
    }
    return ts;
}

// Condition variable waiting on the monotonic clock. Returns 0 when it could
// not be set up.
inline int init_monotonic_cond(pthread_cond_t* cond)
{
    pthread_condattr_t attr;
    if (pthread_condattr_init(&attr) != 0)
        return 0;
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    const int rc = pthread_cond_init(cond, &attr);
    pthread_condattr_destroy(&attr);
    return rc == 0;
}

constexpr unsigned kWaitForever = 0xFFFFFFFFu;

} // namespace tq

class tq_mutex {
public:
    tq_mutex() { pthread_mutex_init(&m_mutex, nullptr); }
    ~tq_mutex() { pthread_mutex_destroy(&m_mutex); }
    tq_mutex(const tq_mutex&) = delete;
    tq_mutex& operator=(const tq_mutex&) = delete;

    void lock() { pthread_mutex_lock(&m_mutex); }
    void unlock() { pthread_mutex_unlock(&m_mutex); }
    pthread_mutex_t* native() { return &m_mutex; }

private:
    pthread_mutex_t m_mutex;
};

template <class M>
class tq_lock_guard {
public:
    explicit tq_lock_guard(M& m) : m_p(&m) { m_p->lock(); }
    explicit tq_lock_guard(M* m) : m_p(m) { m_p->lock(); }
    ~tq_lock_guard() { m_p->unlock(); }
    tq_lock_guard(const tq_lock_guard&) = delete;
    tq_lock_guard& operator=(const tq_lock_guard&) = delete;

private:
    M* m_p;
};

// A condition waited on with a tq_mutex held: the way a stop waits for the
// work it must outlive, woken by the work itself rather than by polling.
class tq_condition {
public:
    tq_condition() { tq::init_monotonic_cond(&m_cond); }
    ~tq_condition() { pthread_cond_destroy(&m_cond); }
    tq_condition(const tq_condition&) = delete;
    tq_condition& operator=(const tq_condition&) = delete;

    // Waits, with the caller's mutex locked, until pred() holds.
    template <class Pred>
    void Wait(tq_mutex& mutex, Pred pred)
    {
        while (!pred())
            pthread_cond_wait(&m_cond, mutex.native());
    }
    void NotifyAll() { pthread_cond_broadcast(&m_cond); }

private:
    pthread_cond_t m_cond;
};

class tq_event {
public:
    tq_event(signed char manualReset, signed char initialState)
        : m_signaled(initialState ? 1 : 0), m_manual(manualReset ? 1 : 0)
    {
        tq::init_monotonic_cond(&m_cond);
        pthread_mutex_init(&m_mutex, nullptr);
    }
    ~tq_event()
    {
        if (!m_signaled.load(std::memory_order_relaxed))
            Set();
        pthread_cond_destroy(&m_cond);
        pthread_mutex_destroy(&m_mutex);
    }
    tq_event(const tq_event&) = delete;
    tq_event& operator=(const tq_event&) = delete;

    void Set()
    {
        pthread_mutex_lock(&m_mutex);
        m_signaled.store(1, std::memory_order_release);
        if (m_manual)
            pthread_cond_broadcast(&m_cond);
        else
            pthread_cond_signal(&m_cond);
        pthread_mutex_unlock(&m_mutex);
    }

    void Reset()
    {
        pthread_mutex_lock(&m_mutex);
        m_signaled.store(0, std::memory_order_release);
        pthread_mutex_unlock(&m_mutex);
    }

    // 1 when signalled, 0 on time-out or error. ms 0 only tests the flag;
    // tq::kWaitForever waits without limit.
    int Wait(unsigned ms)
    {
        pthread_mutex_lock(&m_mutex);
        int rc = 0;
        ++m_waiting;
        if (ms == tq::kWaitForever) {
            while (!m_signaled.load(std::memory_order_relaxed))
                pthread_cond_wait(&m_cond, &m_mutex);
        } else if (ms != 0) {
            const timespec until = tq::deadline_after(ms);
            while (!m_signaled.load(std::memory_order_relaxed)) {
                rc = pthread_cond_timedwait(&m_cond, &m_mutex, &until);
                if (rc != 0 && rc != EINTR)
                    break;
                rc = 0;
            }
        }
        --m_waiting;
        int result = 0;
        if (rc == 0 && m_signaled.load(std::memory_order_relaxed)) {
            result = 1;
            if (!m_manual)
                m_signaled.store(0, std::memory_order_release);
        }
        pthread_mutex_unlock(&m_mutex);
        return result;
    }

    // How many threads are inside Wait, and whether the event is set: what
    // an observer can tell of a waiter without taking part (a thread blocked
    // in Wait stays counted while its wake-ups find the event clear).
    int Waiting()
    {
        pthread_mutex_lock(&m_mutex);
        const int n = m_waiting;
        pthread_mutex_unlock(&m_mutex);
        return n;
    }
    // Without the mutex: a state many threads test on every pass of a loop
    // (a connection's logged-in event, read by each of its streams per
    // frame) would otherwise make them queue on one lock. What was written
    // before the event was set is seen by a reader that finds it set.
    bool IsSet() const { return m_signaled.load(std::memory_order_acquire) != 0; }

private:
    pthread_cond_t m_cond;
    pthread_mutex_t m_mutex;
    int m_waiting = 0;
    std::atomic<uint8_t> m_signaled; // written under m_mutex
    uint8_t m_manual;
};

class tq_semaphore {
public:
    tq_semaphore()
    {
        m_p = new (std::nothrow) Record;
        if (!m_p)
            return;
        if (pthread_mutex_init(&m_p->mutex, nullptr) != 0) {
            delete m_p;
            m_p = nullptr;
            return;
        }
        if (!tq::init_monotonic_cond(&m_p->cond)) {
            pthread_mutex_destroy(&m_p->mutex);
            delete m_p;
            m_p = nullptr;
        }
    }
    ~tq_semaphore()
    {
        if (!m_p)
            return;
        pthread_cond_destroy(&m_p->cond);
        pthread_mutex_destroy(&m_p->mutex);
        delete m_p;
    }
    tq_semaphore(const tq_semaphore&) = delete;
    tq_semaphore& operator=(const tq_semaphore&) = delete;

    // A semaphore whose record could not be set up ignores Release and fails
    // every Wait.
    bool IsValid() const { return m_p != nullptr; }

    void Release(long n = 1)
    {
        if (!m_p)
            return;
        if (n < 1)
            n = 1;
        pthread_mutex_lock(&m_p->mutex);
        for (long i = 0; i < n; ++i) {
            ++m_p->count;
            pthread_cond_signal(&m_p->cond);
        }
        pthread_mutex_unlock(&m_p->mutex);
    }

    // 1 when a unit was taken, 0 on time-out or error.
    int Wait(unsigned ms)
    {
        if (!m_p)
            return 0;
        pthread_mutex_lock(&m_p->mutex);
        int rc = 0;
        const timespec until = tq::deadline_after(ms == tq::kWaitForever ? 0 : ms);
        ++m_p->waiting;
        while (m_p->count <= 0) {
            rc = ms == tq::kWaitForever ? pthread_cond_wait(&m_p->cond, &m_p->mutex)
                                        : pthread_cond_timedwait(&m_p->cond, &m_p->mutex, &until);
            if (rc != 0 && rc != EINTR)
                break;
            rc = 0;
        }
        --m_p->waiting;
        int result = 0;
        if (rc == 0 && m_p->count > 0) {
            --m_p->count;
            result = 1;
        }
        pthread_mutex_unlock(&m_p->mutex);
        return result;
    }

    // How many threads are inside Wait.
    int Waiting()
    {
        if (!m_p)
            return 0;
        pthread_mutex_lock(&m_p->mutex);
        const int n = m_p->waiting;
        pthread_mutex_unlock(&m_p->mutex);
        return n;
    }

private:
    struct Record {
        pthread_mutex_t mutex;
        pthread_cond_t cond;
        int32_t count = 0;
        int waiting = 0;
    };
    Record* m_p = nullptr;
};
