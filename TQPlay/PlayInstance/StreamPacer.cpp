#include "StreamPacer.h"

#include "PlayModeRules.h"
#include "Threadpool/tq_sync.h"

namespace {

// A paused instance shows the black picture again this often, from the
// timer: it holds no pool thread between two pictures.
constexpr uint64_t kPauseRedrawMs = 30;

} // namespace

void CStreamPacer::SetCushion(bool enable, int ms)
{
    if (enable)
        m_nCushion = TQCushionMs(ms);
    m_bRealTime = !enable;
}

TQPacingResult CStreamPacer::Step(const __TQ_FRAME_S__& head, int mode, const CFrameQueue& waiting)
{
    TQPacingInput in;
    in.type = char(head.type);
    in.ts = head.timestamp;
    in.nowUs = tq::monotonic_ms() * 1000u;
    in.live = m_bLive;
    in.cushionMs = m_nCushion;
    in.mode = mode;
    in.framesQueued = waiting.NewestTimestamp(in.lastQueuedTs);
    return TQPaceStep(m_state, in);
}

uint64_t CStreamPacer::HoldRedrawDueMs()
{
    return tq::monotonic_ms() + TQ_HOLD_REDRAW_MS;
}

uint64_t CStreamPacer::PauseRedrawDueMs()
{
    return (tq::monotonic_ms() / kPauseRedrawMs + 1) * kPauseRedrawMs;
}
