/*
 * Wraps one socket descriptor with calls that limit how long they wait. Socket resolves the peer
 * and creates the descriptor, then StartConnect and FinishConnect connect it in non-blocking mode
 * and switch it back. The looping stream reads share a pattern: take what has arrived, wait for
 * more in poll through WaitMoreFromNow, and let RecvStopped decide whether a result ends the read.
 * Their deadline is a tq::monotonic_ms time, where 0 selects the receive time-out kept by
 * SetTimeouts. A descriptor of -1 means closed, and each call loads it once into a local.
 */
#include "SyncSocket.h"

#include "TQNetLog.h"
#include "Threadpool/tq_sync.h"

#include <cassert>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/uio.h>
#include <unistd.h>
#include <vector>

namespace {
constexpr int kMaxRecv = 4194304; // one Recv never asks for more than 4 MiB
}

SyncSocket::~SyncSocket()
{
    Close();
}

// Logs errno, so it must run before any other call that could overwrite it.
void SyncSocket::Error(const char* op)
{
    TQNET_TRACE(NetErr, "sock=%d, %s err = %d\n", m_fd.load(), op, errno);
}

bool SyncSocket::Socket(bool tcp, const char* host, uint16_t port)
{
    // An open descriptor must be closed first, or its number would be lost and leak.
    assert(m_fd.load() < 0);
    if (!m_addr.FindAddr(host, port, tcp))
        return false;
    // SOCK_CLOEXEC keeps the descriptor from passing to a program started with exec.
    const int fd = ::socket(m_addr.Family(), (tcp ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        Error("socket");
        return false;
    }
    m_fd.store(fd);
    m_recvTimeoutMs = 0;
    m_peerClosed = false;
    TQNET_TRACE(NetErr, "create sock = %d\n", fd);
    return true;
}

// The peer is the address that Socket resolved; the host and port given here are not used.
bool SyncSocket::Connect(const char*, uint16_t, unsigned ms, bool)
{
    return StartConnect() && FinishConnect(ms);
}

bool SyncSocket::StartConnect()
{
    const int fd = m_fd.load();
    if (fd < 0 || !m_addr.Valid())
        return false;
    // Non-blocking mode makes connect return at once, so that FinishConnect can limit the wait
    // instead of the system's own connect time-out.
    if (!SetNonblocking(true))
        return false;
    m_connectDone = false;
    const int rc = ::connect(fd, m_addr.Addr(), socklen_t(m_addr.AddrLen()));
    if (rc == 0) {
        m_connectDone = true;
        return true;
    }
    if (errno != EINPROGRESS) {
        // Logged before SetNonblocking, whose fcntl calls could change errno.
        Error("connect");
        SetNonblocking(false);
        return false;
    }
    // True here means only that the connect is under way; FinishConnect gives the outcome.
    return true;
}

bool SyncSocket::FinishConnect(unsigned ms)
{
    // A connect that completed at once needs no wait. Otherwise the socket turns writable when the
    // attempt ends, in success or failure, and Select tells the two apart by SO_ERROR.
    const bool ok = m_connectDone || Select(true, ms, nullptr);
    // Blocking mode returns on either outcome, since Send and the first recv of a read without a
    // deadline rely on it.
    SetNonblocking(false);
    return ok;
}

bool SyncSocket::Bind()
{
    const int fd = m_fd.load();
    if (fd < 0 || !m_addr.Valid())
        return false;
    if (::bind(fd, m_addr.Addr(), socklen_t(m_addr.AddrLen())) != 0) {
        Error("bind");
        return false;
    }
    return true;
}

bool SyncSocket::Send(const void* p, size_t n)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return false;
    ssize_t rc;
    do {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // SIGPIPE that would end the process.
        rc = ::send(fd, p, n, MSG_NOSIGNAL);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        Error("send");
        return false;
    }
    // A short count, such as after the send time-out, is a failure: part of the message is already
    // in the stream and the rest is not sent.
    return size_t(rc) == n;
}

