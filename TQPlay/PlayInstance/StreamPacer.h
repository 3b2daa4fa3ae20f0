// When a stream play instance shows its next picture. A real-time stream
// shows each picture at once; otherwise the pictures follow their time
// stamps from the first on (TQPaceStep), a live stream playing a little fast
// while it holds more than its cushion. A held picture is redrawn at a
// steady pace, and a paused instance's black picture on a beat every paused
// instance shares, so that a wall of paused tiles wakes the timer once a
// beat, not once per tile.
//
// Guarded by the instance's queue mutex.
#pragma once

#include "FrameQueue.h"
#include "PlayPacing.h"
#include "TQPlay.h"

#include <cstdint>

class CStreamPacer {
public:
    explicit CStreamPacer(bool live) : m_bLive(live), m_bRealTime(live) {}

    // With enable, the pictures are paced with a cushion of ms, kept within
    // its bounds; without, they are shown as they come.
    void SetCushion(bool enable, int ms);
    int Cushion() const { return m_nCushion; }
    bool RealTime() const { return m_bRealTime; }

    // A new stream: its time line begins with its first picture.
    void Restart() { m_state = TQPacingState{}; }
    // The step to the picture of frame head in mode; waiting: the frames
    // not yet decoded, whose newest the cushion is measured to.
    TQPacingResult Step(const __TQ_FRAME_S__& head, int mode, const CFrameQueue& waiting);

    // When a held picture is drawn again, and a paused instance's black
    // picture; monotonic milliseconds.
    static uint64_t HoldRedrawDueMs();
    static uint64_t PauseRedrawDueMs();

private:
    const bool m_bLive;
    bool m_bRealTime;
    int m_nCushion = 200;
    TQPacingState m_state;
};
