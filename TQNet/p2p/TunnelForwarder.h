// One port mapping of the stand-in kit: a listener on 127.0.0.1 (never on
// every interface: the tunnel is for this machine's own SDK) whose
// connections are each joined to a new connection to the target, bytes
// copied both ways unchanged. One thread serves the listener and every
// joined pair with poll(); Stop wakes it at once and closes everything.
#pragma once

#include <netinet/in.h>

#include <cstdint>
#include <string>
#include <thread>

namespace tqnet {
namespace p2p {

class TunnelForwarder {
public:
    TunnelForwarder() = default;
    ~TunnelForwarder();
    TunnelForwarder(const TunnelForwarder&) = delete;
    TunnelForwarder& operator=(const TunnelForwarder&) = delete;

    // Listens on 127.0.0.1:localPort and joins each connection to
    // targetHost:targetPort (a numeric address or a name). False when the
    // port is taken or the target cannot be looked up.
    bool Start(uint16_t localPort, const std::string& targetHost, uint16_t targetPort);
    void Stop();

    uint16_t LocalPort() const { return m_localPort; }
    // Whether Start failed because the local port was taken.
    bool PortTaken() const { return m_portTaken; }

private:
    void Run();

    int m_listen = -1;
    int m_wake = -1;
    uint16_t m_localPort = 0;
    bool m_portTaken = false;
    sockaddr_storage m_target{};
    unsigned m_targetLen = 0;
    std::thread m_thread;
};

} // namespace p2p
} // namespace tqnet