bool SyncSocket::Send(const void* a, size_t na, const void* b, size_t nb)
{
    if (nb == 0 || !b)
        return Send(a, na);
    // Joined so that both parts leave in one send call, which on a datagram socket also makes them
    // one datagram.
    std::vector<uint8_t> joined(na + nb);
    memcpy(joined.data(), a, na);
    memcpy(joined.data() + na, b, nb);
    return Send(joined.data(), joined.size());
}

bool SyncSocket::SendTo(const void* a, size_t na, const char* host, uint16_t port, const void* b,
                        size_t nb)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return false;
    // A lookup of its own for each call, so m_addr stays as Socket left it.
    SocketAddr to;
    if (!to.FindAddr(host, port, false))
        return false;
    std::vector<uint8_t> joined(na + nb);
    if (na)
        memcpy(joined.data(), a, na);
    if (nb && b)
        memcpy(joined.data() + na, b, nb);
    const ssize_t rc = ::sendto(fd, joined.data(), joined.size(), MSG_NOSIGNAL, to.Addr(),
                                socklen_t(to.AddrLen()));
    if (rc < 0) {
        Error("sendto");
        return false;
    }
    return size_t(rc) == joined.size();
}

bool SyncSocket::Recv(void* buf, int size, uint64_t deadline)
{
    if (size < 0 || size > kMaxRecv)
        return false;
    // Capacity and minimum are the same, so the read takes exactly size bytes and leaves what
    // follows in the socket. Size 0 succeeds without touching it.
    return Recv(buf, size, size, deadline) == size;
}

// Turns the receive time-out into a point in time: 15000 ms at clock 100000 gives 115000. The
// result is 0, no limit, when no time-out is set.
uint64_t SyncSocket::ReadDeadline() const
{
    const unsigned ms = m_recvTimeoutMs.load();
    return ms ? tq::monotonic_ms() + ms : 0;
}

// Judges a recv result that brought no data: true ends the read, false means a signal interrupted
// it and the caller tries again. It must follow the recv directly because it reads errno, and it
// records in m_peerClosed whether the peer ended the stream or an error did.
bool SyncSocket::RecvStopped(int fd, long rc)
{
    m_peerClosed = rc == 0;
    if (rc == 0) {
        TQNET_TRACE(NetErr, "sock=%d, Recv recv 0 bytes\n", fd);
        return true;
    }
    if (errno != EINTR) {
        Error("Recv");
        return true;
    }
    return false;
}

// Waits until the socket is readable, with deadline 0 meaning no limit. The remaining time is
// worked out anew on each turn, so signals cannot stretch the wait.
bool SyncSocket::WaitMore(int fd, uint64_t deadline, const char* op)
{
    for (;;) {
        int wait = -1;
        if (deadline) {
            const uint64_t now = tq::monotonic_ms();
            if (now >= deadline) {
                // A time-out is not an end by the peer, so a flag left from before is cleared.
                m_peerClosed = false;
                errno = ETIMEDOUT;
                Error(op);
                return false;
            }
            // poll takes an int, so a longer remainder is waited for in several turns.
            wait = int(std::min<uint64_t>(deadline - now, INT_MAX));
        }
        pollfd pfd{fd, POLLIN, 0};
        const int rc = ::poll(&pfd, 1, wait);
        if (rc > 0)
            return true;
        if (rc < 0 && errno != EINTR) {
            m_peerClosed = false;
            Error(op);
            return false;
        }
    }
}

bool SyncSocket::WaitReadable(uint64_t deadline)
{
    const int fd = m_fd.load();
    return fd >= 0 && WaitMore(fd, deadline, "WaitReadable");
}

// Starts the clock at the first wait of a read and keeps it in the caller's until. With a 15000 ms
// time-out, a first wait at 100000 fixes until at 115000, and a later wait at 109000 has 6000 ms
// left instead of a fresh 15000.
bool SyncSocket::WaitMoreFromNow(int fd, uint64_t& until, const char* op)
{
    if (until == 0)
        until = ReadDeadline();
    return WaitMore(fd, until, op);
}

