/*
 * Answers one fixed-size request per connection and logs it. start gives the accept loop a handler
 * that runs serve, which reads, records and replies on the accepted socket. stop ends the loop,
 * and the destructor calls it because that handler holds this object's pointer.
 */
#include "ProbeResponder.h"

#include "ByteOrder.h"

#include <sys/socket.h>

namespace devsim {

ProbeResponder::ProbeResponder(int deviceIndex, RequestLog& log, uint16_t mediaPort)
    : m_index(deviceIndex), m_log(log), m_mediaPort(mediaPort)
{
}

ProbeResponder::~ProbeResponder()
{
    stop();
}

bool ProbeResponder::start(const std::string& host, uint16_t port, std::string* error)
{
    return m_loop.start(host, port, [this](Socket c, int wakeFd) { serve(c, wakeFd); }, error);
}

void ProbeResponder::stop()
{
    m_loop.stop();
}

void ProbeResponder::serve(const Socket& c, int wakeFd)
{
    c.setTimeouts(kRequestTimeoutMs, kRequestTimeoutMs);
    uint8_t request[8] = {};
    size_t got = 0;
    // TCP may deliver the 8 bytes in pieces, so reading goes on until all are in. A failed wait, a
    // close or an error ends it early, and the short request is logged as bad.
    while (got < sizeof request && WaitReadable(c.fd(), wakeFd, kRequestTimeoutMs) > 0) {
        const ssize_t n = ::recv(c.fd(), request + got, sizeof request - got, 0);
        if (n <= 0)
            break;
        got += size_t(n);
    }
    const bool valid = got == sizeof request && request[0] == 1;
    Json::Value e;
    e["device"] = m_index;
    e["conn"] = "probe";
    e["event"] = valid ? "probe" : "bad probe";
    m_log.add(e);
    Bytes answer(16, 0);
    if (valid) {
        answer[0] = 1;
        PutU16(answer.data() + 8, m_mediaPort);
    }
    c.sendAll(answer.data(), answer.size());
    ::shutdown(c.fd(), SHUT_WR);
}

} // namespace devsim
