/*
 * Resolves a host and port with getaddrinfo and owns the list that comes back. m_ai points into
 * m_list, so the two are set and cleared together. After a failed lookup the object is empty, and
 * the accessors give AF_UNSPEC, null and 0.
 */
#include "SocketAddr.h"

#include "TQNetLog.h"

#include <cstdio>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

SocketAddr::~SocketAddr()
{
    Free();
}

void SocketAddr::Free()
{
    if (m_list)
        freeaddrinfo(m_list);
    m_list = nullptr;
    m_ai = nullptr;
}

bool SocketAddr::FindAddr(const char* host, uint16_t port, bool tcp)
{
    // Releases an earlier result first, so the object can be reused without a leak and a failure
    // leaves no old address behind.
    Free();
    if (!host)
        return false;
    // Room for the longest port, "65535", and its NUL.
    char service[8];
    snprintf(service, sizeof service, "%u", unsigned(port));
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = tcp ? SOCK_STREAM : SOCK_DGRAM;
    const int rc = getaddrinfo(host, service, &hints, &m_list);
    if (rc != 0) {
        TQNET_TRACE(NetErr, "FindAddr %s err = %s\n", host, gai_strerror(rc));
        // The list pointer is not defined after a failed lookup; null keeps Free from releasing
        // it.
        m_list = nullptr;
        return false;
    }
    addrinfo* ai = m_list;
    if (!ai || (ai->ai_family != AF_INET && ai->ai_family != AF_INET6)) {
        Free();
        return false;
    }
    if (ai->ai_family == AF_INET) {
        auto* sin = reinterpret_cast<sockaddr_in*>(ai->ai_addr);
        if (sin->sin_port == 0)
            sin->sin_port = htons(port);
    } else {
        auto* sin6 = reinterpret_cast<sockaddr_in6*>(ai->ai_addr);
        if (sin6->sin6_port == 0)
            sin6->sin6_port = htons(port);
    }
    m_ai = ai;
    return true;
}

int SocketAddr::Family() const
{
    return m_ai ? m_ai->ai_family : AF_UNSPEC;
}

const sockaddr* SocketAddr::Addr() const
{
    return m_ai ? m_ai->ai_addr : nullptr;
}

unsigned SocketAddr::AddrLen() const
{
    return m_ai ? unsigned(m_ai->ai_addrlen) : 0u;
}
