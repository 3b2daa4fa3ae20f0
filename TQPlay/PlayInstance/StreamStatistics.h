// What a stream play instance tells of what it plays: the time of the last
// picture shown (of the last frame taken, for an instance without views), and
// the frame and bit rates over the last second of stream time. Any thread.
#pragma once

#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <cstdint>

class CStreamStatistics {
public:
    void SetPlayedTime(uint64_t time)
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_nPlayedTime = time;
    }

    // A picture shown: its time is the played time, and its frame counts
    // toward the rates, which are taken again once a second of stream time
    // has passed.
    void Shown(const __TQ_FRAME_S__& head)
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_nPlayedTime = head.time;
        ++m_nFrameCount;
        m_nByteCount += head.length;
        if (head.time > m_nStart + 1000000u) {
            const double elapsed = double(head.time - m_nStart);
            m_nFrameRate = m_nFrameCount;
            m_nBitRate = int(double(m_nByteCount) * 8.0 * 1000000.0 / elapsed);
            m_nFrameCount = 0;
            m_nByteCount = 0;
            m_nStart = head.time;
        }
    }

    // A new stream: nothing played and nothing counted. The bit rate last
    // taken stays until the next second is counted.
    void Restart()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_nStart = 0;
        m_nFrameRate = 25;
        m_nFrameCount = 0;
        m_nByteCount = 0;
        m_nPlayedTime = 0;
    }

    uint64_t PlayedTime()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        return m_nPlayedTime;
    }

    int FrameRate()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        return m_nFrameRate;
    }

    int BitRate()
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        return m_nBitRate;
    }

private:
    tq_mutex m_mutex;
    uint64_t m_nPlayedTime = 0;
    uint64_t m_nStart = 0;
    int m_nFrameCount = 0;
    int64_t m_nByteCount = 0;
    int m_nFrameRate = 25;
    int m_nBitRate = 0;
};
