// A listening TCP socket served by a thread of its own: each connection it
// accepts is handed to the server's function, one at a time. stop() wakes
// the thread (and a server waiting on the wake descriptor) and joins it.
#pragma once

#include "Socket.h"
#include "WakeableThread.h"

#include <functional>
#include <string>

namespace devsim {

class AcceptLoop {
public:
    // The accepted connection, and the descriptor that becomes readable on stop.
    using Serve = std::function<void(Socket connection, int wakeFd)>;

    AcceptLoop() = default;
    ~AcceptLoop() { stop(); }
    AcceptLoop(const AcceptLoop&) = delete;
    AcceptLoop& operator=(const AcceptLoop&) = delete;

    // Port 0 lets the system choose.
    bool start(const std::string& host, uint16_t port, Serve serve, std::string* error);
    void stop();
    uint16_t port() const { return m_port; }

private:
    Socket m_listen;
    uint16_t m_port = 0;
    WakeableThread m_thread;
};

} // namespace devsim
