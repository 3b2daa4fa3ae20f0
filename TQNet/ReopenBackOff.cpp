/*
 * m_pauseMs is the whole state between passes: 0 marks a fresh start, any other value the last
 * pause.
 */
#include "ReopenBackOff.h"

void ReopenBackOff::Opened(uint64_t nowMs)
{
    m_open = true;
    m_openedMs = nowMs;
    m_lastDataMs = nowMs;
}

unsigned ReopenBackOff::Ended()
{
    // Taken before m_open is cleared, since Healthy() is false for a closed pass.
    const bool healthy = Healthy();
    m_open = false;
    // Ends in a row without a healthy pass give 1000, 2000, 4000, then 5000 ms, as 8000 is cut.
    if (healthy || m_pauseMs == 0)
        m_pauseMs = kFirstPauseMs;
    else
        m_pauseMs = m_pauseMs * 2 < kLongestPauseMs ? m_pauseMs * 2 : kLongestPauseMs;
    return m_pauseMs;
}

void ReopenBackOff::Reset()
{
    m_pauseMs = 0;
    m_open = false;
    m_openedMs = m_lastDataMs = 0;
}
