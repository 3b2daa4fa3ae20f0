// Requests on the command connection: a send under the send lock while
// logged in, and the transaction that registers a request, sends it and
// waits for its reply.
#include "DevConnection.h"

#include "MsgCodec.h"
#include "MsgTransaction.h"

bool DevConnection::SendReq(const MsgHeadWrap& head, const void* body)
{
    return m_command.SendWhileSet(m_loggedIn, head, body);
}

bool DevConnection::Transaction(const MsgHeadWrap& head, const void* body, MsgBuf& reply,
                                unsigned ms)
{
    MsgTransaction t(head, reply);
    return Transaction(t, body, ms);
}

namespace {
// The requester's thread is the one that reads it (TQNetTakeLastRequest).
thread_local TQNetRequestResult t_lastRequest{TQNetRequestNone, 0};
} // namespace

TQNetRequestResult DevConnection::TakeLastRequest()
{
    const TQNetRequestResult r = t_lastRequest;
    t_lastRequest = {TQNetRequestNone, 0};
    return r;
}

bool DevConnection::Transaction(MsgTransaction& t, const void* body, unsigned ms)
{
    m_transactions.Req(t);
    const bool sent = SendReq(t.Request(), body);
    bool result = sent;
    bool woken = false;
    if (sent && ms != 0) {
        woken = t.Wait(ms) != 0;
        result = t.Answered();
    }
    m_transactions.Clear(t);
    if (!sent)
        t_lastRequest = {TQNetRequestNotSent, 0};
    else if (ms == 0 || result)
        t_lastRequest = {TQNetRequestAnswered, ms == 0 ? 0u : uint32_t(t.Reply().Head().AckFlag)};
    else
        // Woken without an answer: the session ended and cleared the
        // waiting transactions.
        t_lastRequest = {woken || !IsLoggedIn() ? TQNetRequestLost : TQNetRequestTimedOut, 0};
    return result;
}
