// The requests of one device connection that wait for their replies, in
// registration order.
#pragma once

#include "Threadpool/tq_sync.h"

#include <vector>

class MsgBuf;
class MsgTransaction;

class MsgTransactionQueue {
public:
    void Req(MsgTransaction& t);
    // Offers a received message to the waiting requests; true when one took it.
    // The requester's buffer is filled before the requester wakes.
    bool Rsp(const MsgBuf& msg);
    // Wakes every waiting request unanswered and forgets them all.
    void Clear();
    // Forgets one request and wakes it.
    void Clear(MsgTransaction& t);
    size_t Pending();

private:
    tq_mutex m_mutex;
    std::vector<MsgTransaction*> m_list;
};
