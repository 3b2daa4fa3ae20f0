/*
 * Records from the source tq_null.monitor and plays a looping run of samples into the sink
 * tq_null, both in one sample format on the server that PULSE_SERVER names. The caller pulls
 * recorded sound with blocking reads, while playback runs on a thread of its own from construction
 * to destruction. Without a server neither side connects: reads come back empty and no tone is
 * played.
 */
#include "PulseMonitor.h"

#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdlib>

namespace tqtest {

namespace {

const pa_sample_spec kSpec{PA_SAMPLE_S16LE, PulseMonitor::kRate, 1};
constexpr uint32_t kPieceBytes = 320; // 20 ms

} // namespace

std::string PrivatePulseServer()
{
    const char* s = std::getenv("PULSE_SERVER");
    return s ? s : "";
}

PulseMonitor::PulseMonitor()
{
    const std::string server = PrivatePulseServer();
    if (server.empty()) {
        m_error = "PULSE_SERVER is not set";
        return;
    }
    // The last field is the record fragment size: small, so sound arrives in short pieces; -1
    // leaves the others to the server.
    pa_buffer_attr attr{uint32_t(-1), uint32_t(-1), uint32_t(-1), uint32_t(-1), kPieceBytes};
    int err = 0;
    m_s = pa_simple_new(server.c_str(), "tqtest", PA_STREAM_RECORD, "tq_null.monitor", "monitor", &kSpec,
                        nullptr, &attr, &err);
    if (!m_s)
        m_error = pa_strerror(err);
}

PulseMonitor::~PulseMonitor()
{
    if (m_s)
        pa_simple_free(m_s);
}

// Drops sound recorded but not yet read, so the next Read() starts with what comes after.
void PulseMonitor::Flush()
{
    if (m_s)
        pa_simple_flush(m_s, nullptr);
}

std::vector<int16_t> PulseMonitor::Read(unsigned ms)
{
    std::vector<int16_t> out(size_t(kRate) * ms / 1000);
    // Two bytes per sample; the call blocks until the whole length is recorded.
    if (!m_s || pa_simple_read(m_s, out.data(), out.size() * 2, nullptr) < 0)
        return {};
    return out;
}

PulseTonePlayer::PulseTonePlayer(std::vector<int16_t> samples) : m_samples(std::move(samples))
{
    const std::string server = PrivatePulseServer();
    if (server.empty() || m_samples.empty())
        return;
    // A short buffer: the tone starts and ends soon after the calls do.
    pa_buffer_attr attr{uint32_t(-1), 10 * kPieceBytes, uint32_t(-1), uint32_t(-1), uint32_t(-1)};
    m_s = pa_simple_new(server.c_str(), "tqtest", PA_STREAM_PLAYBACK, "tq_null", "tone", &kSpec, nullptr,
                        &attr, nullptr);
    if (!m_s)
        return;
    m_thread = std::thread([this] {
        size_t at = 0;
        const size_t piece = kPieceBytes / 2;
        while (!m_stop) {
            if (at + piece > m_samples.size())
                at = 0;
            if (pa_simple_write(m_s, m_samples.data() + at, piece * 2, nullptr) < 0)
                return;
            at += piece;
        }
    });
}

PulseTonePlayer::~PulseTonePlayer()
{
    m_stop = true;
    // The thread writes to m_s and sees m_stop only between pieces, so it must end before the
    // stream is freed.
    if (m_thread.joinable())
        m_thread.join();
    if (m_s)
        pa_simple_free(m_s);
}

} // namespace tqtest
