/*
 * Listens on a loopback port and joins each accepted client to a new connection to the target,
 * copying bytes both ways. Start resolves the target, opens the listener and a wake descriptor,
 * and then starts one thread in Run, which polls all sockets without blocking on any of them. The
 * pairs belong to that thread alone, so they need no lock, and they close when Run returns. Stop
 * wakes the thread, joins it and only then closes the two descriptors.
 */
#include "TunnelForwarder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <memory>
#include <netdb.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace tqnet {
namespace p2p {

namespace {

// Per direction of a joined pair; enough for a main stream's bursts.
constexpr size_t kBufferSize = 128 * 1024;
// Connections one mapping serves at once: the SDK opens one per session and
// stream, so more means a caller leaks them.
constexpr size_t kMaxPairs = 256;

// Bytes read from one side and not yet written to the other.
struct Buffer {
    std::vector<uint8_t> data = std::vector<uint8_t>(kBufferSize);
    size_t begin = 0, end = 0;

    bool Empty() const { return begin == end; }
    // Space in front of the unsent bytes counts as room because Compact can reclaim it.
    bool HasRoom() const { return end < data.size() || begin > 0; }
    // Moves data only when the tail is full. With begin 100000 and end 131072, the 31072 unsent
    // bytes go to the front and 100000 bytes become free.
    void Compact()
    {
        if (begin == end) {
            begin = end = 0;
        } else if (end == data.size() && begin > 0) {
            memmove(data.data(), data.data() + begin, end - begin);
            end -= begin;
            begin = 0;
        }
    }
};

// A client connection joined to its own connection to the target. Side 0 is
// the client, side 1 the target; buffer d holds what side d sent.
struct Pair {
    int fd[2] = {-1, -1};
    bool connecting = true;
    Buffer buf[2];
    bool eof[2] = {false, false};
    bool shut[2] = {false, false}; // the write side towards 1 - d shut after eof[d]
    // Ends the pair at once, dropping what is still buffered.
    bool failed = false;

    ~Pair()
    {
        for (int f : fd)
            if (f >= 0)
                ::close(f);
    }
    bool Done() const { return failed || (shut[0] && shut[1]); }

    short Events(int side) const
    {
        // Interest follows the buffers: a full buffer stops reading from its sender until the
        // other side has taken some, which holds back a fast sender.
        short ev = 0;
        if (side == 1 && connecting)
            return POLLOUT;
        if (!eof[side] && buf[side].HasRoom())
            ev |= POLLIN;
        if (!buf[1 - side].Empty() && !connecting)
            ev |= POLLOUT;
        return ev;
    }

    void Serve(int side, short revents)
    {
        if (side == 1 && connecting) {
            // A non-blocking connect signals its end as writable whether it worked or not;
            // SO_ERROR tells which.
            int err = 0;
            socklen_t len = sizeof err;
            if (getsockopt(fd[1], SOL_SOCKET, SO_ERROR, &err, &len) != 0 || err != 0) {
                failed = true;
                return;
            }
            connecting = false;
            return;
        }
        if (revents & POLLERR) {
            failed = true;
            return;
        }
        // A hang-up is read like data, so bytes that arrived before it are still passed on until
        // recv returns 0.
        if ((revents & (POLLIN | POLLHUP)) && !eof[side] && buf[side].HasRoom()) {
            Buffer& b = buf[side];
            // Must come before the recv: with a full tail the length would be 0, and the resulting
            // 0 would be taken for the end of the stream.
            b.Compact();
            const ssize_t n = ::recv(fd[side], b.data.data() + b.end, b.data.size() - b.end, 0);
            if (n > 0)
                b.end += size_t(n);
            else if (n == 0)
                eof[side] = true;
            else if (errno != EAGAIN && errno != EINTR)
                failed = true;
        }
        if ((revents & POLLOUT) && !buf[1 - side].Empty()) {
            Buffer& b = buf[1 - side];
            // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a
            // SIGPIPE, which by default ends the process. A partial send leaves the rest for a
            // later round.
            const ssize_t n = ::send(fd[side], b.data.data() + b.begin, b.end - b.begin, MSG_NOSIGNAL);
            if (n > 0)
                b.begin += size_t(n);
            else if (n < 0 && errno != EAGAIN && errno != EINTR)
                failed = true;
            b.Compact();
        }
    }

