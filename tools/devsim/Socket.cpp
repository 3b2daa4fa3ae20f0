/*
 * Wraps IPv4 sockets in an owner that closes its descriptor, and adds waits that a second
 * descriptor can cut short. The functions that open a socket return an invalid Socket on failure
 * and put the reason in the caller's string, so callers test valid() first. Sockets are handed out
 * in blocking mode; limits on single sends and reads come from setTimeouts, while WaitReadable and
 * ReadUntil take a time-out of their own. ReadUntil calls WaitReadable before each recv, so the
 * wake descriptor ends it too.
 */
#include "Socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace devsim {

Socket& Socket::operator=(Socket&& o) noexcept
{
    // Without this test a self-move would close the descriptor and lose it.
    if (this != &o) {
        close();
        m_fd = o.m_fd;
        o.m_fd = -1;
    }
    return *this;
}

void Socket::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    // Marks the socket closed, so that a second close or the destructor cannot close a number the
    // system has since given to another file.
    m_fd = -1;
}

void Socket::shutdown() const
{
    if (m_fd >= 0)
        ::shutdown(m_fd, SHUT_RDWR);
}

// Takes dotted IPv4 text only; a host name such as localhost gives false, as nothing is looked up.
bool ParseAddress(const std::string& host, uint16_t port, sockaddr_in& out)
{
    std::memset(&out, 0, sizeof out);
    out.sin_family = AF_INET;
    out.sin_port = htons(port);
    return inet_pton(AF_INET, host.c_str(), &out.sin_addr) == 1;
}

std::string AddressText(const sockaddr_in& a)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
    return std::string(text) + ":" + std::to_string(ntohs(a.sin_port));
}

// Reads errno while building the text, so it must be called before anything else, such as closing
// the socket, can change it. error may be null.
static Socket Fail(std::string* error, const std::string& what)
{
    if (error)
        *error = what + ": " + std::strerror(errno);
    return Socket();
}

// A socket of the given type bound to host:port.
static Socket Bound(int type, const std::string& host, uint16_t port, std::string* error)
{
    sockaddr_in a;
    if (!ParseAddress(host, port, a))
        return Fail(error, "bad address " + host);
    Socket s(::socket(AF_INET, type | SOCK_CLOEXEC, 0));
    if (!s.valid())
        return Fail(error, "socket");
    if (type == SOCK_STREAM) {
        // Lets the listener be opened again on the same port while connections of the previous one
        // are still in TIME_WAIT.
        const int on = 1;
        setsockopt(s.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    if (::bind(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0)
        return Fail(error, std::string(type == SOCK_STREAM ? "bind " : "bind udp ") + host + ":" +
                               std::to_string(port));
    return s;
}

Socket Socket::listenTcp(const std::string& host, uint16_t port, std::string* error)
{
    Socket s = Bound(SOCK_STREAM, host, port, error);
    if (s.valid() && ::listen(s.fd(), 64) != 0)
        return Fail(error, "listen");
    return s;
}

Socket Socket::bindUdp(const std::string& host, uint16_t port, std::string* error)
{
    return Bound(SOCK_DGRAM, host, port, error);
}

Socket Socket::connectTcp(const std::string& host, uint16_t port, int timeoutMs, std::string* error)
{
    sockaddr_in a;
    if (!ParseAddress(host, port, a))
        return Fail(error, "bad address " + host);
    Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!s.valid())
        return Fail(error, "socket");
    const int flags = fcntl(s.fd(), F_GETFL);
    // A blocking connect could not be limited to timeoutMs, so the socket is non-blocking until
    // the connection stands.
    fcntl(s.fd(), F_SETFL, flags | O_NONBLOCK);
    if (::connect(s.fd(), reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        if (errno != EINPROGRESS)
            return Fail(error, "connect");
        pollfd p{s.fd(), POLLOUT, 0};
        if (::poll(&p, 1, timeoutMs) != 1)
            return Fail(error, "connect time-out");
        // Writable only means that the attempt has finished; SO_ERROR tells whether it succeeded,
        // and goes into errno for Fail's text.
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(s.fd(), SOL_SOCKET, SO_ERROR, &err, &len);
        if (err != 0) {
            errno = err;
            return Fail(error, "connect");
        }
    }
    // Back to blocking mode, which sendAll counts on: on a non-blocking socket a full send buffer
    // would make it fail at once.
    fcntl(s.fd(), F_SETFL, flags);
    return s;
}

uint16_t Socket::localPort() const
{
    sockaddr_in a{};
    socklen_t len = sizeof a;
    if (getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        return 0;
    return ntohs(a.sin_port);
}

bool Socket::sendAll(const void* data, size_t len) const
{
    const char* p = static_cast<const char*>(data);
    while (len > 0) {
        const ssize_t n = ::send(m_fd, p, len, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // Also reached when the send time-out passes. Part of the data may be out by then, so the
        // connection can't be used for further messages.
        if (n <= 0)
            return false;
        p += n;
        len -= size_t(n);
    }
    return true;
}

bool Socket::sendTo(const void* data, size_t len, const sockaddr_in& to) const
{
    const ssize_t n = ::sendto(m_fd, data, len, MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to),
                               sizeof to);
    return n == ssize_t(len);
}

void Socket::setTimeouts(int sendMs, int recvMs) const
{
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500000 us. Zero means no
    // time-out.
    timeval s{sendMs / 1000, (sendMs % 1000) * 1000};
    timeval r{recvMs / 1000, (recvMs % 1000) * 1000};
    setsockopt(m_fd, SOL_SOCKET, SO_SNDTIMEO, &s, sizeof s);
    setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &r, sizeof r);
}

int WaitReadable(int fd, int wakeFd, int timeoutMs)
{
    pollfd p[2] = {{fd, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // poll ignores a negative fd, so a caller can pass -1 to sleep for timeoutMs and still be
    // woken.
    const int n = ::poll(p, wakeFd >= 0 ? 2 : 1, timeoutMs);
    if (n < 0)
        return errno == EINTR ? 0 : -1;
    if (n == 0)
        return 0;
    // Checked before fd, so that a stop wins over data still arriving.
    if (wakeFd >= 0 && (p[1].revents & POLLIN))
        return -1;
    // Also returned when fd has only an error or hang-up; the caller's next recv then reports it.
    return 1;
}

bool ReadUntil(int fd, int wakeFd, const std::string& terminator, size_t maxBytes, int timeoutMs,
               std::string& out)
{
    out.clear();
    // One deadline for the whole text, so a peer that sends a byte at a time cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Searches all the text so far, which finds a terminator split between two reads. Bytes that
    // came after it stay in out as well.
    while (out.find(terminator) == std::string::npos) {
        if (out.size() >= maxBytes)
            return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || WaitReadable(fd, wakeFd, int(left.count())) <= 0)
            return false;
        char buf[1024];
        const size_t want = std::min(sizeof buf, maxBytes - out.size());
        const ssize_t n = ::recv(fd, buf, want, 0);
        if (n <= 0)
            return false;
        out.append(buf, size_t(n));
    }
    return true;
}

} // namespace devsim
