// Little-endian field access by byte offset, and the small text and hex
// helpers the simulator's records need. Every record of the device protocol
// is read and written through these, never through a packed struct.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace devsim {

using Bytes = std::vector<uint8_t>;

inline void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

inline void PutU32(uint8_t* p, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

inline void PutU64(uint8_t* p, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = uint8_t(v >> (8 * i));
}

inline uint16_t GetU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

inline uint32_t GetU32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline uint64_t GetU64(const uint8_t* p)
{
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}

// Writes text into a zero-filled field of `field` bytes, always leaving room
// for the terminating NUL.
void PutText(uint8_t* p, size_t field, const std::string& text);

// Reads a NUL-terminated text from a field of at most `field` bytes.
std::string GetText(const uint8_t* p, size_t field);

std::string ToHex(const uint8_t* p, size_t n);
inline std::string ToHex(const Bytes& b) { return ToHex(b.data(), b.size()); }

// Parses hex digits, ignoring spaces; false on any other character or an odd
// digit count.
bool FromHex(const std::string& text, Bytes& out);

} // namespace devsim
