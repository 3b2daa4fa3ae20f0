// The 16-byte header in front of every device message.
#pragma once

#include <cstdint>
#include <cstring>

struct MsgHeadWrap {
    uint8_t ModeExt = 0;    // bits 0-1 scramble mode, bits 2-7 extension length
    uint8_t Reserved = 0;
    uint16_t AckFlag = 0;   // 0 in requests; in replies 0 = accepted, else the refusal
    uint16_t MsgType = 0;
    uint16_t MsgSubType = 0;
    uint32_t MsgSize = 0;   // body bytes, extension not counted
    uint32_t Seq = 0;       // a reply carries its request's number

    static constexpr uint8_t kModePlain = 0;
    static constexpr uint8_t kModeScrambled = 2;

    uint8_t Mode() const { return ModeExt & 0x03; }
    bool Scrambled() const { return Mode() == kModeScrambled; }
    uint32_t ExtLen() const { return ModeExt & 0xFC; }

    // A request header with a fresh sequence number and the session's mode bits.
    static MsgHeadWrap Make(uint16_t type, uint16_t subType, uint32_t size, uint8_t mode)
    {
        MsgHeadWrap h;
        h.ModeExt = mode & 0x03;
        h.MsgType = type;
        h.MsgSubType = subType;
        h.MsgSize = size;
        h.Seq = NextSeq();
        return h;
    }

    // The process-wide request counter; the first request carries 1.
    static uint32_t NextSeq();
};

static_assert(sizeof(MsgHeadWrap) == 16, "the header is 16 bytes on the wire");
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the protocol is little-endian");