// Takes what is there without waiting: a positive count, 0 when nothing has arrived yet, -1 when
// the stream ended or failed. The caller must not take 0 for the end of the stream.
int SyncSocket::RecvSome(void* buf, int n)
{
    const int fd = m_fd.load();
    if (fd < 0 || n <= 0)
        return -1;
    const ssize_t rc = ::recv(fd, buf, size_t(n), MSG_DONTWAIT);
    if (rc > 0) {
        Received();
        return int(rc);
    }
    if (rc < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
        return 0;
    RecvStopped(fd, rc);
    return -1;
}

// Once begun, the reads below never block in recv: they take what has
// arrived and wait for more in poll, up to the deadline, so that the
// time-out holds for the whole read and not for each piece of it.

int SyncSocket::Recv(void* buf, int capacity, int atLeast, uint64_t deadline)
{
    assert(atLeast <= capacity);
    if (atLeast <= 0)
        return 0;
    const int fd = m_fd.load();
    if (fd < 0)
        return -1;
    uint64_t until = deadline;
    uint8_t* p = static_cast<uint8_t*>(buf);
    int got = 0;
    // A read on its own deadline waits for its first bytes in recv itself:
    // the socket's receive time-out is that deadline, and a stream that
    // waits once per frame saves the failed read and the poll of each wait.
    int flags = deadline == 0 ? 0 : MSG_DONTWAIT;
    while (got < atLeast) {
        // Asks for all the free room, not just the missing bytes, so one call may return more than
        // atLeast, up to capacity.
        const ssize_t rc = ::recv(fd, p + got, size_t(capacity - got), flags);
        flags = MSG_DONTWAIT;
        if (rc > 0) {
            Received();
            got += int(rc);
        } else if (rc < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitMoreFromNow(fd, until, "Recv"))
                return -1;
        } else if (RecvStopped(fd, rc)) {
            return -1;
        }
    }
    return got;
}

// Fills a completely and lets the same call put what follows into b, returning how many bytes
// landed there. With na 16 and nb 100, a read of 10 and then one of 56 make got 66 and the result
// 50.
int SyncSocket::RecvAhead(void* a, int na, void* b, int nb, uint64_t deadline)
{
    if (na < 0 || na > kMaxRecv || nb < 0)
        return -1;
    const int fd = m_fd.load();
    if (fd < 0)
        return -1;
    uint64_t until = deadline;
    int got = 0;
    while (got < na) {
        // The kernel writes to b only once a is full, and that ends the loop; so b is written from
        // its start and by one call at most.
        iovec iov[2] = {{static_cast<uint8_t*>(a) + got, size_t(na - got)}, {b, size_t(nb)}};
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = nb > 0 ? 2 : 1;
        const ssize_t rc = ::recvmsg(fd, &msg, MSG_DONTWAIT);
        if (rc > 0) {
            Received();
            got += int(rc);
        } else if (rc < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitMoreFromNow(fd, until, "Recv"))
                return -1;
        } else if (RecvStopped(fd, rc)) {
            return -1;
        }
    }
    return got - na;
}

