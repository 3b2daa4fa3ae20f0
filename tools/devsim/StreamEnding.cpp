/*
 * Carries out the armed end of a media connection: one invalid pack, a reset or an orderly close.
 * endOn's result tells the sender whether to go on.
 */
#include "StreamEnding.h"

#include "PackHeader.h"
#include "PackOutbox.h"
#include "Socket.h"

#include <sys/socket.h>

namespace devsim {

Bytes StreamEnding::invalidPack(uint32_t frameNo, uint8_t unitCode)
{
    PackHeader h;
    h.unitCode = unitCode;
    h.packNum = 1;
    h.frameNo = frameNo;
    h.packNo = 1;
    h.packSize = 4;
    // The four payload bytes stay zero; only the header is filled in.
    Bytes p(PackHeader::kSize + h.packSize, 0);
    h.encode(p.data());
    return p;
}

void StreamEnding::resetOnClose(const Socket& s)
{
    // Lingering for zero seconds makes close drop unsent data and send a reset.
    const linger l{1, 0};
    ::setsockopt(s.fd(), SOL_SOCKET, SO_LINGER, &l, sizeof l);
}

bool StreamEnding::endOn(PackOutbox& out, const Socket& socket, uint32_t& frameNo, uint8_t unitCode)
{
    constexpr int kFlushMs = 5000;
    switch (m_plan.how) {
    case StreamEnd::InvalidPack:
        out.add({invalidPack(frameNo++, unitCode)});
        // Otherwise due() would stay true and send another one.
        disarm();
        return true;
    case StreamEnd::Reset:
        resetOnClose(socket);
        return false;
    case StreamEnd::Close:
        // Packs still queued get up to five seconds to leave before the caller closes.
        out.flush(kFlushMs);
        return false;
    }
    return false;
}

Json::Value StreamEnding::logEntry(int device, const char* conn, uint64_t videoFrames) const
{
    // Indexed by StreamEnd's value, so the order must match that enum.
    static const char* const names[] = {"closed by fault", "reset by fault", "invalid pack by fault"};
    Json::Value d;
    d["device"] = device;
    d["conn"] = conn;
    d["event"] = names[int(m_plan.how)];
    d["frames"] = Json::UInt64(videoFrames);
    return d;
}

} // namespace devsim
