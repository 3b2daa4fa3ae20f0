// What a stream play instance tells its caller, beside its pictures: its
// messages, among them what its recording reports, and the recording's
// cross-day notice.
//
// Messages raised under the instance's queue mutex wait here, each code once,
// until the caller has released it and sends them; every message goes out
// with no lock held, so that its receiver may call straight back into the
// instance. The cross-day callback is guarded by a mutex of its own, taken
// with none of the instance's held.
#pragma once

#include "PlayMessageSink.h"
#include "StreamRecorder.h"
#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

class CStreamMessages {
public:
    enum : unsigned {
        kWantData = 1,      // a queue that overflowed has drained: deliver again
        kEnd = 11,          // the end of the stream was taken
        kShortage = 21,     // resources ran short
        kSwitchFailed = 31, // the recording's next file could not be made
        kWriteFailed = 32,  // a frame could not be written to the recording
    };

    static constexpr int kMaxPending = 8;

    struct Pending {
        unsigned codes[kMaxPending] = {};
        int count = 0;
    };

    CPlayMessageSink& Sink() { return m_sink; }
    void Send(unsigned code) { m_sink.Send(code); }

    // Queue mutex held: a message to send once it is released; a code that
    // waits already, or one beyond the room, is left out.
    void QueueLocked(unsigned code);
    // Queue mutex held: the waiting messages, which wait no more.
    Pending TakeLocked();
    void ClearLocked() { m_pending.count = 0; }

    void SetCrossDay(TQPlayMessageCallback callback, void* user);
    // The recording crossed midnight times times; the notice reaches its
    // receiver whatever the message window holds.
    void SendCrossDay(unsigned code, int times);
    // What a recording counted under the queue mutex, once it is released.
    void SendRecordNotes(const CStreamRecorder::Notes& notes);

private:
    CPlayMessageSink m_sink;
    Pending m_pending; // guarded by the instance's queue mutex

    tq_mutex m_mutex;
    TQPlayMessageCallback m_crossDay = nullptr;
    void* m_crossDayUser = nullptr;
};
