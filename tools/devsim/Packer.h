// Cuts one media frame (40-byte "TQFm" header and payload) into packs: pack n
// carries the frame bytes from n x unit on, every pack but the last a full unit.
#pragma once

#include "ByteOrder.h"

namespace devsim {

class Packer {
public:
    // unitCode 0 gives 1400-byte units, 1 to 3 give 8192; extLength extension
    // bytes (a multiple of 4, at most 252, filled with 0xEE so that a receiver
    // that fails to skip it shows up) follow each head.
    static std::vector<Bytes> pack(const uint8_t* frame, size_t len, uint32_t frameNo,
                                   uint8_t unitCode, uint8_t extLength = 0);
    static std::vector<Bytes> pack(const Bytes& frame, uint32_t frameNo, uint8_t unitCode,
                                   uint8_t extLength = 0)
    {
        return pack(frame.data(), frame.size(), frameNo, unitCode, extLength);
    }
    // A pack without data that is not media (PackType 1 and up): the end of
    // a file or of the data, a reposition done.
    static Bytes control(uint8_t packType, uint32_t frameNo, uint8_t unitCode);
};

} // namespace devsim
