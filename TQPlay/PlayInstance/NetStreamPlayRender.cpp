// CNetStreamPlay: pacing and rendering. A render takes the first queued
// picture, hands it to every view and schedules the next one at the pace of
// its time stamp, from the timer or at once.
#include "NetStreamPlay.h"
#include "NetStreamPlay_p.h"

#include "Threadpool/Singleton.h"
#include "Threadpool/SysMMTimerMngr.h"
#include "Video/BaseRender.h"

namespace {

// A paused instance shows the black picture again this often, from the
// timer: it holds no pool thread between two pictures.
constexpr uint64_t kPauseRedrawMs = 30;

// The next redraw of a paused instance, on a beat shared by every paused
// instance: a wall of paused tiles wakes the timer once a beat, not once per
// tile.
uint64_t nextPauseRedrawMs()
{
    return (tq::monotonic_ms() / kPauseRedrawMs + 1) * kPauseRedrawMs;
}

uint64_t monotonicUsAtMs()
{
    return tq::monotonic_ms() * 1000u;
}

} // namespace

long CNetStreamPlay::RenderWorkItem(void* self)
{
    static_cast<CNetStreamPlay*>(self)->Render();
    return 0;
}

int CNetStreamPlay::TimeLineRenderWorkItem(void* self)
{
    auto* p = static_cast<CNetStreamPlay*>(self);
    {
        tq_lock_guard<tq_mutex> lock(p->m_queueMutex);
        // A stop runs the entries it takes out of the timer on its own
        // thread: the render goes to the pool as it would have.
        if (!p->m_bPlaying.load()) {
            p->AddWorkLocked(&CNetStreamPlay::RenderWorkItem, p->m_bRenderScheduled);
            return 0;
        }
    }
    // A render only hands a picture on: the timer thread does it for every
    // instance due in its pass, rather than waking a pool thread for each
    // picture of each instance. A stop waits for this call to return.
    p->Render();
    return 0;
}

int CNetStreamPlay::TriggerRenderWithoutLock(bool* runHere)
{
    const int mode = m_nPlayMode.load();
    if (mode == TQ_MODE_PAUSE) {
        if (m_bRenderScheduled.load())
            return -1;
        m_bRenderScheduled = true;
        return AddWorkLocked(&CNetStreamPlay::RenderWorkItem, m_bRenderScheduled);
    }
    // A member of a synchronised playback is paced by its owner alone.
    if (m_pSyncOwner || !m_bPlaying.load() || m_pictures.empty() || m_bRenderScheduled.load())
        return -1;
    m_bRenderScheduled = true;

    CSysMMTimerMngr* timer = Singleton<CSysMMTimerMngr>::instance();
    if (mode == TQ_MODE_HOLD && !timer->failed()) {
        // A held picture is redrawn at a steady pace, not as fast as the
        // renderers allow.
        timer->AddTimer(tq::monotonic_ms() + TQ_HOLD_REDRAW_MS,
                        &CNetStreamPlay::TimeLineRenderWorkItem, this);
        return 0;
    }
    if (m_bRealTime)
        return RenderNowLocked(runHere);

    const __TQ_FRAME_S__& head = m_pictures.front()->data()->head;
    TQPacingInput in;
    in.type = char(head.type);
    in.ts = head.timestamp;
    in.nowUs = monotonicUsAtMs();
    in.live = m_nKind == TQPLAY_LIVE_STREAM;
    in.cushionMs = m_nCushion;
    in.mode = mode;
    for (auto it = m_frames.rbegin(); it != m_frames.rend(); ++it) {
        if (*it) {
            in.framesQueued = true;
            in.lastQueuedTs = (*it)->data()->timestamp;
            break;
        }
    }
    const TQPacingResult r = TQPaceStep(m_pace, in);
    if (!r.atOnce && !timer->failed()) {
        timer->AddTimer(r.dueMs, &CNetStreamPlay::TimeLineRenderWorkItem, this);
        return 0;
    }
    return RenderNowLocked(runHere);
}

