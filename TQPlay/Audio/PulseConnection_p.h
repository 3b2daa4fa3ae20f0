// The process's one connection to the PulseAudio server: a threaded main
// loop that runs for the life of the process and a context that is made again
// when the server was missing or went away. Streams use its lock for every
// call into libpulse; their callbacks run on its thread with the lock held.
#pragma once

#include <pulse/pulseaudio.h>

#include <functional>

namespace tqpulse {

class Connection {
public:
    static Connection& instance();

    void Lock();
    void Unlock();
    // Wakes every waiter (from a callback).
    void Signal();

    // With the lock held, once: connects when not connected. False when no
    // server answered in time; the next call tries again. The server is never
    // started on our behalf.
    bool EnsureReadyLocked();
    // With the lock held: waits until done() holds, at most ms milliseconds.
    bool WaitLocked(const std::function<bool()>& done, unsigned ms);

    // With the lock held, the streams: a new one of this format whose state
    // changes wake the waiters (null without a server or for a format the
    // server cannot take); the wait for one just connected (false when it
    // failed or took too long); its end, callbacks cleared first so that
    // none runs once the lock is let go.
    pa_stream* NewStreamLocked(const char* name, const pa_sample_spec& sampleSpec);
    bool WaitStreamReadyLocked(pa_stream* s);
    static void ReleaseStreamLocked(pa_stream* s);

    pa_context* Context() const { return m_context; }
    pa_mainloop_api* Api() const { return pa_threaded_mainloop_get_api(m_loop); }

    // How long a connection or a new stream may take before we give up.
    static constexpr unsigned kConnectMs = 3000;

private:
    Connection();
    void DropContextLocked();

    pa_threaded_mainloop* m_loop = nullptr;
    bool m_bRunning = false;
    pa_context* m_context = nullptr;
};

// Holds the connection's lock for a scope.
class Locker {
public:
    Locker() { Connection::instance().Lock(); }
    ~Locker() { Connection::instance().Unlock(); }
    Locker(const Locker&) = delete;
    Locker& operator=(const Locker&) = delete;
};

} // namespace tqpulse
