#include "PulsePcmSink.h"

#include "PulseConnection_p.h"

#include <pulse/rtclock.h>

#include <algorithm>

namespace {

// What the server is asked to keep between a piece and the speaker, sink
// included: a sink that runs far ahead of its streams starts a new stream
// late and keeps it that late.
constexpr pa_usec_t kLatencyUs = 120000;
// Ten pieces of the most a player queues; beyond them the server drops
// rather than let the delay grow while its sink does not play.
constexpr uint32_t kQueuedBytes = 10 * 960;

pa_cvolume VolumeOf(uint8_t channels, double level)
{
    pa_cvolume v;
    pa_cvolume_set(&v, channels, pa_sw_volume_from_linear(std::clamp(level, 0.0, 1.0)));
    return v;
}

} // namespace

using tqpulse::Connection;
using tqpulse::Locker;

CPulsePcmSink::~CPulsePcmSink()
{
    Close();
}

void CPulsePcmSink::OnDue(pa_mainloop_api*, pa_time_event*, const struct timeval*, void* self)
{
    static_cast<CPulsePcmSink*>(self)->ReleaseDue();
}

int CPulsePcmSink::Open(const TQPcmFormat& format, double level, PieceDone done, void* user)
{
    Connection& pulse = Connection::instance();
    Locker lock;
    CloseLocked();
    const pa_sample_spec sampleSpec{PA_SAMPLE_S16LE, format.sampleRate, format.channels};
    pa_stream* s = pulse.NewStreamLocked("sound", sampleSpec);
    if (!s)
        return -1;
    m_stream = s;
    pa_buffer_attr attr;
    attr.tlength = uint32_t(pa_usec_to_bytes(kLatencyUs, &sampleSpec));
    attr.maxlength = attr.tlength + 2 * kQueuedBytes;
    attr.prebuf = 1; // the server rounds it up to one sample
    attr.minreq = uint32_t(-1);
    attr.fragsize = uint32_t(-1);
    const pa_cvolume volume = VolumeOf(format.channels, level);
    // Corked until the first piece: uncorking makes the sink take the stream
    // in at once instead of after the audio it has already mixed ahead.
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY);
    if (pa_stream_connect_playback(s, nullptr, &attr, flags, &volume, nullptr) < 0 ||
        !pulse.WaitStreamReadyLocked(s)) {
        CloseLocked();
        return -1;
    }
    m_timer = pa_context_rttime_new(pa_stream_get_context(s), PA_USEC_INVALID, &CPulsePcmSink::OnDue, this);
    if (!m_timer) {
        CloseLocked();
        return -1;
    }
    m_spec = sampleSpec;
    m_corked = true;
    m_done = done;
    m_user = user;
    m_first = m_count = 0;
    return 0;
}

void CPulsePcmSink::Close()
{
    Locker lock;
    CloseLocked();
}

void CPulsePcmSink::CloseLocked()
{
    // Callbacks and the timer run under the lock this holds: once they are
    // gone none runs or comes for this stream.
    if (m_timer) {
        Connection::instance().Api()->time_free(m_timer);
        m_timer = nullptr;
    }
    if (!m_stream)
        return;
    Connection::ReleaseStreamLocked(m_stream);
    m_stream = nullptr;
    m_done = nullptr;
    m_count = 0;
}

int CPulsePcmSink::Write(const void* pcm, size_t bytes)
{
    Locker lock;
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY || m_count == kRing)
        return -1;
    if (pa_stream_write(m_stream, pcm, bytes, nullptr, 0, PA_SEEK_RELATIVE) < 0)
        return -1;
    const pa_usec_t now = pa_rtclock_now();
    const pa_usec_t start = m_count > 0 ? std::max(now, m_due[(m_first + m_count - 1) % kRing]) : now;
    const pa_usec_t due = start + pa_bytes_to_usec(bytes, &m_spec);
    m_due[(m_first + m_count) % kRing] = due;
    if (++m_count == 1)
        pa_context_rttime_restart(pa_stream_get_context(m_stream), m_timer, due);
    if (m_corked) {
        m_corked = false;
        if (pa_operation* op = pa_stream_cork(m_stream, 0, nullptr, nullptr))
            pa_operation_unref(op);
    }
    return 0;
}

void CPulsePcmSink::ReleaseDue()
{
    const pa_usec_t now = pa_rtclock_now();
    while (m_count > 0 && m_due[m_first] <= now) {
        m_first = (m_first + 1) % kRing;
        --m_count;
        if (m_done)
            m_done(m_user);
    }
    if (m_count > 0)
        pa_context_rttime_restart(pa_stream_get_context(m_stream), m_timer, m_due[m_first]);
}

void CPulsePcmSink::SetLevel(double level)
{
    Connection& pulse = Connection::instance();
    Locker lock;
    if (!m_stream || pa_stream_get_state(m_stream) != PA_STREAM_READY)
        return;
    const pa_cvolume volume = VolumeOf(m_spec.channels, level);
    pa_operation* op = pa_context_set_sink_input_volume(pulse.Context(), pa_stream_get_index(m_stream),
                                                        &volume, nullptr, nullptr);
    if (op)
        pa_operation_unref(op);
}
