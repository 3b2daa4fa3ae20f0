/*
 * Maps the pack head to fixed offsets in 12 bytes and back; the unit code takes the low two bits
 * of byte 0, which leaves extension lengths in steps of 4.
 */
#include "PackHeader.h"

#include "ByteOrder.h"

namespace devsim {

void PackHeader::encode(uint8_t* out) const
{
    out[0] = uint8_t((extLength & 0xFC) | (unitCode & 0x03));
    out[1] = packType;
    PutU16(out + 2, packNum);
    PutU32(out + 4, frameNo);
    PutU16(out + 8, packNo);
    PutU16(out + 10, packSize);
}

PackHeader PackHeader::decode(const uint8_t* in)
{
    PackHeader h;
    h.unitCode = in[0] & 0x03;
    h.extLength = in[0] & 0xFC;
    h.packType = in[1];
    h.packNum = GetU16(in + 2);
    h.frameNo = GetU32(in + 4);
    h.packNo = GetU16(in + 8);
    h.packSize = GetU16(in + 10);
    return h;
}

} // namespace devsim
