#include "DevSession.h"

bool DevSession::Attach(const std::shared_ptr<DevSessionList>& list)
{
    if (!list || !list->Add(this))
        return false;
    m_list = list;
    return true;
}

void DevSession::Leave()
{
    if (m_list)
        m_list->StopAndRemove(this);
    else
        Stop();
}

bool DevSessionList::Add(DevSession* s)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (m_closed)
        return false;
    m_sessions.push_back(s);
    return true;
}

void DevSessionList::StopAndRemove(DevSession* s)
{
    // The stop runs under the lock: a StopAll cannot free the connection
    // while this session's tasks still read it, and the two never stop one
    // session at the same time.
    tq_lock_guard<tq_mutex> lock(m_mutex);
    s->Stop();
    m_sessions.remove(s);
}

void DevSessionList::StopAll()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_closed = true;
    for (DevSession* s : m_sessions)
        s->Stop();
    m_sessions.clear();
}

size_t DevSessionList::Count()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return m_sessions.size();
}
