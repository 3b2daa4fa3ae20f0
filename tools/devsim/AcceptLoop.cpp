/*
 * Listens on a TCP socket and accepts on a worker thread, where the serve function also runs, so
 * the next accept waits until it returns.
 */
#include "AcceptLoop.h"

#include <sys/socket.h>

namespace devsim {

bool AcceptLoop::start(const std::string& host, uint16_t port, Serve serve, std::string* error)
{
    m_listen = Socket::listenTcp(host, port, error);
    if (!m_listen.valid())
        return false;
    m_port = m_listen.localPort();
    m_thread.start([this, serve] {
        for (;;) {
            const int w = WaitReadable(m_listen.fd(), m_thread.wakeFd(), -1);
            if (w < 0)
                return;
            if (w == 0)
                continue;
            Socket c(::accept4(m_listen.fd(), nullptr, nullptr, SOCK_CLOEXEC));
            if (c.valid())
                serve(std::move(c), m_thread.wakeFd());
        }
    });
    return true;
}

void AcceptLoop::stop()
{
    // The thread stops first because its loop still uses the listening descriptor.
    m_thread.stop();
    m_listen.close();
}

} // namespace devsim
