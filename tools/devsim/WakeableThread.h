// A thread running one loop that waits on sockets; stop() wakes it through
// an eventfd (close() would not wake a blocked poll) and joins it.
#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace devsim {

class WakeableThread {
public:
    WakeableThread() = default;
    ~WakeableThread();
    WakeableThread(const WakeableThread&) = delete;
    WakeableThread& operator=(const WakeableThread&) = delete;

    void start(std::function<void()> loop);
    // Returns when the loop has ended; nothing when it never started.
    void stop();
    // The descriptor the loop passes to WaitReadable: readable once stop()
    // was called.
    int wakeFd() const { return m_wakeFd; }

private:
    int m_wakeFd = -1;
    std::thread m_thread;
    std::atomic<bool> m_running{false};
};

} // namespace devsim
