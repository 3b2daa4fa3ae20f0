/*
 * Passes an instance's work items to the pools or the timer and waits for them to end. Callers set
 * an item's flag before adding it, and WaitUntilDone returns only once both flags are down.
 */
#include "StreamWork.h"

#include "Threadpool/Singleton.h"
#include "Threadpool/SysMMTimerMngr.h"
#include "Threadpool/sl_task.h"

int CStreamWork::AddLocked(bool decode)
{
    const int rc = decode ? sl_task_add_decode(m_items.decode, m_items.instance)
                          : sl_task_add(m_items.render, m_items.instance);
    if (rc == 0)
        return 0;
    (decode ? m_bDecode : m_bRender) = false;
    m_done.NotifyAll();
    m_shortages.fetch_add(1);
    return -1;
}

int CStreamWork::AddDecodeLocked()
{
    return AddLocked(true);
}

int CStreamWork::AddRenderLocked()
{
    return AddLocked(false);
}

bool CStreamWork::TimerWorks()
{
    return !Singleton<CSysMMTimerMngr>::instance()->failed();
}

void CStreamWork::AddTimedRenderLocked(uint64_t dueMs)
{
    Singleton<CSysMMTimerMngr>::instance()->AddTimer(dueMs, m_items.timedRender, m_items.instance);
}

void CStreamWork::WaitUntilDone(tq_mutex& queueMutex)
{
    if (CSysMMTimerMngr* timer = Singleton<CSysMMTimerMngr>::peek())
        timer->NotifyStopPlay(m_items.instance);
    tq_lock_guard<tq_mutex> lock(queueMutex);
    // The wait gives up the mutex while it sleeps, so that others can clear the flags under it;
    // one flag falling alone does not end it.
    m_done.Wait(queueMutex, [this] { return !m_bDecode.load() && !m_bRender.load(); });
}
