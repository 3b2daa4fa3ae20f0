/*
 * Counts the calls running on a connection handle under one mutex, so that closing first hides the
 * handle from new calls, then waits for the count to reach zero.
 */
#include "TQDeviceCallGate.h"

void TQDeviceCallGate::open(void* handle)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_handle = handle;
}

void TQDeviceCallGate::closeAndWait()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_handle = nullptr;
    m_idle.wait(lock, [this] { return m_calls == 0; });
}

void* TQDeviceCallGate::enter()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_handle)
        ++m_calls;
    return m_handle;
}

void TQDeviceCallGate::leave()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_calls == 0)
        m_idle.notify_all();
}
