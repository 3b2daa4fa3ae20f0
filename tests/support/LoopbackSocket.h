// Plain blocking TCP on 127.0.0.1, for tests and benchmarks that play a
// device or a peer with exact wire bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tqtest {

// A TCP socket bound to 127.0.0.1 at a port the system picks (in *port),
// not listening; -1 on failure.
int BindLoopback(uint16_t* port);
// The same, listening with the given backlog.
int ListenOnLoopback(int backlog, uint16_t* port);
// A TCP socket connected to 127.0.0.1:port; -1 on failure.
int ConnectToLoopback(uint16_t port);

// Sends all n bytes; false once the peer is gone (never a SIGPIPE).
bool SendAll(int fd, const void* p, size_t n);
// Receives exactly n bytes; false at the end of the stream or on an error.
bool RecvAll(int fd, void* p, size_t n);

} // namespace tqtest
