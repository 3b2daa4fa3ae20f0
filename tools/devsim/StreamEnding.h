// The armed end of one media connection (Faults::armEnd): when it is due and
// what it sends or does to the connection. Taken once, when the device has
// accepted the open.
#pragma once

#include "ByteOrder.h"
#include "Faults.h"

#include <json/json.h>

namespace devsim {

class PackOutbox;
class Socket;

class StreamEnding {
public:
    StreamEnding() = default;
    StreamEnding(Faults& faults, MediaConn kind) : m_armed(faults.takeEnd(kind, m_plan)) {}

    // Due once `videoFrames` video frames went out.
    bool due(uint64_t videoFrames) const { return m_armed && videoFrames >= uint64_t(m_plan.frames); }
    StreamEnd how() const { return m_plan.how; }
    // Done: an invalid pack goes out once, the stream then goes on.
    void disarm() { m_armed = false; }

    // A media pack whose PackNo equals its PackNum.
    static Bytes invalidPack(uint32_t frameNo, uint8_t unitCode);
    // The socket's close resets the connection instead of ending it.
    static void resetOnClose(const Socket& s);
    // The request log's entry for an end that happened.
    Json::Value logEntry(int device, const char* conn, uint64_t videoFrames) const;
    // Ends a connection whose packs go through `out` (an invalid pack gets
    // frame number frameNo, which then counts on): false when the
    // connection ends with it, true when the stream goes on.
    bool endOn(PackOutbox& out, const Socket& socket, uint32_t& frameNo, uint8_t unitCode);

private:
    StreamEndPlan m_plan;
    bool m_armed = false;
};

} // namespace devsim
