/*
 * Delivers an instance's notices in two stages: what to send is gathered or copied under a lock,
 * and the receiver is called after its release.
 */
#include "StreamMessages.h"

namespace {

// The code the cross-day callback is given.
constexpr unsigned kCrossDayCode = 0;

} // namespace

void CStreamMessages::QueueLocked(unsigned code)
{
    for (int i = 0; i < m_pending.count; ++i)
        if (m_pending.codes[i] == code)
            return;
    if (m_pending.count < kMaxPending)
        m_pending.codes[m_pending.count++] = code;
}

CStreamMessages::Pending CStreamMessages::TakeLocked()
{
    const Pending taken = m_pending;
    // Resetting the count is enough: codes left in the array lie beyond it and are not read.
    m_pending.count = 0;
    return taken;
}

void CStreamMessages::SetCrossDay(TQPlayMessageCallback callback, void* user)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    m_crossDay = callback;
    m_crossDayUser = user;
}

void CStreamMessages::SendCrossDay(unsigned code, int times)
{
    TQPlayMessageCallback callback;
    void* user;
    {
        // Callback and user are copied as a pair, so a change made meanwhile cannot mix two
        // registrations.
        tq_lock_guard<tq_mutex> lock(m_mutex);
        callback = m_crossDay;
        user = m_crossDayUser;
    }
    if (callback)
        for (int i = 0; i < times; ++i)
            callback(code, user);
}

void CStreamMessages::SendRecordNotes(const CStreamRecorder::Notes& notes)
{
    // Each counted failure is sent separately: two failed writes give two messages, where
    // QueueLocked would keep one.
    for (int i = 0; i < notes.switchFailed; ++i)
        Send(kSwitchFailed);
    for (int i = 0; i < notes.writeFailed; ++i)
        Send(kWriteFailed);
    if (notes.crossDay != 0)
        SendCrossDay(kCrossDayCode, notes.crossDay);
}
