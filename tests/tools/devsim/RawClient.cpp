/*
 * Builds and parses messages at fixed byte offsets, low byte first, and moves them over a TCP
 * connection or a UDP socket. Encode and Decode handle a whole message in one buffer; RawClient
 * reads the same layout in pieces: 16 bytes, the extension whose length stands in byte 0, then the
 * body. DecodeHead serves both ways in. Messages and packs are read through recvExact, so a read
 * that fails midway leaves the stream inside a message, and later reads no longer start at a head.
 */
#include "RawClient.h"

#include "Scrambler.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace rawclient {

void Put16(Bytes& b, size_t at, uint16_t v)
{
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}

void Put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = uint8_t(v >> (8 * i));
}

uint16_t Get16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

uint32_t Get32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

Bytes Encode(uint16_t type, uint16_t subtype, uint32_t seq, const Bytes& body, bool scrambled,
             uint8_t extLength, uint16_t ack)
{
    Bytes b(16 + extLength + body.size(), 0);
    // Byte 0 holds the extension length in its upper six bits and the mode in the lower two, so
    // extLength must be a multiple of 4 to match the bytes really added.
    b[0] = uint8_t((extLength & 0xFC) | (scrambled ? 2 : 0));
    Put16(b, 2, ack);
    Put16(b, 4, type);
    Put16(b, 6, subtype);
    Put32(b, 8, uint32_t(body.size()));
    Put32(b, 12, seq);
    for (size_t i = 0; i < extLength; ++i)
        b[16 + i] = 0xAB;
    std::copy(body.begin(), body.end(), b.begin() + 16 + extLength);
    if (scrambled) {
        // Bytes 0 and 1 stay plain, since the receiver needs the length and mode before it can
        // unscramble. The cap counts from the message's start: with a 200-byte extension, bytes 2
        // to 127 are scrambled and the rest of the extension stays plain. The body is a separate
        // run.
        devsim::Scrambler::encode(b.data() + 2, std::min<size_t>(16 + extLength, 128) - 2);
        if (!body.empty())
            devsim::Scrambler::encode(b.data() + 16 + extLength, body.size());
    }
    return b;
}

static void DecodeHead(Bytes& head, Msg& m)
{
    if ((head[0] & 3) == 2)
        devsim::Scrambler::decode(head.data() + 2, std::min<size_t>(head.size(), 128) - 2);
    m.byte0 = head[0];
    m.ack = Get16(&head[2]);
    m.type = Get16(&head[4]);
    m.subtype = Get16(&head[6]);
    m.size = Get32(&head[8]);
    m.seq = Get32(&head[12]);
    m.ext.assign(head.begin() + 16, head.end());
}

bool Decode(const uint8_t* p, size_t len, Msg& m)
{
    // The first test guards the second, which reads p[0].
    if (len < 16 || len < 16 + size_t(p[0] & 0xFC))
        return false;
    Bytes head(p, p + 16 + (p[0] & 0xFC));
    DecodeHead(head, m);
    // The size is known only after unscrambling, so m already holds the head's fields when this
    // fails.
    if (len != head.size() + m.size)
        return false;
    m.body.assign(p + head.size(), p + len);
    if (m.scrambled() && !m.body.empty())
        devsim::Scrambler::decode(m.body.data(), m.body.size());
    return true;
}

Bytes LoginBody(const std::string& user, const std::string& password, uint32_t key, uint32_t flags)
{
    Bytes b(80, 0);
    // At most 35 bytes go into a 36-byte field, so a zero byte always ends it; longer names are
    // cut.
    std::memcpy(b.data(), user.data(), std::min<size_t>(user.size(), 35));
    std::memcpy(b.data() + 36, password.data(), std::min<size_t>(password.size(), 35));
    Put32(b, 72, key);
    Put32(b, 76, flags);
    return b;
}

RawClient::~RawClient()
{
    close();
}

void RawClient::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

bool RawClient::connect(uint16_t port, const std::string& host)
{
    close();
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    if (::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close();
        return false;
    }
    return true;
}

bool RawClient::sendBytes(const Bytes& b)
{
    size_t at = 0;
    while (at < b.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; otherwise SIGPIPE
        // could end the test process. A send may also take only part of the bytes, hence the loop.
        const ssize_t n = ::send(m_fd, b.data() + at, b.size() - at, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        at += size_t(n);
    }
    return true;
}

bool RawClient::send(uint16_t type, uint16_t subtype, uint32_t seq, const Bytes& body,
                     bool scrambled, uint8_t extLength)
{
    return sendBytes(Encode(type, subtype, seq, body, scrambled, extLength));
}

// Waits until fd has something to read (or its end); false once the deadline
// has passed.
static bool ReadableBefore(int fd, std::chrono::steady_clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Less than a whole millisecond counts as passed, so a time-out of 0 fails without
        // polling.
        if (left <= 0)
            return false;
        pollfd pf{fd, POLLIN, 0};
        // A time-out or an interrupted poll goes round again with the remaining time worked out
        // afresh.
        if (::poll(&pf, 1, int(left)) > 0)
            return true;
    }
}

