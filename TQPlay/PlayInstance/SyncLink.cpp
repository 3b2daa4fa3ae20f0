/*
 * Stores the owner and the announced head under the queue mutex, writing the head before setting
 * the event, so that a group woken by it reads the new one.
 */
#include "SyncLink.h"

void CSyncLink::SetOwner(CSyncPlay* owner)
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_pOwner = owner;
}

CSyncPlay* CSyncLink::Owner()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_pOwner;
}

CSyncMember::SyncHead CSyncLink::Head()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return CSyncMember::SyncHead{m_nHeadTime, m_bHeadIsI};
}

void CSyncLink::AnnounceHeadLocked(const __TQ_FRAME_S__& head)
{
    m_nHeadTime = head.time;
    m_bHeadIsI = head.type == TQ_FRAME_I;
    m_bHeadAnnounced = true;
    m_picReady.Set();
}

void CSyncLink::AnnounceEndLocked()
{
    // The announced flag stays as it is: kNoHead alone makes WantsHeadLocked true.
    m_nHeadTime = kNoHead;
    m_bHeadIsI = false;
    m_picReady.Set();
}

void CSyncLink::ResetLocked()
{
    m_bHeadAnnounced = false;
    m_nHeadTime = kNoHead;
    m_bHeadIsI = false;
    m_picReady.Reset();
}
