/*
 * Keeps the latest answer and a wake-up event under one lock, so that a wait begun after Arm ends
 * with the first Deliver or Cancel.
 */
#include "TunnelAnswer.h"

bool TunnelAnswer::Arm(tq_event& stop)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (stop.Wait(0) == 1)
        return false;
    m_arrived = false;
    m_port = 0;
    m_kind = 0;
    // Drops a wake-up left by an earlier Cancel, which would end the next Wait at once.
    m_event.Reset();
    m_waiting = true;
    return true;
}

void TunnelAnswer::Wait()
{
    // Waits without m_mutex, which Deliver and Cancel need to set the event.
    m_event.Wait(tq::kWaitForever);
}

bool TunnelAnswer::Take(uint16_t& port, uint8_t& kind)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    port = m_port;
    kind = m_kind;
    return m_arrived;
}

void TunnelAnswer::Disarm()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_waiting = false;
}

void TunnelAnswer::Deliver(uint16_t port, uint8_t kind)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_port = port;
    m_kind = kind;
    m_arrived = true;
    if (m_waiting)
        m_event.Set();
}

void TunnelAnswer::Cancel()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_waiting = false;
    m_event.Set();
}
