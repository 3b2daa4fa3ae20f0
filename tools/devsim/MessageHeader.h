// The 16-byte header in front of every protocol message, on the command
// connection, on side connections and in search datagrams.
#pragma once

#include <cstddef>
#include <cstdint>

namespace devsim {

struct MessageHeader {
    static constexpr size_t kSize = 16;
    static constexpr uint8_t kScrambled = 2;

    uint8_t mode = 0;      // bits 0-1 of byte 0; 2 = scrambled
    uint8_t extLength = 0; // byte 0 & 0xFC: extension bytes after the header
    uint8_t reserved = 0;  // byte 1
    uint16_t ack = 0;
    uint16_t type = 0;
    uint16_t subtype = 0;
    uint32_t size = 0; // body bytes, the extension not counted
    uint32_t seq = 0;

    bool scrambled() const { return mode == kScrambled; }

    // Plain header bytes; scrambling is the message codec's business.
    void encode(uint8_t* out) const;
    static MessageHeader decode(const uint8_t* in);
};

} // namespace devsim
