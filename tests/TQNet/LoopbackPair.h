// A connected TCP pair on 127.0.0.1: a SyncSocket on one end, a raw
// descriptor on the other, so a test writes exact wire bytes to the SDK.
#pragma once

#include "LoopbackSocket.h"
#include "SyncSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

class LoopbackPair {
public:
    LoopbackPair()
    {
        uint16_t port = 0;
        const int listener = tqtest::ListenOnLoopback(1, &port);
        ok = sock.Socket(true, "127.0.0.1", port) && sock.Connect("127.0.0.1", port, 2000);
        peer = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        ok = ok && peer >= 0 && sock.SetTimeouts(5, 5);
    }
    ~LoopbackPair()
    {
        if (peer >= 0)
            ::close(peer);
    }

    // Writes all bytes from the peer side (from a thread when they exceed
    // what the socket buffers hold).
    bool Write(const void* p, size_t n) { return tqtest::SendAll(peer, p, n); }
    bool Write(const std::vector<uint8_t>& v) { return Write(v.data(), v.size()); }

    // Reads exactly n bytes on the peer side.
    std::vector<uint8_t> Read(size_t n)
    {
        std::vector<uint8_t> v(n);
        size_t got = 0;
        while (got < n) {
            const ssize_t rc = ::recv(peer, v.data() + got, n - got, 0);
            if (rc <= 0) {
                v.resize(got);
                break;
            }
            got += size_t(rc);
        }
        return v;
    }

    void ClosePeer()
    {
        ::close(peer);
        peer = -1;
    }

    SyncSocket sock;
    int peer = -1;
    bool ok = false;
};