long SyncSocket::RecvV(const iovec* iov, int n, size_t atLeast, uint64_t deadline)
{
    const int fd = m_fd.load();
    // The limit of 64 is the size of the local copy below.
    if (fd < 0 || n <= 0 || n > 64)
        return -1;
    uint64_t until = deadline;
    // The caller's list serves until a read ends inside it; then what is
    // left of it is copied to be cut.
    iovec left[64];
    iovec* cur = const_cast<iovec*>(iov);
    bool copied = false;
    int count = n;
    size_t got = 0;
    int flags = deadline == 0 ? 0 : MSG_DONTWAIT; // see Recv
    while (got < atLeast) {
        msghdr msg{};
        msg.msg_iov = cur;
        msg.msg_iovlen = size_t(count);
        const ssize_t rc = ::recvmsg(fd, &msg, flags);
        flags = MSG_DONTWAIT;
        if (rc > 0) {
            Received();
            got += size_t(rc);
            size_t used = size_t(rc);
            // Steps over buffers that are full. With lengths 100, 200 and 300, a read of 150
            // passes the first and leaves used at 50, so the second is cut to its last 150 bytes.
            while (count > 0 && used >= cur->iov_len) {
                used -= cur->iov_len;
                ++cur;
                --count;
            }
            // Every buffer is full; the read ends here even if atLeast is larger than their sum.
            if (count == 0)
                break;
            if (!copied) {
                // The cut below writes to the entry, so it must work on the copy and not on the
                // caller's const list.
                memcpy(left, cur, sizeof(iovec) * size_t(count));
                cur = left;
                copied = true;
            }
            cur->iov_base = static_cast<uint8_t*>(cur->iov_base) + used;
            cur->iov_len -= used;
        } else if (rc < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!WaitMoreFromNow(fd, until, "Recv"))
                return -1;
        } else if (RecvStopped(fd, rc)) {
            return -1;
        }
    }
    return long(got);
}

// len is the buffer's size on entry and the datagram's size on return. An empty datagram is valid
// and gives true with len 0.
bool SyncSocket::RecvFrom(void* buf, int& len, sockaddr* from, int* fromLen)
{
    const int fd = m_fd.load();
    if (fd < 0 || len <= 0)
        return false;
    socklen_t fl = fromLen ? socklen_t(*fromLen) : 0;
    ssize_t rc;
    do {
        rc = ::recvfrom(fd, buf, size_t(len), 0, from, from ? &fl : nullptr);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) {
        Error("RecvFrom");
        return false;
    }
    Received();
    len = int(rc);
    if (fromLen)
        *fromLen = int(fl);
    return true;
}

bool SyncSocket::Select(bool write, unsigned ms, int* timedOut)
{
    const int fd = m_fd.load();
    if (fd < 0) {
        if (timedOut)
            *timedOut = 0;
        return false;
    }
    pollfd pfd{fd, short(write ? POLLOUT : POLLIN), 0};
    const uint64_t until = tq::monotonic_ms() + ms;
    int rc;
    for (;;) {
        const uint64_t now = tq::monotonic_ms();
        // Worked out again after a signal, so interruptions do not lengthen the wait. Once the
        // time is up, poll still looks once without waiting.
        const int wait = now >= until ? 0 : int(until - now);
        rc = ::poll(&pfd, 1, wait);
        if (rc >= 0 || errno != EINTR)
            break;
    }
    if (rc == 0) {
        if (timedOut)
            *timedOut = 1;
        return false;
    }
    if (rc < 0) {
        Error("Select");
        if (timedOut)
            *timedOut = 0;
        return false;
    }
    // poll also reports a socket with a pending error as ready. Reading SO_ERROR shows a refused
    // connect, which would otherwise pass for a finished one.
    int pending = 0;
    if (!GetSockopt(SO_ERROR, pending) || pending != 0) {
        errno = pending;
        Error("Select");
        if (timedOut)
            *timedOut = 0;
        return false;
    }
    // A read side that hung up is ready: the next receive reports the end.
    return true;
}

bool SyncSocket::SetTimeouts(unsigned sendSec, unsigned recvSec)
{
    timeval snd{time_t(sendSec), 0};
    timeval rcv{time_t(recvSec), 0};
    if (!SetSockOpt(SO_SNDTIMEO, snd) || !SetSockOpt(SO_RCVTIMEO, rcv))
        return false;
    // Kept beside the socket option because SO_RCVTIMEO has no effect on poll; ReadDeadline uses
    // this copy.
    m_recvTimeoutMs = recvSec * 1000u;
    return true;
}

// Clears only the kernel's option. m_recvTimeoutMs stays, so waits in poll keep their limit.
bool SyncSocket::DropRecvTimeoutOption()
{
    const timeval none{0, 0};
    return SetSockOpt(SO_RCVTIMEO, none);
}

