// CNetStreamPlay: the played time and the frame and bit rates of the
// pictures shown.
#include "NetStreamPlay.h"

void CNetStreamPlay::UpdateStatistics(const __TQ_FRAME_S__& head)
{
    tq_lock_guard<tq_mutex> lock(m_timeMutex);
    m_nCurPlayedTime = head.time;
    ++m_nFrameCount;
    m_nByteCount += head.length;
    // Strictly more than 1000000 must have passed since the last window, so the subtraction below
    // can't wrap and the divisor is never zero. Example: 130000 bytes over 1040000 give 130000 * 8
    // * 1000000 / 1040000 = 1000000.
    if (head.time > m_nStatStart + 1000000u) {
        const double elapsed = double(head.time - m_nStatStart);
        m_nFrameRate = m_nFrameCount;
        m_nBitRate = int(double(m_nByteCount) * 8.0 * 1000000.0 / elapsed);
        m_nFrameCount = 0;
        m_nByteCount = 0;
        m_nStatStart = head.time;
    }
}

uint64_t CNetStreamPlay::GetCurPlayedTime()
{
    tq_lock_guard<tq_mutex> lock(m_timeMutex);
    return m_nCurPlayedTime;
}

int CNetStreamPlay::GetFrameRate(signed char on)
{
    // A zero on gets 0 without waiting for the mutex.
    if (!on)
        return 0;
    tq_lock_guard<tq_mutex> lock(m_timeMutex);
    return m_nFrameRate;
}

int CNetStreamPlay::GetBitRate(signed char on)
{
    if (!on)
        return 0;
    tq_lock_guard<tq_mutex> lock(m_timeMutex);
    return m_nBitRate;
}
