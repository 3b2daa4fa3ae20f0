// Where a play instance's messages go: a callback with its user pointer, or
// nowhere while a message window is set (this platform posts no window
// messages). A message is delivered on the caller's thread with no lock held,
// so the receiver may call straight back into the instance.
#pragma once

#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

class CPlayMessageSink {
public:
    // The user pointer is shared by both setters.
    void SetWindow(void* window, unsigned number, void* user)
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_window = window;
        m_number = number;
        m_user = user;
    }

    void SetCallback(TQPlayMessageCallback callback, void* user)
    {
        tq_lock_guard<tq_mutex> lock(m_mutex);
        m_callback = callback;
        m_user = user;
    }

    void Send(unsigned code)
    {
        TQPlayMessageCallback callback = nullptr;
        void* user = nullptr;
        {
            tq_lock_guard<tq_mutex> lock(m_mutex);
            if (!m_window) {
                callback = m_callback;
                user = m_user;
            }
        }
        if (callback)
            callback(code, user);
    }

private:
    tq_mutex m_mutex;
    void* m_window = nullptr;
    unsigned m_number = 0; // kept for the caller, never read
    void* m_user = nullptr;
    TQPlayMessageCallback m_callback = nullptr;
};
