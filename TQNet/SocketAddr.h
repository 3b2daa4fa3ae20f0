// The result of one address lookup, owned.
#pragma once

#include <cstdint>

struct addrinfo;
struct sockaddr;

class SocketAddr {
public:
    SocketAddr() = default;
    ~SocketAddr();
    SocketAddr(const SocketAddr&) = delete;
    SocketAddr& operator=(const SocketAddr&) = delete;

    // Looks host up for a stream (tcp) or datagram socket; keeps the first
    // IPv4 or IPv6 result, with port when the lookup left it 0.
    bool FindAddr(const char* host, uint16_t port, bool tcp);

    bool Valid() const { return m_ai != nullptr; }
    int Family() const;
    const sockaddr* Addr() const;
    unsigned AddrLen() const;

private:
    void Free();
    addrinfo* m_list = nullptr; // the whole lookup result
    addrinfo* m_ai = nullptr;   // the entry used
};
