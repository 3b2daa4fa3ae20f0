// Writes media frames with their 40-byte "TQFm" headers byte by byte, by the
// documented offsets, independent of any SDK struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tqtest {

struct FrameFields {
    char type = 'P';
    uint8_t codec = 1;
    uint16_t flags = 0;
    uint32_t seq = 0;
    uint64_t time = 0;      // wall clock, microseconds since 1970
    uint64_t timestamp = 0; // presentation clock, microseconds
    // video
    uint16_t width = 0;
    uint16_t height = 0;
    uint8_t fps = 25;
    // audio (used when type == 'A')
    uint32_t sampleRate = 8000;
    uint8_t channels = 1;
    uint8_t bits = 16;
    uint16_t packetLength = 0;
    // 'V' frames: sequence distance back to the I frame (bits 2..12 of byte 38)
    uint16_t refDistance = 0;
};

void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v);
void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v);
void PutU64(std::vector<uint8_t>& b, size_t at, uint64_t v);
uint16_t GetU16(const uint8_t* p);
uint32_t GetU32(const uint8_t* p);
uint64_t GetU64(const uint8_t* p);

// Header and payload; the payload length at byte 12 is payload.size().
std::vector<uint8_t> MakeFrame(const FrameFields& f, const std::vector<uint8_t>& payload);

// Reads the fields back from a header (for assertions).
FrameFields ParseHeader(const uint8_t* head);

// A pack chain: each pack is a 12-byte head whose u16 at offset 10 is the data
// size, followed by that many bytes of the frame.
std::vector<uint8_t> MakePackChain(const std::vector<uint8_t>& frame,
                                   const std::vector<size_t>& packSizes);

} // namespace tqtest
