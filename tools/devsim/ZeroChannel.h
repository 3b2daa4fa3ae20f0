// The zero channel of a simulated device: one stream (stream type 4 of
// channel 0) that shows several channels side by side, and how the device
// composes it. Message 336, subtype 0, is told apart by its body alone: a
// 40-byte body of zeros asks for the state, which the device answers with
// its state record; a 32-byte switch command (framed, as every simple
// command, by its own size before it) shows one channel alone or the
// composite again, and is not answered. Thread-safe: sessions write, tests
// and the console read.
#pragma once

#include "ByteOrder.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

struct ZeroChannelConfig {
    uint8_t layout = 4;             // pictures in the composite: 1, 4, 6, 8, 9 or 16
    std::vector<uint8_t> positions; // channel at each picture position; the rest empty (32)
};

class ZeroChannel {
public:
    static constexpr uint16_t MessageType = 336;
    static constexpr size_t QueryLength = 40;
    static constexpr size_t CommandLength = 32;
    static constexpr uint8_t Empty = 32;

    struct State {
        uint8_t layout = 4;
        uint8_t single = 0;          // 1 while one channel shows alone
        uint8_t shown = 200;         // the channel shown alone, 200 for the composite
        uint8_t positions[32] = {};  // channel per picture position, 32 = empty
    };
    struct Switch {
        uint8_t mode = 0;
        uint8_t channel = 0;
    };

    void configure(const ZeroChannelConfig& config);
    // The zero-channel record's layout index (0 to 5) of a picture count
    // (1, 4, 6, 8, 9, 16), and back; 0 and 4 for others.
    static int layoutIndex(uint8_t pictures);
    static uint8_t layoutPictures(int index);
    // A stored zero-channel record (96 bytes): its layout and positions.
    static ZeroChannelConfig fromRecord(const Bytes& record);

    // Whether a body is the state query, or a switch command (out: its
    // mode and channel).
    static bool isQuery(const Bytes& body);
    static bool parseSwitch(const Bytes& body, Switch* out);

    // The state record, 40 bytes: u32 40, layout at 4, single flag at 5,
    // 32 positions at 8.
    Bytes answer() const;
    void apply(const Switch& s);
    State state() const;
    std::string describe() const;

private:
    mutable std::mutex m_mutex;
    State m_state;
};

} // namespace devsim