bool SyncSocket::SetNonblocking(bool on)
{
    const int fd = m_fd.load();
    if (fd < 0)
        return false;
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return false;
    // Changes O_NONBLOCK alone and writes the other status flags back as read.
    return fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// Takes ownership of fd, which Close or the destructor then closes. Time-outs already set on it
// are not read, so poll waits have no limit until SetTimeouts is called.
void SyncSocket::Adopt(int fd)
{
    assert(m_fd.load() < 0);
    m_fd.store(fd);
    m_recvTimeoutMs = 0;
}

// Shuts the connection down but keeps the descriptor open: a thread waiting on the stream wakes
// up, and the number cannot be reused for another file while that thread still holds it.
void SyncSocket::KillSocket()
{
    const int fd = m_fd.load();
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

void SyncSocket::Close()
{
    // The exchange hands the descriptor to one caller only, so a second Close finds -1 and does
    // not close a number that may belong to another file by then.
    const int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

// Reads a text head up to and including endMarker and returns its length, leaving the bytes behind
// it in the socket. The result is 0 on time-out or a 404 answer, -1 on a closed peer or an error,
// and -2 when the head does not fit.
int SyncSocket::readHeadFlag(char* buf, int capacity, const char* endMarker, const timeval* limit)
{
    const int fd = m_fd.load();
    if (fd < 0 || !buf || capacity <= 0 || !endMarker)
        return -1;
    const uint64_t limitMs = limit ? uint64_t(limit->tv_sec) * 1000u + uint64_t(limit->tv_usec) / 1000u
                                   : 15000u;
    const uint64_t start = tq::monotonic_ms();
    int result = 0;
    int have = 0;
    for (;;) {
        if (tq::monotonic_ms() - start > limitMs)
            return result;
        pollfd pfd{fd, POLLIN, 0};
        // Waits in slices of 2 s, so the limit is checked between slices and may be passed by up
        // to one of them.
        const int prc = ::poll(&pfd, 1, 2000);
        if (prc < 0) {
            if (errno == EINTR)
                continue;
            return prc;
        }
        if (prc == 0)
            continue;
        int want = capacity - have;
        if (want > 256)
            want = 256;
        if (want <= 0) {
            return -2;
        }
        // Only peeks, because how much belongs to the head is not known until the marker is found.
        // If 140 bytes arrive and the marker ends at 40, 40 are consumed and 100 stay for the next
        // read.
        const ssize_t peeked = ::recv(fd, buf + have, size_t(want), MSG_PEEK);
        if (peeked < 0) {
            if (errno == EINTR)
                continue;
            return int(peeked);
        }
        if (peeked == 0) {
            // The peer closed; nothing more will come.
            result = -1;
            return result;
        }
        if (have + int(peeked) >= capacity) {
            ::recv(fd, buf + have, size_t(peeked), 0);
            return -2;
        }
        // The capacity test above leaves room for this NUL, which strstr needs.
        buf[have + peeked] = '\0';
        // Searches from the start of buf, so a marker split between two rounds is found too.
        if (const char* m = strstr(buf, endMarker)) {
            const int end = int(m - buf) + int(strlen(endMarker));
            ::recv(fd, buf + have, size_t(end - have), 0);
            return end;
        }
        if (strstr(buf, "404 Not Found"))
            return result;
        ::recv(fd, buf + have, size_t(peeked), 0);
        have += int(peeked);
    }
}

uint16_t GetAvailableSocketPort()
{
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        TQNET_TRACE(NetErr, "create sock = %d\n", fd);
        return 0;
    }
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system choose a free one, which getsockname then reads back.
    sin.sin_port = 0;
    uint16_t port = 0;
    socklen_t len = sizeof sin;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) == 0
        && ::getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) == 0)
        port = ntohs(sin.sin_port);
    ::close(fd);
    // Nothing holds the port once the probe socket is closed: the number was free for UDP at that
    // moment. 0 means that none was found.
    return port;
}
