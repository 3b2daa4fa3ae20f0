/*
 * Reads one pack at a time from a TCP stream or a datagram socket, with m_data marking where data
 * left in m_wire begin. A TCP read may run on into the following pack; those bytes are kept aside
 * and must be consumed before the socket is read again, or the stream loses its order. On TCP the
 * deadline starts only once a pack has begun, so an idle wait does not use it up.
 */
#include "PackBuf.h"

#include "SyncSocket.h"
#include "TQNetLog.h"

#include <cstring>
#include <netinet/in.h>
#include <sys/uio.h>

namespace {

// Compares only family, port and address, so padding or an IPv6 scope does not matter; an IPv4
// address never equals its IPv6-mapped form.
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

// Gives at most n of the kept bytes, in stream order, and may give fewer or none; the caller then
// reads the remainder from the socket.
uint32_t PackBuf::TakeBack(uint8_t* to, uint32_t n)
{
    const size_t have = BackLen();
    const uint32_t take = have < n ? uint32_t(have) : n;
    if (take) {
        memcpy(to, m_back.data() + m_backPos, take);
        m_backPos += take;
        if (m_backPos == m_back.size())
            Reset();
    }
    return take;
}

bool PackBuf::Read(SyncSocket& sock, uint8_t* to, uint32_t n)
{
    const uint32_t taken = TakeBack(to, n);
    return taken == n || sock.Recv(to + taken, int(n - taken), m_deadline);
}

bool PackBuf::RecvHeadTcp(SyncSocket& sock)
{
    // Waiting for a pack to begin is bounded by the receive time-out alone;
    // once it has begun, all of it must follow within that time.
    auto* h = reinterpret_cast<uint8_t*>(&head);
    m_deadline = 0;
    int got = int(TakeBack(h, sizeof head));
    // This may return with part of the head: after 5 bytes, Read fetches the rest to h + 5.
    if (got == 0 && (got = sock.Recv(h, int(sizeof head), 1)) < 0)
        return false;
    m_deadline = sock.ReadDeadline();
    if (!Read(sock, h + got, uint32_t(sizeof head - size_t(got))))
        return false;
    if (!Read(sock, m_wire, head.ExtLen()))
        return false;
    return head.PackSize <= kMaxData;
}

bool PackBuf::RecvDataTcp(SyncSocket& sock, uint8_t* to)
{
    m_data = m_wire;
    uint8_t* dst = to ? to : m_wire;
    const uint32_t taken = TakeBack(dst, head.PackSize);
    if (taken == head.PackSize)
        return true;
    // What has already arrived of the next head comes along.
    uint8_t ahead[sizeof(PackHead)];
    const int n = sock.RecvAhead(dst + taken, int(head.PackSize - taken), ahead, int(sizeof ahead),
                                 m_deadline);
    if (n < 0)
        return false;
    PushBack(ahead, size_t(n));
    return true;
}

bool PackBuf::RecvPackTcp(SyncSocket& sock)
{
    // Kept bytes precede whatever the socket holds, and the combined read below bypasses them, so
    // they go through the piecewise path.
    if (BackLen() > 0)
        return RecvHeadTcp(sock) && RecvDataTcp(sock, nullptr);
    m_deadline = 0;
    iovec iov[2] = {{&head, sizeof head}, {m_wire, sizeof m_wire}};
    const long got = sock.RecvV(iov, 2, 1);
    if (got < 0)
        return false;
    m_deadline = sock.ReadDeadline();
    uint32_t in = 0; // of the extension, data and what follows, in m_wire
    if (size_t(got) < sizeof head) {
        auto* h = reinterpret_cast<uint8_t*>(&head);
        if (!sock.Recv(h + got, int(sizeof head - size_t(got)), m_deadline))
            return false;
    } else {
        in = uint32_t(size_t(got) - sizeof head);
    }
    if (head.PackSize > kMaxData)
        return false;
    // With a 4-byte extension and 1000 data bytes need is 1004: if in is 1084, the last 80 belong
    // to what follows and are kept; if in is 600, 404 more are read.
    const uint32_t need = head.ExtLen() + head.PackSize;
    m_data = m_wire + head.ExtLen();
    if (in >= need) {
        PushBack(m_wire + need, in - need);
        return true;
    }
    uint8_t ahead[sizeof(PackHead)];
    const int n = sock.RecvAhead(m_wire + in, int(need - in), ahead, int(sizeof ahead), m_deadline);
    if (n < 0)
        return false;
    PushBack(ahead, size_t(n));
    return true;
}

// Does not look at kept bytes, which come earlier in the stream; StartDeadline sets the limit once
// a pack has begun.
long PackBuf::RecvWaiting(SyncSocket& sock, const iovec* iov, int n)
{
    m_deadline = 0;
    return sock.RecvV(iov, n, 1);
}

void PackBuf::StartDeadline(const SyncSocket& sock)
{
    m_deadline = sock.ReadDeadline();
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
        // A datagram from elsewhere is dropped and the wait goes on; with a null peer any sender
        // is accepted.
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
    // RecvPackUdp passes m_wire itself, and memcpy must not be given overlapping areas.
    if (bytes != m_wire)
        memcpy(m_wire, bytes, len);
    // Here m_wire starts with the head, unlike after a TCP read, so the data begin past both head
    // and extension.
    m_data = m_wire + sizeof head + head.ExtLen();
    return true;
}

bool PackBuf::ValidPack() const
{
    if (!head.IsMedia())
        return true;
    // PackNo counts from 0: with PackNum 3 it may be 0 to 2, and a PackNum of 0 is refused.
    if (head.PackNo < head.PackNum && head.PackSize <= kMaxData)
        return true;
    TQNET_TRACE(FrameData, "Invalid pack PackType:%d, PackNum:%d, PackNo:%d, PackSize:%d\n",
                int(head.PackType), int(head.PackNum), int(head.PackNo), int(head.PackSize));
    return false;
}
