// A PCM sink on the default PulseAudio sink: one playback stream per Open,
// playing from the first byte written, so that a starved stream resumes with
// the next piece instead of waiting for more.
//
// A piece counts as done once its own length of time has passed since it
// began to play: the server's read requests come late and in bursts around a
// stream's start, and would hold pieces that were long heard. So a player
// that keeps at most ten pieces queued is never more than ten pieces ahead of
// the clock, and the server's buffer, capped a little above that, drops
// rather than let the delay grow while its sink does not play.
#pragma once

#include "PcmDevice.h"

#include <pulse/pulseaudio.h>

class CPulsePcmSink : public CPcmSink {
public:
    CPulsePcmSink() = default;
    ~CPulsePcmSink() override;

    int Open(const TQPcmFormat& format, double level, PieceDone done, void* user) override;
    void Close() override;
    int Write(const void* pcm, size_t bytes) override;
    void SetLevel(double level) override;

private:
    static void OnDue(pa_mainloop_api* api, pa_time_event* e, const struct timeval* tv, void* self);
    void CloseLocked();
    void ReleaseDue();

    static constexpr int kRing = 16; // more than the pieces a player keeps queued

    pa_stream* m_stream = nullptr;
    pa_sample_spec m_spec{};
    bool m_corked = false;
    PieceDone m_done = nullptr;
    void* m_user = nullptr;
    // When each queued piece will have played (monotonic µs), oldest first,
    // and the timer that fires at the first of them.
    pa_usec_t m_due[kRing] = {};
    int m_first = 0;
    int m_count = 0;
    pa_time_event* m_timer = nullptr;
};
