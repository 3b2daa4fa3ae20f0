// A sound system for tests: the sink keeps every piece written and hands
// pieces back only when the test plays them out; the source delivers what the
// test gives it. Factories put them behind the real output and capture.
#pragma once

#include "Audio/PcmDevice.h"
#include "Audio/PulseAudioCapture.h"
#include "Audio/PulseAudioPlay.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace fakepcm {

class Sink : public CPcmSink {
public:
    struct Opened {
        TQPcmFormat format;
        double level;
    };

    int Open(const TQPcmFormat& format, double level, PieceDone done, void* user) override
    {
        std::lock_guard<std::mutex> lock(m);
        if (refuse)
            return -1;
        m_open = true;
        m_done = done;
        m_user = user;
        m_queued = 0;
        m_level = level;
        opens.push_back({format, level});
        return 0;
    }
    void Close() override
    {
        std::lock_guard<std::mutex> lock(m);
        m_open = false;
        m_done = nullptr;
        m_queued = 0;
    }
    int Write(const void* pcm, size_t bytes) override
    {
        std::lock_guard<std::mutex> lock(m);
        if (!m_open)
            return -1;
        const auto* s = static_cast<const int16_t*>(pcm);
        pieces.emplace_back(s, s + bytes / 2);
        ++m_queued;
        return 0;
    }
    void SetLevel(double level) override
    {
        std::lock_guard<std::mutex> lock(m);
        m_level = level;
    }

    // The sound system takes every queued piece.
    void PlayOut()
    {
        std::lock_guard<std::mutex> lock(m);
        for (; m_queued > 0; --m_queued)
            if (m_done)
                m_done(m_user);
    }
    double Level()
    {
        std::lock_guard<std::mutex> lock(m);
        return m_level;
    }
    bool IsOpen()
    {
        std::lock_guard<std::mutex> lock(m);
        return m_open;
    }
    size_t PieceCount()
    {
        std::lock_guard<std::mutex> lock(m);
        return pieces.size();
    }

    std::mutex m;
    bool refuse = false; // no sound system: every Open fails
    std::vector<Opened> opens;
    std::vector<std::vector<int16_t>> pieces;

private:
    bool m_open = false;
    PieceDone m_done = nullptr;
    void* m_user = nullptr;
    int m_queued = 0;
    double m_level = 1.0;
};

class Source : public CPcmSource {
public:
    int Open(const TQPcmFormat& format, Delivered delivered, void* user) override
    {
        std::lock_guard<std::mutex> lock(m);
        if (refuse)
            return -1;
        m_delivered = delivered;
        m_user = user;
        opens.push_back(format);
        return 0;
    }
    void Close() override
    {
        std::lock_guard<std::mutex> lock(m);
        m_delivered = nullptr;
    }
    // Hands recorded PCM over as the sound system would; false when closed.
    // Runs the delivery under the lock, so Close waits for it.
    bool Deliver(const void* pcm, size_t bytes)
    {
        std::lock_guard<std::mutex> lock(m);
        if (!m_delivered)
            return false;
        m_delivered(pcm, bytes, m_user);
        return true;
    }

    std::mutex m;
    bool refuse = false;
    std::vector<TQPcmFormat> opens;

private:
    Delivered m_delivered = nullptr;
    void* m_user = nullptr;
};

inline std::atomic<Sink*> lastSink{nullptr};
inline std::atomic<Source*> lastSource{nullptr};

inline CBaseAudio* MakeOutput()
{
    auto* s = new Sink;
    lastSink = s;
    return new CPulseAudioPlay(s);
}

inline CBaseAudio* MakeCapture()
{
    auto* s = new Source;
    lastSource = s;
    return new CPulseAudioCapture(s);
}

} // namespace fakepcm
