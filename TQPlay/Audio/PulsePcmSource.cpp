/*
 * Records 16-bit PCM and pushes it to a callback. Open connects a stream and waits for it; from
 * then on OnRead runs on the main loop's thread and hands over what has arrived. Close takes the
 * same lock, so once it returns no delivery is running or will follow.
 */
#include "PulsePcmSource.h"

#include "PulseConnection_p.h"

#include <algorithm>

using tqpulse::Connection;
using tqpulse::Locker;

CPulsePcmSource::~CPulsePcmSource()
{
    Close();
}

void CPulsePcmSource::OnRead(pa_stream* s, size_t, void* self)
{
    auto* src = static_cast<CPulsePcmSource*>(self);
    static const unsigned char kSilence[1024] = {};
    for (;;) {
        const void* data = nullptr;
        size_t bytes = 0;
        // Zero bytes means the buffer is empty, and then there is nothing to drop.
        if (pa_stream_peek(s, &data, &bytes) < 0 || bytes == 0)
            return;
        if (src->m_delivered) {
            if (data) {
                src->m_delivered(data, bytes, src->m_user);
            } else {
                // A hole in the recording: as much silence keeps the time.
                for (size_t left = bytes; left > 0;) {
                    // A hole of 2500 bytes goes out as 1024, 1024 and 452.
                    const size_t n = std::min(left, sizeof kSilence);
                    src->m_delivered(kSilence, n, src->m_user);
                    left -= n;
                }
            }
        }
        // Needed after data and holes alike: without it the next peek would return the same
        // fragment again. The data pointer is invalid afterwards.
        pa_stream_drop(s);
    }
}

int CPulsePcmSource::Open(const TQPcmFormat& format, Delivered delivered, void* user)
{
    Connection& pulse = Connection::instance();
    Locker lock;
    CloseLocked();
    const pa_sample_spec sampleSpec{PA_SAMPLE_S16LE, format.sampleRate, format.channels};
    pa_stream* s = pulse.NewStreamLocked("microphone", sampleSpec);
    if (!s)
        return -1;
    // Set before connecting, because the wait below releases the lock and OnRead may already run
    // then.
    m_stream = s;
    m_delivered = delivered;
    m_user = user;
    pa_stream_set_read_callback(s, &CPulsePcmSource::OnRead, this);
    pa_buffer_attr attr;
    attr.maxlength = uint32_t(-1);
    attr.tlength = uint32_t(-1);
    attr.prebuf = uint32_t(-1);
    attr.minreq = uint32_t(-1);
    // 60 ms at 8000 Hz, mono, 2 bytes a sample: 960 bytes.
    attr.fragsize = uint32_t(pa_usec_to_bytes(60000, &sampleSpec)); // one piece at 8 kHz mono
    if (pa_stream_connect_record(s, nullptr, &attr, PA_STREAM_ADJUST_LATENCY) < 0 ||
        !pulse.WaitStreamReadyLocked(s)) {
        CloseLocked();
        return -1;
    }
    return 0;
}

void CPulsePcmSource::Close()
{
    Locker lock;
    CloseLocked();
}

void CPulsePcmSource::CloseLocked()
{
    if (!m_stream)
        return;
    Connection::ReleaseStreamLocked(m_stream);
    m_stream = nullptr;
    m_delivered = nullptr;
}
