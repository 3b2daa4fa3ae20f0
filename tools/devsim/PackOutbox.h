// The packs a side connection has yet to send, sent as the client takes
// them, so that the device keeps reading the client's messages while the
// client is not reading (a playback held after a reposition, a full queue).
#pragma once

#include "Connection.h"

namespace devsim {

class PackOutbox {
public:
    enum class Event { Readable, Idle, Closed, Woken };

    PackOutbox(Connection& c, int wakeFd) : m_connection(c), m_wakeFd(wakeFd) {}

    void add(const std::vector<Bytes>& packs);
    size_t pending() const { return m_buf.size() - m_sent; }

    // Sends what the socket takes until the client has something to read
    // for the device, timeoutMs pass, the client goes or the device stops.
    Event pump(int timeoutMs);
    // Sends everything left, within timeoutMs; false when it could not.
    bool flush(int timeoutMs);

private:
    Connection& m_connection;
    int m_wakeFd;
    Bytes m_buf;
    size_t m_sent = 0;
};

} // namespace devsim
