// One pending request of a device connection, living on its requester's stack.
#pragma once

#include "MsgBuf.h"
#include "MsgHeadWrap.h"
#include "Threadpool/tq_sync.h"

#include <atomic>

class MsgTransaction {
public:
    // The reply, when one is taken, is copied into reply.
    MsgTransaction(const MsgHeadWrap& request, MsgBuf& reply) : m_request(request), m_reply(reply) {}
    MsgTransaction(const MsgTransaction&) = delete;
    MsgTransaction& operator=(const MsgTransaction&) = delete;

    // Takes msg when its type, subtype and sequence number are the request's.
    bool TryRsp(const MsgBuf& msg);

    bool Answered() const { return m_answered.load(std::memory_order_acquire); }
    int Wait(unsigned ms) { return m_event.Wait(ms); }
    void Wake() { m_event.Set(); }
    const MsgHeadWrap& Request() const { return m_request; }
    const MsgBuf& Reply() const { return m_reply; }

private:
    MsgHeadWrap m_request;
    MsgBuf& m_reply;
    tq_event m_event{0, 0};
    std::atomic<bool> m_answered{false};
};
