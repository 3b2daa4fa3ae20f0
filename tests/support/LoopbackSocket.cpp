/*
 * Opens blocking TCP sockets on the loopback address and moves exact byte counts over them.
 * ListenOnLoopback builds on BindLoopback, which has the system choose a port and reports it, so
 * that tests running side by side do not fight over a fixed one. A descriptor that is returned
 * belongs to the caller; one that fails half-way is closed here.
 */
#include "LoopbackSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tqtest {

namespace {

// Takes the port in the machine's byte order and converts it; 0 asks bind for a free one.
sockaddr_in Loopback(uint16_t port)
{
    sockaddr_in sin{};
    sin.sin_family = AF_INET;
    sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sin.sin_port = htons(port);
    return sin;
}

} // namespace

int BindLoopback(uint16_t* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in sin = Loopback(0);
    socklen_t len = sizeof sin;
    // bind leaves sin at port 0; getsockname then overwrites it with the port that was really
    // given.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&sin), sizeof sin) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&sin), &len) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(sin.sin_port);
    return fd;
}

int ListenOnLoopback(int backlog, uint16_t* port)
{
    const int fd = BindLoopback(port);
    // A failed bind falls through as -1, without a call to listen.
    if (fd >= 0 && ::listen(fd, backlog) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

int ConnectToLoopback(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return -1;
    const sockaddr_in sin = Loopback(port);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&sin), sizeof sin) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const void* p, size_t n)
{
    auto* b = static_cast<const uint8_t*>(p);
    while (n) {
        // send may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t rc = ::send(fd, b, n, MSG_NOSIGNAL);
        if (rc <= 0)
            return false;
        b += rc;
        n -= size_t(rc);
    }
    return true;
}

bool RecvAll(int fd, void* p, size_t n)
{
    auto* b = static_cast<uint8_t*>(p);
    while (n) {
        // TCP keeps no message borders, so one recv may bring only a part. After a false return, p
        // may hold the bytes that came before the break.
        const ssize_t rc = ::recv(fd, b, n, 0);
        if (rc <= 0)
            return false;
        b += rc;
        n -= size_t(rc);
    }
    return true;
}

} // namespace tqtest