    // A side that ended and whose data all went across ends the other
    // side's receiving too, so a close travels through the tunnel.
    void PassEnds()
    {
        // The flag shut[d] keeps this to one shutdown per direction. The opposite direction goes
        // on until it ends too, so a half-closed connection still gets its answer.
        for (int d = 0; d < 2; ++d)
            if (eof[d] && buf[d].Empty() && !shut[d] && !connecting) {
                ::shutdown(fd[1 - d], SHUT_WR);
                shut[d] = true;
            }
    }
};

} // namespace

TunnelForwarder::~TunnelForwarder()
{
    Stop();
}

bool TunnelForwarder::Start(uint16_t localPort, const std::string& targetHost, uint16_t targetPort)
{
    Stop();
    m_portTaken = false;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    const std::string port = std::to_string(targetPort);
    if (getaddrinfo(targetHost.c_str(), port.c_str(), &hints, &found) != 0 || !found)
        return false;
    // Only the first address found is used, and it is kept so that Run need not resolve the name
    // for each client.
    memcpy(&m_target, found->ai_addr, found->ai_addrlen);
    m_targetLen = unsigned(found->ai_addrlen);
    freeaddrinfo(found);

    m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (m_listen < 0)
        return false;
    const int on = 1;
    setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(localPort);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(m_listen, 64) != 0) {
        // Read before close, which may change errno.
        m_portTaken = errno == EADDRINUSE;
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        ::close(m_listen);
        m_listen = -1;
        return false;
    }
    m_localPort = localPort;
    // Started last, since Run uses the target and both descriptors from its first round.
    m_thread = std::thread([this] { Run(); });
    return true;
}

void TunnelForwarder::Stop()
{
    if (m_thread.joinable()) {
        const uint64_t one = 1;
        ssize_t ignored = ::write(m_wake, &one, sizeof one);
        (void)ignored;
        // The join comes before the closes, as the thread still polls these descriptors and a
        // closed number could be reused by another socket.
        m_thread.join();
    }
    if (m_listen >= 0)
        ::close(m_listen);
    if (m_wake >= 0)
        ::close(m_wake);
    m_listen = m_wake = -1;
}

void TunnelForwarder::Run()
{
    std::vector<std::unique_ptr<Pair>> pairs;
    std::vector<pollfd> fds;
    for (;;) {
        // The list is rebuilt each round: 0 is the wake descriptor, 1 the listener, and pair i has
        // 2 + 2 * i and the next one, so pair 3 is at 8 and 9.
        fds.clear();
        fds.push_back({m_wake, POLLIN, 0});
        fds.push_back({m_listen, POLLIN, 0});
        for (const auto& p : pairs)
            for (int side = 0; side < 2; ++side) {
                const short ev = p->Events(side);
                // A side with nothing to do stays out, so that a hang-up
                // there cannot spin the loop.
                fds.push_back({ev ? p->fd[side] : -1, ev, 0});
            }
        if (::poll(fds.data(), nfds_t(fds.size()), -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        if (fds[0].revents)
            return;
        for (size_t i = 0; i < pairs.size(); ++i)
            for (int side = 0; side < 2; ++side) {
                const short rev = fds[2 + 2 * i + size_t(side)].revents;
                if (rev && !pairs[i]->failed)
                    pairs[i]->Serve(side, rev);
            }
        // Erasing waits until all pairs are served, because it shifts the indexes that tie them to
        // their poll entries.
        for (auto it = pairs.begin(); it != pairs.end();) {
            (*it)->PassEnds();
            it = (*it)->Done() ? pairs.erase(it) : std::next(it);
        }
        // New clients come last for the same reason: a pair added earlier would have no poll entry
        // in this round.
        if (fds[1].revents & POLLIN) {
            const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client < 0)
                continue;
            if (pairs.size() >= kMaxPairs) {
                ::close(client);
                continue;
            }
            auto p = std::make_unique<Pair>();
            p->fd[0] = client;
            p->fd[1] = ::socket(m_target.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
            // Leaving the round here or below destroys p, which closes the client and any target
            // socket.
            if (p->fd[1] < 0)
                continue;
            const int rc = ::connect(p->fd[1], reinterpret_cast<sockaddr*>(&m_target), m_targetLen);
            if (rc == 0)
                p->connecting = false;
            else if (errno != EINPROGRESS)
                continue;
            // A pair still connecting joins the list too: the client's bytes are buffered
            // meanwhile and go out once the target answers.
            pairs.push_back(std::move(p));
        }
    }
}

} // namespace p2p
} // namespace tqnet
