// The pause of a media session before it opens its connection again by
// itself. A device may accept a stream and break it at once, after one
// frame, or after a few: reopened at once, such a device would be asked
// hundreds of times a second. Every abnormal end of a pass (an open that
// failed, a stream that ended while the session still wants it) therefore
// pauses, 1 s at first and twice as long after each further end, up to 5 s
// (the network library's longest retry pause, that after a failed address
// resolution). Only a pass whose data kept coming for 10 s starts the pauses
// over: a device that streams a little and breaks again keeps the long
// pause, so a session reopens at most about every 6 s however it fails.
#pragma once

#include <cstdint>

class ReopenBackOff {
public:
    static constexpr unsigned kFirstPauseMs = 1000;
    static constexpr unsigned kLongestPauseMs = 5000;
    static constexpr uint64_t kHealthyMs = 10000;

    // A pass opened its connection at nowMs.
    void Opened(uint64_t nowMs);
    // Data arrived in the open pass at nowMs (a frame delivered or written).
    void Data(uint64_t nowMs) { m_lastDataMs = nowMs; }
    // The open pass has had data for long enough to start the pauses over;
    // further data change nothing (a stream need not read the clock for them).
    bool Healthy() const { return m_open && m_lastDataMs - m_openedMs >= kHealthyMs; }
    // The pass ended abnormally: the pause before the next attempt. A pass
    // that never opened counts as a failure too.
    unsigned Ended();
    // Back to the first pause (a new start).
    void Reset();

    unsigned LastPause() const { return m_pauseMs; }

private:
    unsigned m_pauseMs = 0;
    bool m_open = false;
    uint64_t m_openedMs = 0;
    uint64_t m_lastDataMs = 0;
};
