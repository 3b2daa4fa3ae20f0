/*
 * Turns a TCP byte stream into messages and sends messages back. Both read methods ask m_reader
 * for a complete message first and feed it from the socket until it has one; read waits up to a
 * deadline, readNow takes only what has arrived. m_reader has no lock, so reading belongs to one
 * thread at a time, while sends may come from several.
 */
#include "Connection.h"

#include <cerrno>
#include <chrono>
#include <sys/socket.h>

namespace devsim {

Connection::ReadResult Connection::read(Message& out, int timeoutMs, int wakeFd, std::string* error)
{
    // Fixed once, so a message that trickles in cannot extend the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        switch (m_reader.next(out, error)) {
        case MessageReader::Status::Ready:
            return ReadResult::Message;
        case MessageReader::Status::Error:
            return ReadResult::Error;
        case MessageReader::Status::NeedMore:
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        // Tested after the parser, so a buffered message is returned even with a timeout of 0.
        if (left <= 0)
            return ReadResult::Timeout;
        const int w = WaitReadable(m_socket.fd(), wakeFd, int(left));
        if (w < 0)
            return ReadResult::Woken;
        if (w == 0)
            continue;
        uint8_t buf[65536];
        const ssize_t n = ::recv(m_socket.fd(), buf, sizeof buf, 0);
        if (n == 0)
            return ReadResult::Closed;
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return ReadResult::Closed;
        }
        m_reader.feed(buf, size_t(n));
    }
}

Connection::ReadResult Connection::readNow(Message& out, std::string* error)
{
    for (;;) {
        switch (m_reader.next(out, error)) {
        case MessageReader::Status::Ready:
            return ReadResult::Message;
        case MessageReader::Status::Error:
            return ReadResult::Error;
        case MessageReader::Status::NeedMore:
            break;
        }
        uint8_t buf[65536];
        const ssize_t n = ::recv(m_socket.fd(), buf, sizeof buf, MSG_DONTWAIT);
        if (n == 0)
            return ReadResult::Closed;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // An empty socket counts as a timeout; other errors end the connection.
            return errno == EAGAIN || errno == EWOULDBLOCK ? ReadResult::Timeout : ReadResult::Closed;
        }
        m_reader.feed(buf, size_t(n));
    }
}

bool Connection::send(const Message& m)
{
    return sendBytes(m.encode());
}

bool Connection::sendBytes(const Bytes& wire)
{
    // Held for the whole of sendAll, so that two messages cannot mix their bytes on the wire.
    std::lock_guard<std::mutex> lock(m_sendMutex);
    return m_socket.sendAll(wire.data(), wire.size());
}

} // namespace devsim
