/*
 * Splits a frame into packs of one unit each, every pack carrying its own head with the frame
 * number and its index, and builds the data-less control packs.
 */
#include "Packer.h"

#include "PackHeader.h"

#include <algorithm>

namespace devsim {

std::vector<Bytes> Packer::pack(const uint8_t* frame, size_t len, uint32_t frameNo,
                                uint8_t unitCode, uint8_t extLength)
{
    const size_t unit = PackHeader::unitBytes(unitCode);
    // Rounds up: 3000 bytes in 1400-byte units give packs of 1400, 1400 and 200. An empty frame
    // still yields one pack, without data.
    const size_t count = std::max<size_t>(1, (len + unit - 1) / unit);
    extLength &= 0xFC;
    std::vector<Bytes> packs;
    packs.reserve(count);
    for (size_t n = 0; n < count; ++n) {
        const size_t at = n * unit;
        const size_t size = std::min(unit, len - at);
        PackHeader h;
        h.unitCode = unitCode & 3;
        h.extLength = extLength;
        h.packNum = uint16_t(count);
        h.frameNo = frameNo;
        h.packNo = uint16_t(n);
        h.packSize = uint16_t(size);
        // The head and the data overwrite their parts, so the filler remains only in the
        // extension.
        Bytes p(PackHeader::kSize + extLength + size, 0xEE);
        h.encode(p.data());
        std::copy(frame + at, frame + at + size, p.begin() + long(PackHeader::kSize + extLength));
        packs.push_back(std::move(p));
    }
    return packs;
}

Bytes Packer::control(uint8_t packType, uint32_t frameNo, uint8_t unitCode)
{
    PackHeader h;
    h.unitCode = unitCode & 3;
    h.packType = packType;
    h.packNum = 1;
    h.frameNo = frameNo;
    Bytes p(PackHeader::kSize, 0);
    h.encode(p.data());
    return p;
}

} // namespace devsim
