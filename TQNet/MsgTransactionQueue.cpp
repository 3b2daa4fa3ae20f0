/*
 * Matches received messages to waiting requests under one mutex; the list holds bare pointers, so
 * a requester must take its transaction out before it goes away.
 */
#include "MsgTransactionQueue.h"

#include "MsgTransaction.h"

#include <algorithm>

void MsgTransactionQueue::Req(MsgTransaction& t)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_list.push_back(&t);
}

bool MsgTransactionQueue::Rsp(const MsgBuf& msg)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    // An answered request stays listed and is skipped, so a repeated reply cannot overwrite the
    // first.
    for (MsgTransaction* t : m_list)
        if (!t->Answered() && t->TryRsp(msg))
            return true;
    return false;
}

void MsgTransactionQueue::Clear()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    for (MsgTransaction* t : m_list)
        t->Wake();
    m_list.clear();
}

void MsgTransactionQueue::Clear(MsgTransaction& t)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_list.erase(std::remove(m_list.begin(), m_list.end(), &t), m_list.end());
    t.Wake();
}

size_t MsgTransactionQueue::Pending()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return m_list.size();
}
