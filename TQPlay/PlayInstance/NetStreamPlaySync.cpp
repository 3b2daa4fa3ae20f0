// CNetStreamPlay: the link to a synchronised playback. A member never paces
// itself: it announces its first queued picture (or its end) and renders when
// its owner hands it a render.
#include "NetStreamPlay.h"

void CNetStreamPlay::SetSyncOwner(CSyncPlay* owner)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_pSyncOwner = owner;
}

CSyncPlay* CNetStreamPlay::SyncOwner()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_pSyncOwner;
}

CNetStreamPlay::SyncHead CNetStreamPlay::Head()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return SyncHead{m_nHeadTime, m_bHeadIsI};
}

bool CNetStreamPlay::RenderForOwner()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_bRenderScheduled.load())
        return false;
    m_bRenderScheduled = true;
    return AddWorkLocked(&CNetStreamPlay::RenderWorkItem, m_bRenderScheduled) == 0;
}

void CNetStreamPlay::AnnounceHeadLocked()
{
    const __TQ_FRAME_S__& head = m_pictures.front()->data()->head;
    m_nHeadTime = head.time;
    m_bHeadIsI = head.type == TQ_FRAME_I;
    m_bHeadAnnounced = true;
    m_picReady.Set();
}

void CNetStreamPlay::AnnounceEndLocked()
{
    m_nHeadTime = ~uint64_t(0);
    m_bHeadIsI = false;
    m_picReady.Set();
}
