// Small POSIX socket helpers for the simulator's threads: an owned
// descriptor, listening and datagram sockets on IPv4, whole sends, and waits
// that a shared wake descriptor interrupts.
#pragma once

#include <netinet/in.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace devsim {

class Socket {
public:
    Socket() = default;
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket() { close(); }
    Socket(Socket&& o) noexcept : m_fd(o.m_fd) { o.m_fd = -1; }
    Socket& operator=(Socket&& o) noexcept;
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int fd() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    void close();
    // Wakes a thread blocked on this socket; the descriptor stays open until
    // its owner closes it, so the number cannot be reused under the reader.
    void shutdown() const;

    static Socket listenTcp(const std::string& host, uint16_t port, std::string* error);
    static Socket bindUdp(const std::string& host, uint16_t port, std::string* error);
    static Socket connectTcp(const std::string& host, uint16_t port, int timeoutMs,
                             std::string* error);

    uint16_t localPort() const;

    // Every byte or false (MSG_NOSIGNAL; a blocked send ends at the socket's
    // send time-out).
    bool sendAll(const void* data, size_t len) const;
    bool sendTo(const void* data, size_t len, const sockaddr_in& to) const;

    void setTimeouts(int sendMs, int recvMs) const;

private:
    int m_fd = -1;
};

// Waits until fd is readable, the wake descriptor fires or timeoutMs passes:
// 1 readable, 0 time-out, -1 woken or error.
int WaitReadable(int fd, int wakeFd, int timeoutMs);

// Reads from fd until the text holds terminator, maxBytes have arrived, the
// peer closes or timeoutMs pass; false when the terminator never came (or
// the wake descriptor fired). The text read so far is in out either way.
bool ReadUntil(int fd, int wakeFd, const std::string& terminator, size_t maxBytes, int timeoutMs,
               std::string& out);

bool ParseAddress(const std::string& host, uint16_t port, sockaddr_in& out);
std::string AddressText(const sockaddr_in& a);

} // namespace devsim
