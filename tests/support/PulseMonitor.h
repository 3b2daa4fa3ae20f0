// The PulseAudio null sink of the audio tests, reached without our own sound
// code: a recorder of its monitor and a player of a tone into it. Both need
// the private server that scripts/test starts (PULSE_SERVER); without it they
// report that they could not connect, and never start a server themselves.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

struct pa_simple;

namespace tqtest {

// Records the null sink's monitor as 8 kHz mono 16-bit samples.
class PulseMonitor {
public:
    static constexpr unsigned kRate = 8000;

    PulseMonitor();
    ~PulseMonitor();
    PulseMonitor(const PulseMonitor&) = delete;
    PulseMonitor& operator=(const PulseMonitor&) = delete;

    // False when there is no server with the null sink; error() says why.
    bool ok() const { return m_s != nullptr; }
    const std::string& error() const { return m_error; }

    // Drops what was recorded so far.
    void Flush();
    // The next ms milliseconds of sound; blocks while they are played.
    std::vector<int16_t> Read(unsigned ms);

private:
    pa_simple* m_s = nullptr;
    std::string m_error;
};

// Plays 16-bit mono samples at 8 kHz into the null sink, over and over, from
// a thread of its own until destroyed.
class PulseTonePlayer {
public:
    explicit PulseTonePlayer(std::vector<int16_t> samples);
    ~PulseTonePlayer();
    PulseTonePlayer(const PulseTonePlayer&) = delete;
    PulseTonePlayer& operator=(const PulseTonePlayer&) = delete;

    bool ok() const { return m_s != nullptr; }

private:
    pa_simple* m_s = nullptr;
    std::vector<int16_t> m_samples;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// The server the tests may use: PULSE_SERVER, or empty when it is not set
// (then the audio tests do not run: they must not reach a desktop's server).
std::string PrivatePulseServer();

} // namespace tqtest
