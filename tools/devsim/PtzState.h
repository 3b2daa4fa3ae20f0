// What a simulated device's PTZ heads are doing, per channel, as the
// commands of message 101 left them: the running movement or lens action
// with its speed, auto scan, the cruise, and which presets are set and
// which one was called last. Thread-safe: sessions write, tests and the
// console read.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace devsim {

class PtzState {
public:
    struct Channel {
        uint32_t action = 0;  // running command 1-8 or 11-16; 0 when none
        uint32_t speed = 0;   // the speed it was started with
        bool autoScan = false;
        bool cruise = false;
        uint32_t cruiseWord = 0; // the third word of the last cruise start
        std::set<uint32_t> presets; // set and not cleared, 1-255
        uint32_t lastCalled = 0;    // the last preset gone to; 0 when none
    };

    // Takes one command: subtype, then the body's three words.
    void apply(uint32_t command, uint32_t channel, uint32_t second, uint32_t third);
    Channel channel(uint32_t channel) const;
    // One line per channel touched so far, for the console.
    std::string describe() const;

private:
    mutable std::mutex m_mutex;
    std::map<uint32_t, Channel> m_channels;
};

} // namespace devsim
