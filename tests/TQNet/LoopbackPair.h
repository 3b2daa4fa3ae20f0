// A connected TCP pair on 127.0.0.1: a SyncSocket on one end, a raw
// descriptor on the other, so a test writes exact wire bytes to the SDK.
#pragma once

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
        const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sin{};
        sin.sin_family = AF_INET;
        sin.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof sin;
        ::bind(listener, reinterpret_cast<sockaddr*>(&sin), sizeof sin);
        ::listen(listener, 1);
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&sin), &len);
        ok = sock.Socket(true, "127.0.0.1", ntohs(sin.sin_port))
             && sock.Connect("127.0.0.1", ntohs(sin.sin_port), 2000);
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
    bool Write(const void* p, size_t n)
    {
        const uint8_t* b = static_cast<const uint8_t*>(p);
        while (n) {
            const ssize_t rc = ::send(peer, b, n, MSG_NOSIGNAL);
            if (rc <= 0)
                return false;
            b += rc;
            n -= size_t(rc);
        }
        return true;
    }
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
