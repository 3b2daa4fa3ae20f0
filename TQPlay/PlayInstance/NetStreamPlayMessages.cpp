// CNetStreamPlay: messages to the owner and the process-wide report of a
// resource shortage.
#include "NetStreamPlay.h"

namespace {

enum : unsigned { kMsgShortage = 21 };

} // namespace

void CNetStreamPlay::ClearFlag(int flags)
{
    // Flags 1 or 3 reset the counter as well, while 0 or 2 leave it and clear only the mark below.
    if (flags & 1)
        s_lack_resource.store(0);
    tq_lock_guard<tq_mutex> lock(s_mutex_has_send_to_app);
    s_has_send_to_app = false;
}

void CNetStreamPlay::NotifyShortage(CNetStreamPlay* self)
{
    bool send = false;
    {
        tq_lock_guard<tq_mutex> lock(s_mutex_has_send_to_app);
        // Test and set share one lock, so of several threads reporting together just one sends.
        if (!s_has_send_to_app) {
            s_has_send_to_app = true;
            send = true;
        }
    }
    // Sent after the lock is released, since a receiver may call ClearFlag, which takes the same
    // mutex.
    if (send && self)
        self->SendMessage(kMsgShortage);
}

void CNetStreamPlay::QueueMessageLocked(unsigned code)
{
    // A code already waiting is not queued again, so it goes out once per delivery; DecodeOne
    // empties the list.
    for (int i = 0; i < m_nPendingMsgs; ++i)
        if (m_pendingMsgs[i] == code)
            return;
    // When the array is full the code is dropped; DecodeOne's equally sized copy relies on this
    // bound.
    if (m_nPendingMsgs < int(sizeof(m_pendingMsgs) / sizeof(m_pendingMsgs[0])))
        m_pendingMsgs[m_nPendingMsgs++] = code;
}

void CNetStreamPlay::SendMessage(unsigned code)
{
    m_messages.Send(code);
}

int CNetStreamPlay::SetCallbackMessage(void* window, unsigned number, void* user)
{
    m_messages.SetWindow(window, number, user);
    return 0;
}

int CNetStreamPlay::SetCallbackMessageEx(TQPlayMessageCallback callback, void* user)
{
    m_messages.SetCallback(callback, user);
    return 0;
}

int CNetStreamPlay::SetCrossDayCallbackMessageEx(TQPlayMessageCallback callback, void* user)
{
    // DeliverRecordNotes copies both fields under this mutex, so it never pairs one callback with
    // another's user.
    tq_lock_guard<tq_mutex> lock(m_sinkMutex);
    m_pCrossDayCallback = callback;
    m_pCrossDayUser = user;
    return 0;
}