int CNetStreamPlay::RenderNowLocked(bool* runHere)
{
    if (runHere) {
        *runHere = true; // the calling work item renders once it has let go of the mutex
        return 0;
    }
    return AddWorkLocked(&CNetStreamPlay::RenderWorkItem, m_bRenderScheduled);
}

void CNetStreamPlay::UpdateRenders(__TQ_DEC_FRAME_S__* pic, const CHeldPictureRef* hold)
{
    tq_lock_guard<tq_mutex> lock(m_renderMutex);
    for (CBaseRender* r : m_renders) {
        if (hold)
            r->UpdateHeld(pic, *hold);
        else
            r->Update(pic);
    }
}

void CNetStreamPlay::ReplaceCurrentPicture(Picture* picture)
{
    tq_lock_guard<tq_mutex> lock(m_curPicMutex);
    FreePicture(m_pCurPicture);
    m_pCurPicture = picture;
    m_bHasCurPicture = picture != nullptr;
}

void CNetStreamPlay::Render()
{
    while (RenderOne()) {
    }
}

bool CNetStreamPlay::RenderOne()
{
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        if (m_bRenderRunning)
            return false;
        m_bRenderRunning = true;
    }

    if (m_nPlayMode.load() == TQ_MODE_PAUSE && m_bPlaying.load()) {
        UpdateRenders(&m_blackPicture);
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_bRenderRunning = false;
        m_bRenderScheduled = false;
        CSysMMTimerMngr* timer = Singleton<CSysMMTimerMngr>::instance();
        if (m_bPlaying.load() && m_nPlayMode.load() == TQ_MODE_PAUSE && !timer->failed()) {
            m_bRenderScheduled = true;
            timer->AddTimer(nextPauseRedrawMs(), &CNetStreamPlay::TimeLineRenderWorkItem, this);
        }
        m_workDone.NotifyAll();
        return false;
    }

    const int mode = m_nPlayMode.load();
    if (mode != TQ_MODE_HOLD && m_bPlaying.load()) {
        Picture* taken = nullptr;
        {
            tq_lock_guard<tq_mutex> lock(m_queueMutex);
            if (!m_pictures.empty()) {
                taken = m_pictures.front();
                m_pictures.pop_front();
                if (m_pictures.size() + m_nDecodeRoom <= m_nPictureLimit)
                    ScheduleDecodeLocked();
            }
        }
        if (taken)
            ReplaceCurrentPicture(taken);
    } else if (mode == TQ_MODE_HOLD && m_bPlaying.load()) {
        // A held picture waits for a step: the queue fills up meanwhile, so
        // that the steps that follow are shown at once.
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        ScheduleDecodeLocked();
    }
    if (mode == TQ_MODE_STEP) {
        int expected = TQ_MODE_STEP;
        m_nPlayMode.compare_exchange_strong(expected, TQ_MODE_HOLD);
    }

    {
        tq_lock_guard<tq_mutex> lock(m_curPicMutex);
        if (m_pCurPicture) {
            __TQ_PICTURE_S__* p = m_pCurPicture->data();
            UpdateRenders(&p->pic, tqplay::netstream::isHeld(m_pCurPicture)
                                       ? tqplay::netstream::holdOf(m_pCurPicture)
                                       : nullptr);
            UpdateStatistics(p->head);
        }
    }

    bool again = false;
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_bRenderRunning = false;
    m_bRenderScheduled = false;
    m_bHeadAnnounced = false;
    if (m_bPlaying.load()) {
        if (!m_pSyncOwner)
            TriggerRenderWithoutLock(&again);
        else if (!m_pictures.empty())
            AnnounceHeadLocked();
        else if (m_bEndSeen)
            AnnounceEndLocked();
    }
    m_workDone.NotifyAll();
    return again;
}
