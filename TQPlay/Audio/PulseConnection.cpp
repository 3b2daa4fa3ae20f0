/*
 * Turns libpulse's asynchronous connection and stream setup into calls that block for a bounded
 * time. State callbacks do nothing but signal the main loop; WaitLocked, called with the lock
 * held, wakes on that and tests its condition again. NewStreamLocked brings up the shared context
 * before making a stream, which the caller then connects, passes to WaitStreamReadyLocked and
 * finally gives to ReleaseStreamLocked.
 */
#include "PulseConnection_p.h"

#include <pulse/rtclock.h>

namespace tqpulse {

namespace {

// Lives on the stack of WaitLocked, so its timer has to be freed before that function returns.
struct Deadline {
    Connection* connection;
    bool passed = false;
};

void OnDeadline(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* user)
{
    auto* d = static_cast<Deadline*>(user);
    d->passed = true;
    d->connection->Signal();
}

void OnContextState(pa_context*, void* user)
{
    static_cast<Connection*>(user)->Signal();
}

void OnStreamState(pa_stream*, void* user)
{
    static_cast<Connection*>(user)->Signal();
}

} // namespace

Connection& Connection::instance()
{
    // Never destroyed: its thread may still serve a stream while the
    // process exits.
    static Connection* c = new Connection;
    return *c;
}

Connection::Connection()
{
    m_loop = pa_threaded_mainloop_new();
    // If the loop can't start, the flag stays false: Lock and Unlock then do nothing and
    // EnsureReadyLocked fails at once.
    if (m_loop && pa_threaded_mainloop_start(m_loop) == 0)
        m_bRunning = true;
}

void Connection::Lock()
{
    if (m_bRunning)
        pa_threaded_mainloop_lock(m_loop);
}

void Connection::Unlock()
{
    if (m_bRunning)
        pa_threaded_mainloop_unlock(m_loop);
}

void Connection::Signal()
{
    pa_threaded_mainloop_signal(m_loop, 0);
}

bool Connection::WaitLocked(const std::function<bool()>& done, unsigned ms)
{
    if (done())
        return true;
    if (!m_bRunning || !m_context)
        return false;
    Deadline deadline{this};
    // The deadline is absolute on the monotonic clock: 3000 ms becomes now + 3,000,000 µs.
    pa_time_event* e = pa_context_rttime_new(m_context, pa_rtclock_now() + pa_usec_t(ms) * 1000u,
                                             &OnDeadline, &deadline);
    if (!e)
        return false;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(m_loop);
    // The wait lets go of the lock while it sleeps, and a signal meant for another waiter ends it
    // too, hence the loop around it.
    while (!done() && !deadline.passed)
        pa_threaded_mainloop_wait(m_loop);
    api->time_free(e);
    // Tested once more, so a condition met just as the deadline passed still counts as success.
    return done();
}

bool Connection::EnsureReadyLocked()
{
    if (!m_bRunning)
        return false;
    // A failed or terminated context can't be connected again, so it is replaced by a new one.
    if (m_context && !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context)))
        DropContextLocked();
    if (!m_context) {
        m_context = pa_context_new(pa_threaded_mainloop_get_api(m_loop), "tqplay");
        if (!m_context)
            return false;
        pa_context_set_state_callback(m_context, &OnContextState, this);
        if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            DropContextLocked();
            return false;
        }
    }
    // Another caller may be waiting on the same attempt, and may give it up
    // while this one waits: the context is looked up afresh each time.
    WaitLocked(
        [this] {
            return !m_context || pa_context_get_state(m_context) == PA_CONTEXT_READY ||
                   !PA_CONTEXT_IS_GOOD(pa_context_get_state(m_context));
        },
        kConnectMs);
    if (m_context && pa_context_get_state(m_context) == PA_CONTEXT_READY)
        return true;
    // An attempt still pending at the timeout is dropped as well, so the next call starts afresh.
    if (m_context)
        DropContextLocked();
    return false;
}

pa_stream* Connection::NewStreamLocked(const char* name, const pa_sample_spec& sampleSpec)
{
    // The format is tested first: an invalid one returns without waiting for a server.
    if (!pa_sample_spec_valid(&sampleSpec) || !EnsureReadyLocked())
        return nullptr;
    pa_stream* s = pa_stream_new(m_context, name, &sampleSpec, nullptr);
    if (s)
        pa_stream_set_state_callback(s, &OnStreamState, this);
    return s;
}

bool Connection::WaitStreamReadyLocked(pa_stream* s)
{
    WaitLocked(
        [s] {
            // A stream that was never connected isn't "good" either, so connect it before calling
            // this or the wait ends immediately with false.
            const pa_stream_state_t st = pa_stream_get_state(s);
            return st == PA_STREAM_READY || !PA_STREAM_IS_GOOD(st);
        },
        kConnectMs);
    return pa_stream_get_state(s) == PA_STREAM_READY;
}

void Connection::ReleaseStreamLocked(pa_stream* s)
{
    pa_stream_set_state_callback(s, nullptr, nullptr);
    pa_stream_set_write_callback(s, nullptr, nullptr);
    pa_stream_set_read_callback(s, nullptr, nullptr);
    pa_stream_disconnect(s);
    pa_stream_unref(s);
}

void Connection::DropContextLocked()
{
    // Cleared first, since disconnecting changes the state and would call back. The context must
    // not be null here.
    pa_context_set_state_callback(m_context, nullptr, nullptr);
    pa_context_disconnect(m_context);
    pa_context_unref(m_context);
    m_context = nullptr;
}

} // namespace tqpulse
