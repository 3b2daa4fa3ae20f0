/*
 * Hands a matching reply to its waiting requester: the copy first, then the flag, then the wake.
 */
#include "MsgTransaction.h"

bool MsgTransaction::TryRsp(const MsgBuf& msg)
{
    const MsgHeadWrap& h = msg.Head();
    if (h.MsgType != m_request.MsgType || h.MsgSubType != m_request.MsgSubType
        || h.Seq != m_request.Seq)
        return false;
    m_reply = msg;
    m_answered.store(true, std::memory_order_release);
    m_event.Set();
    return true;
}
