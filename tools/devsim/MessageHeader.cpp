/*
 * Maps the header fields to fixed offsets in 16 bytes and back; mode and extension length share
 * byte 0, so the extension length can only be a multiple of 4.
 */
#include "MessageHeader.h"

#include "ByteOrder.h"

namespace devsim {

void MessageHeader::encode(uint8_t* out) const
{
    out[0] = uint8_t((extLength & 0xFC) | (mode & 0x03));
    out[1] = reserved;
    PutU16(out + 2, ack);
    PutU16(out + 4, type);
    PutU16(out + 6, subtype);
    PutU32(out + 8, size);
    PutU32(out + 12, seq);
}

MessageHeader MessageHeader::decode(const uint8_t* in)
{
    MessageHeader h;
    h.mode = in[0] & 0x03;
    h.extLength = in[0] & 0xFC;
    h.reserved = in[1];
    h.ack = GetU16(in + 2);
    h.type = GetU16(in + 4);
    h.subtype = GetU16(in + 6);
    h.size = GetU32(in + 8);
    h.seq = GetU32(in + 12);
    return h;
}

} // namespace devsim
