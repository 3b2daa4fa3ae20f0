/*
 * Runs a loop on its own thread and ends it through an eventfd, which the loop has to watch and
 * return on.
 */
#include "WakeableThread.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

namespace devsim {

WakeableThread::~WakeableThread()
{
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
}

void WakeableThread::start(std::function<void()> loop)
{
    if (m_wakeFd < 0)
        m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_running = true;
    m_thread = std::thread(std::move(loop));
}

void WakeableThread::stop()
{
    // The exchange lets one call signal and join, so the destructor can follow an explicit stop().
    if (!m_running.exchange(false))
        return;
    const uint64_t one = 1;
    if (::write(m_wakeFd, &one, sizeof one) < 0) {
        // Already signalled.
    }
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace devsim
