// The port a device answers its media-port probe on (port 50000 of a real
// device, reached through a tunnel): 8 bytes in (1, then zeros), 16 bytes
// out with byte 0 = 1 and the media port in the u16 at 8. Anything else
// gets 16 zero bytes.
#pragma once

#include "AcceptLoop.h"
#include "RequestLog.h"

#include <cstdint>
#include <string>

namespace devsim {

class ProbeResponder {
public:
    static constexpr int kRequestTimeoutMs = 2000;

    ProbeResponder(int deviceIndex, RequestLog& log, uint16_t mediaPort);
    ~ProbeResponder();
    ProbeResponder(const ProbeResponder&) = delete;
    ProbeResponder& operator=(const ProbeResponder&) = delete;

    // Port 0 lets the system choose.
    bool start(const std::string& host, uint16_t port, std::string* error);
    void stop();
    uint16_t port() const { return m_loop.port(); }

private:
    void serve(const Socket& c, int wakeFd);

    int m_index;
    RequestLog& m_log;
    uint16_t m_mediaPort;
    AcceptLoop m_loop;
};

} // namespace devsim
