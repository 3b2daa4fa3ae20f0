// One accepted TCP connection of a simulated device: message reads with a
// deadline that the device's stop interrupts, and sends serialised by a
// mutex (replies and unsolicited reports come from different threads).
#pragma once

#include "Message.h"
#include "MessageReader.h"
#include "Socket.h"

#include <mutex>

namespace devsim {

class Connection {
public:
    enum class ReadResult { Message, Timeout, Closed, Woken, Error };

    Connection(Socket socket, const sockaddr_in& peer) : m_socket(std::move(socket)), m_peer(peer) {}

    const Socket& socket() const { return m_socket; }
    const sockaddr_in& peer() const { return m_peer; }

    // Buffered messages first, then the socket.
    ReadResult read(Message& out, int timeoutMs, int wakeFd, std::string* error = nullptr);
    // A message out of what has arrived, without waiting: Timeout while none
    // is complete.
    ReadResult readNow(Message& out, std::string* error = nullptr);
    bool send(const Message& m);
    bool sendBytes(const Bytes& wire);

    void shutdown() const { m_socket.shutdown(); }

private:
    Socket m_socket;
    sockaddr_in m_peer;
    std::mutex m_sendMutex;
    MessageReader m_reader;
};

} // namespace devsim
