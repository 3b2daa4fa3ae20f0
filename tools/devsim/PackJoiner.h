// Joins packs back into frames on the device side (the client's talk audio):
// each pack's data belong at PackNo x unit of its frame; a frame is complete
// when all PackNum packs of its frame number have arrived.
#pragma once

#include "ByteOrder.h"
#include "PackHeader.h"

#include <string>

namespace devsim {

class PackJoiner {
public:
    enum class Status { NeedMore, Frame, Error };

    // Bytes of a pack stream (TCP).
    void feed(const uint8_t* data, size_t len);

    // Frame: one complete frame moved into out. Error: an invalid pack (size
    // above 8192, PackNo not below PackNum); the stream cannot go on.
    Status next(Bytes& out, std::string* error = nullptr);

    // One whole pack (a datagram, or a pack cut from a stream): true when it
    // completed a frame, which is then in out.
    Status addPack(const uint8_t* pack, size_t len, Bytes& out, std::string* error = nullptr);

    // Frames abandoned because packs of a newer frame arrived first.
    int incompleteFrames() const { return m_incomplete; }
    int nonMediaPacks() const { return m_nonMedia; }

private:
    Bytes m_stream;
    size_t m_pos = 0;
    Bytes m_frame;
    bool m_open = false;
    uint32_t m_frameNo = 0;
    uint16_t m_missing = 0;
    size_t m_bytes = 0;
    int m_incomplete = 0;
    int m_nonMedia = 0;
};

} // namespace devsim
