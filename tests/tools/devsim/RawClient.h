// A minimal client of the device protocol for the simulator's tests,
// written from the message and pack layouts by byte offset. It shares no
// code with the simulator except the scrambler, whose output the codec test
// checks against independent vectors.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rawclient {

using Bytes = std::vector<uint8_t>;

void Put16(Bytes& b, size_t at, uint16_t v);
void Put32(Bytes& b, size_t at, uint32_t v);
uint16_t Get16(const uint8_t* p);
uint32_t Get32(const uint8_t* p);

struct Msg {
    uint8_t byte0 = 0;
    uint16_t ack = 0, type = 0, subtype = 0;
    uint32_t size = 0, seq = 0;
    Bytes ext, body;
    bool scrambled() const { return (byte0 & 3) == 2; }
};

struct Pack {
    uint8_t byte0 = 0, packType = 0;
    uint16_t packNum = 0, packNo = 0, packSize = 0;
    uint32_t frameNo = 0;
    Bytes data;
};

// Header (and body) bytes of one message, plain or scrambled.
Bytes Encode(uint16_t type, uint16_t subtype, uint32_t seq, const Bytes& body, bool scrambled = false,
             uint8_t extLength = 0, uint16_t ack = 0);
bool Decode(const uint8_t* p, size_t len, Msg& out); // one datagram

// The 80-byte plain login body.
Bytes LoginBody(const std::string& user, const std::string& password, uint32_t key, uint32_t flags);

class RawClient {
public:
    RawClient() = default;
    ~RawClient();
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connect(uint16_t port, const std::string& host = "127.0.0.1");
    void close();
    int fd() const { return m_fd; }

    bool send(uint16_t type, uint16_t subtype, uint32_t seq, const Bytes& body = {},
              bool scrambled = false, uint8_t extLength = 0);
    bool sendBytes(const Bytes& b);

    bool recv(Msg& out, int timeoutMs);
    // The next message of this type (others are skipped).
    bool recvType(uint16_t type, Msg& out, int timeoutMs);
    bool recvExact(uint8_t* p, size_t n, int timeoutMs);
    bool recvPack(Pack& out, int timeoutMs);
    // True when the peer closes within timeoutMs (data before the close is
    // discarded).
    bool closedWithin(int timeoutMs);
    // True when nothing arrives within timeoutMs.
    bool quietFor(int timeoutMs);

    // Connect, log in plainly; the reply in out. True when AckFlag is 0.
    bool login(uint16_t port, const std::string& user, const std::string& password, Msg& out,
               bool scrambled = false);

private:
    int m_fd = -1;
};

// One UDP socket on 127.0.0.1 with an ephemeral port.
class RawUdp {
public:
    RawUdp();
    ~RawUdp();
    bool sendTo(const Bytes& b, uint16_t port, const std::string& host = "127.0.0.1");
    // One datagram, or empty on time-out.
    Bytes recv(int timeoutMs);
    int fd() const { return m_fd; }

private:
    int m_fd = -1;
};

} // namespace rawclient