bool RawClient::recvExact(uint8_t* p, size_t n, int timeoutMs)
{
    // One deadline covers all n bytes, however many pieces they come in. With n = 0 the loop is
    // skipped and the result is true, which empty extensions and bodies rely on.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t got = 0;
    while (got < n) {
        if (!ReadableBefore(m_fd, deadline))
            return false;
        const ssize_t r = ::recv(m_fd, p + got, n - got, 0);
        if (r <= 0)
            return false;
        got += size_t(r);
    }
    return true;
}

bool RawClient::recv(Msg& m, int timeoutMs)
{
    uint8_t first[16];
    // The time-out applies afresh to the head, the extension and the body, so one call can take up
    // to three times timeoutMs.
    if (!recvExact(first, 16, timeoutMs))
        return false;
    Bytes head(first, first + 16);
    head.resize(16 + (first[0] & 0xFC));
    if (!recvExact(head.data() + 16, head.size() - 16, timeoutMs))
        return false;
    DecodeHead(head, m);
    m.body.resize(m.size);
    if (!recvExact(m.body.data(), m.size, timeoutMs))
        return false;
    if (m.scrambled() && !m.body.empty())
        devsim::Scrambler::decode(m.body.data(), m.body.size());
    return true;
}

bool RawClient::recvType(uint16_t type, Msg& m, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                 deadline - std::chrono::steady_clock::now())
                                 .count());
        // At least 1 ms is passed on when the remainder rounds down to 0. Skipped messages are
        // written to m too, so after a failure it may hold one of them.
        if (!recv(m, std::max(left, 1)))
            return false;
        if (m.type == type)
            return true;
    }
    return false;
}

bool RawClient::recvPack(Pack& p, int timeoutMs)
{
    uint8_t h[12];
    if (!recvExact(h, 12, timeoutMs))
        return false;
    p.byte0 = h[0];
    p.packType = h[1];
    p.packNum = Get16(h + 2);
    p.frameNo = Get32(h + 4);
    p.packNo = Get16(h + 8);
    p.packSize = Get16(h + 10);
    // The extension is read and dropped, so that the stream stands at the pack's data.
    Bytes ext(h[0] & 0xFC);
    if (!recvExact(ext.data(), ext.size(), timeoutMs))
        return false;
    p.data.resize(p.packSize);
    return recvExact(p.data.data(), p.data.size(), timeoutMs);
}

bool RawClient::closedWithin(int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (!ReadableBefore(m_fd, deadline))
            return false;
        uint8_t buf[65536];
        const ssize_t r = ::recv(m_fd, buf, sizeof buf, 0);
        // An orderly end (0) and an error such as a reset both count as closed.
        if (r <= 0)
            return true;
    }
}

bool RawClient::quietFor(int timeoutMs)
{
    pollfd pf{m_fd, POLLIN, 0};
    // A close makes the socket readable as well, so a peer that hangs up is not quiet.
    return ::poll(&pf, 1, timeoutMs) == 0;
}

bool RawClient::login(uint16_t port, const std::string& user, const std::string& password, Msg& out,
                      bool scrambled)
{
    if (!connect(port))
        return false;
    if (!send(31, 0, 1, LoginBody(user, password, 0, 0), scrambled))
        return false;
    // The login reply must be the first message to arrive; another type before it fails the login.
    return recv(out, 5000) && out.type == 31 && out.ack == 0;
}

RawUdp::RawUdp()
{
    m_fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    // The port stays 0, which lets the kernel choose a free one at bind.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    inet_pton(AF_INET, "127.0.0.1", &a.sin_addr);
    ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

RawUdp::~RawUdp()
{
    ::close(m_fd);
}

bool RawUdp::sendTo(const Bytes& b, uint16_t port, const std::string& host)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, host.c_str(), &a.sin_addr);
    return ::sendto(m_fd, b.data(), b.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
           ssize_t(b.size());
}

Bytes RawUdp::recv(int timeoutMs)
{
    pollfd pf{m_fd, POLLIN, 0};
    if (::poll(&pf, 1, timeoutMs) <= 0)
        return {};
    // Larger than any UDP datagram over IPv4, so none is cut. An empty datagram gives the same
    // result as a time-out.
    Bytes b(102400);
    const ssize_t n = ::recv(m_fd, b.data(), b.size(), 0);
    b.resize(n > 0 ? size_t(n) : 0);
    return b;
}

} // namespace rawclient
