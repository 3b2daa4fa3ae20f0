// Values both ends of the device protocol must agree on and that no message
// carries: the scrambler's two parameters and the device-family tag of the
// login reply. The network SDK and the device simulator each include this
// header and nothing else of one another, so a codec bug on one side cannot
// hide behind a shared struct. The test vectors below were computed by an
// independent reference of the bit permutation; both sides test against them.
#pragma once

#include <cstdint>

namespace tqproto {

// Where the bit circle's cursor starts: at bit (kScrambleStart mod N) - 1 of
// an N-bit buffer (at bit N - 1 when that remainder is 0). Used for headers
// and bodies alike, for sending and for receiving.
inline constexpr uint32_t kScrambleStart = 19;

// How far the cursor moves before each elimination (taken modulo the bits
// still in the circle). Kept small: every elimination walks this many nodes.
inline constexpr uint32_t kScrambleStep = 7;

// The u16 at offset 6 of every login reply of this device family: the top
// 16 bits of the 64-bit device code (high words read 0x5451xxxx). A reply
// with another value comes from a device of another family and is refused.
inline constexpr uint16_t kDeviceFamilyTag = 0x5451;

// Offset of that tag in the login reply body.
inline constexpr uint32_t kDeviceFamilyTagOffset = 6;

// Scrambler test vectors: encoding `plain` (length bytes) with the values
// above gives `scrambled`; decoding gives plain back.
struct ScrambleVector {
    uint32_t length;
    uint8_t plain[16];
    uint8_t scrambled[16];
};

inline constexpr ScrambleVector kScrambleVectors[] = {
    // One byte, bit 0 (the MSB) set. Elimination order of the 8 bits:
    // 2, 3, 5, 0, 7, 4, 1, 6, so input bit 0 lands on output bit 3.
    {1, {0x80}, {0x10}},
    // The frame magic "TQFm".
    {4, {0x54, 0x51, 0x46, 0x6d}, {0x81, 0x74, 0x87, 0x17}},
    // Bytes 2..15 of a heartbeat request header (type 32, sequence 1): what
    // a scrambled sender permutes; bytes 0 and 1 stay plain.
    {14,
     {0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00},
     {0x00, 0x04, 0x00, 0x00, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}},
    // A short body.
    {7, {0x64, 0x65, 0x76, 0x73, 0x69, 0x6d, 0x00}, {0xef, 0xc5, 0xb0, 0x0a, 0x6d, 0x28, 0x94}},
    {3, {0xff, 0x00, 0x0f}, {0x96, 0xb6, 0x25}},
};

// The whole 16-byte scrambled heartbeat request of the vector above, as it
// goes on the wire: byte 0 holds mode 2 and no extension.
inline constexpr uint8_t kScrambledHeartbeatSeq1[16] = {
    0x02, 0x00, 0x00, 0x04, 0x00, 0x00, 0x80, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

} // namespace tqproto
