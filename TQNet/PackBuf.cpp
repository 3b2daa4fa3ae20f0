#include "PackBuf.h"

#include "SyncSocket.h"

#include <cstdio>
#include <cstring>
#include <netinet/in.h>

namespace {

bool SameAddress(const sockaddr* a, socklen_t aLen, const sockaddr* b, socklen_t bLen)
{
    if (!a || !b || a->sa_family != b->sa_family)
        return false;
    if (a->sa_family == AF_INET && aLen >= sizeof(sockaddr_in) && bLen >= sizeof(sockaddr_in)) {
        const auto* x = reinterpret_cast<const sockaddr_in*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in*>(b);
        return x->sin_port == y->sin_port && x->sin_addr.s_addr == y->sin_addr.s_addr;
    }
    if (a->sa_family == AF_INET6 && aLen >= sizeof(sockaddr_in6) && bLen >= sizeof(sockaddr_in6)) {
        const auto* x = reinterpret_cast<const sockaddr_in6*>(a);
        const auto* y = reinterpret_cast<const sockaddr_in6*>(b);
        return x->sin6_port == y->sin6_port
               && memcmp(&x->sin6_addr, &y->sin6_addr, sizeof x->sin6_addr) == 0;
    }
    return false;
}

} // namespace

bool PackBuf::RecvHeadTcp(SyncSocket& sock)
{
    auto* h = reinterpret_cast<uint8_t*>(&head);
    memcpy(h, m_ahead, m_aheadLen);
    const uint32_t have = m_aheadLen;
    m_aheadLen = 0;
    if (!sock.Recv(h + have, int(sizeof head - have)))
        return false;
    if (!sock.Recv(m_wire, int(head.ExtLen())))
        return false;
    return head.PackSize <= kMaxData;
}

bool PackBuf::RecvDataTcp(SyncSocket& sock, uint8_t* to)
{
    m_data = m_wire;
    const int ahead = sock.RecvAhead(to ? to : m_wire, int(head.PackSize), m_ahead, int(sizeof m_ahead));
    if (ahead < 0)
        return false;
    m_aheadLen = uint32_t(ahead);
    return true;
}

bool PackBuf::RecvPackUdp(SyncSocket& sock, const sockaddr* peer, socklen_t peerLen)
{
    for (;;) {
        sockaddr_storage from{};
        int fromLen = int(sizeof from);
        int len = int(sizeof m_wire);
        if (!sock.RecvFrom(m_wire, len, reinterpret_cast<sockaddr*>(&from), &fromLen))
            return false;
        // A socket woken by a local stop reads 0 bytes; that ends the stream.
        if (len == 0)
            return false;
        if (peer && !SameAddress(reinterpret_cast<const sockaddr*>(&from), socklen_t(fromLen), peer,
                                 peerLen))
            continue;
        return SetPack(m_wire, uint32_t(len));
    }
}

bool PackBuf::SetPack(const uint8_t* bytes, uint32_t len)
{
    if (len < sizeof head)
        return false;
    memcpy(&head, bytes, sizeof head);
    if (len != sizeof head + head.ExtLen() + head.PackSize || head.PackSize > kMaxData)
        return false;
    if (bytes != m_wire)
        memcpy(m_wire, bytes, len);
    m_data = m_wire + sizeof head + head.ExtLen();
    return true;
}

bool PackBuf::ValidPack() const
{
    if (!head.IsMedia())
        return true;
    if (head.PackNo < head.PackNum && head.PackSize <= kMaxData)
        return true;
    printf("***Invalid pack PackType:%d, PackNum:%d, PackNo:%d, PackSize:%d\n", int(head.PackType),
           int(head.PackNum), int(head.PackNo), int(head.PackSize));
    return false;
}
