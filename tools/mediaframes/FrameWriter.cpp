/*
 * Writes and reads the 40-byte frame header byte by byte in little-endian order, so the result
 * does not depend on the host's byte order or on struct padding. MakeFrame and ParseHeader share
 * one set of offsets and must change together; bytes 32 to 39 hold audio or video fields depending
 * on the type. MakePackChain works on finished bytes and does not look at the header.
 */
#include "FrameWriter.h"

namespace tqtest {

// Overwrites bytes already in the vector and never grows it, so at + 2 must not pass b.size();
// 0x1234 is stored as 34 12.
void PutU16(std::vector<uint8_t>& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void PutU32(std::vector<uint8_t>& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

void PutU64(std::vector<uint8_t>& b, size_t at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

uint16_t GetU16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

uint32_t GetU32(const uint8_t* p)
{
    // Each byte is widened before its shift, because a plain int would run into its sign bit when
    // p[3] is 0x80 or more.
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint64_t GetU64(const uint8_t* p)
{
    return uint64_t(GetU32(p)) | uint64_t(GetU32(p + 4)) << 32;
}

std::vector<uint8_t> MakeFrame(const FrameFields& f, const std::vector<uint8_t>& payload)
{
    // The zero fill matters: bytes a type does not use, such as 37 to 39 of a 'P' frame, stay 0.
    std::vector<uint8_t> b(40 + payload.size(), 0);
    b[0] = 'T';
    b[1] = 'Q';
    b[2] = 'F';
    b[3] = 'm';
    b[4] = uint8_t(f.type);
    b[5] = f.codec;
    PutU16(b, 6, f.flags);
    PutU32(b, 8, f.seq);
    PutU32(b, 12, uint32_t(payload.size()));
    PutU64(b, 16, f.time);
    PutU64(b, 24, f.timestamp);
    if (f.type == 'A') {
        PutU32(b, 32, f.sampleRate);
        b[36] = f.channels;
        b[37] = f.bits;
        PutU16(b, 38, f.packetLength);
    } else {
        PutU16(b, 32, f.width);
        PutU16(b, 34, f.height);
        b[36] = f.fps;
        // Eleven bits are kept: a distance of 25 is stored as 100, and 2048 wraps to 0.
        if (f.type == 'V')
            PutU16(b, 38, uint16_t((f.refDistance & 0x7FF) << 2));
    }
    std::copy(payload.begin(), payload.end(), b.begin() + 40);
    return b;
}

// Needs 40 readable bytes. The magic is not compared, and the payload length at byte 12 is not
// returned.
FrameFields ParseHeader(const uint8_t* h)
{
    FrameFields f;
    f.type = char(h[4]);
    f.codec = h[5];
    f.flags = GetU16(h + 6);
    f.seq = GetU32(h + 8);
    f.time = GetU64(h + 16);
    f.timestamp = GetU64(h + 24);
    if (f.type == 'A') {
        f.sampleRate = GetU32(h + 32);
        f.channels = h[36];
        f.bits = h[37];
        f.packetLength = GetU16(h + 38);
    } else {
        f.width = GetU16(h + 32);
        f.height = GetU16(h + 34);
        f.fps = h[36];
        f.refDistance = uint16_t((GetU16(h + 38) >> 2) & 0x7FF);
    }
    return f;
}

std::vector<uint8_t> MakePackChain(const std::vector<uint8_t>& frame,
                                   const std::vector<size_t>& packSizes)
{
    std::vector<uint8_t> out;
    size_t at = 0;
    for (size_t size : packSizes) {
        // Cuts a pack to what is left: 100 bytes with sizes 60 and 60 give packs of 60 and 40.
        // Sizes after the end give heads with no data, and sizes that add up to less leave the
        // tail out.
        if (at + size > frame.size())
            size = frame.size() - at;
        std::vector<uint8_t> head(12, 0);
        PutU16(head, 10, uint16_t(size));
        out.insert(out.end(), head.begin(), head.end());
        out.insert(out.end(), frame.begin() + long(at), frame.begin() + long(at + size));
        at += size;
    }
    return out;
}

} // namespace tqtest
