// A blocking socket with time-outs, used for every TCP and UDP exchange of
// the SDK. Not locked: one sender and one reader at a time; another thread
// may Kill() it to wake a blocked call, and the owner Close()s it afterwards,
// so a descriptor number is never reused under a thread still using it.
#pragma once

#include "SocketAddr.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <sys/socket.h>
#include <sys/time.h>

class SyncSocket {
public:
    SyncSocket() = default;
    ~SyncSocket();
    SyncSocket(const SyncSocket&) = delete;
    SyncSocket& operator=(const SyncSocket&) = delete;

    // Looks host up and creates a stream (tcp) or datagram socket for the
    // family found. The object must hold no descriptor.
    bool Socket(bool tcp, const char* host, uint16_t port);
    // Connects to the address Socket looked up, waiting at most ms.
    bool Connect(const char* host, uint16_t port, unsigned ms, bool = false);
    // The two halves of Connect, for an owner that must order the start of
    // the connect against a concurrent Kill: starts a non-blocking connect,
    // then waits for it and switches back to blocking.
    bool StartConnect();
    bool FinishConnect(unsigned ms);
    bool Bind();

    bool Send(const void* p, size_t n);
    bool Send(const void* a, size_t na, const void* b, size_t nb);
    bool SendTo(const void* a, size_t na, const char* host, uint16_t port, const void* b,
                size_t nb);
    // Reads on a stream socket end by a deadline on the monotonic clock (ms,
    // tq::monotonic_ms): a peer that sends a byte now and then cannot hold
    // a read for longer than the receive time-out. Deadline 0 gives each
    // call its own, the receive time-out from its first wait for more (a
    // call whose bytes are all there reads no clock); a caller reading one
    // unit in several calls (a message, a pack) passes one for all.
    //
    // Exactly size bytes.
    bool Recv(void* buf, int size, uint64_t deadline = 0);
    // At least atLeast bytes within capacity: the count, or -1.
    int Recv(void* buf, int capacity, int atLeast, uint64_t deadline = 0);
    // Exactly na bytes into a, and in the same calls whatever of the next nb
    // bytes has already arrived into b, without waiting for them: the count
    // put into b, or -1. Saves a call per message where small headers and
    // their data alternate.
    int RecvAhead(void* a, int na, void* b, int nb, uint64_t deadline = 0);
    // Scatters into the n buffers in order until at least atLeast bytes have
    // arrived, taking what else is already there: the count, or -1.
    long RecvV(const struct iovec* iov, int n, size_t atLeast, uint64_t deadline = 0);
    // What has arrived, up to n bytes, without waiting: the count, 0 when
    // nothing is there yet, -1 when the peer closed or on an error.
    int RecvSome(void* buf, int n);
    // Waits until the socket is readable: false at the deadline (0: none)
    // or on an error.
    bool WaitReadable(uint64_t deadline);
    // The deadline of a read that starts now (0 when the socket has no
    // receive time-out).
    uint64_t ReadDeadline() const;
    bool RecvFrom(void* buf, int& len, sockaddr* from, int* fromLen);

    // Waits for readability (write false) or writability. On a time-out or an
    // error *timedOut (when given) says which. True only when ready and the
    // socket has no pending error.
    bool Select(bool write, unsigned ms, int* timedOut);

    template <class T>
    bool SetSockOpt(int option, T value, int level = SOL_SOCKET)
    {
        const int fd = m_fd.load();
        return fd >= 0 && setsockopt(fd, level, option, &value, sizeof value) == 0;
    }
    template <class T>
    bool GetSockopt(int option, T& value, int level = SOL_SOCKET)
    {
        socklen_t len = sizeof value;
        const int fd = m_fd.load();
        return fd >= 0 && getsockopt(fd, level, option, &value, &len) == 0;
    }
    // Send and receive time-outs; the receive time-out also bounds each
    // read as a whole (see Recv).
    bool SetTimeouts(unsigned sendSec, unsigned recvSec);
    unsigned RecvTimeoutMs() const { return m_recvTimeoutMs.load(); }
    // Takes the receive time-out off the socket itself while reads keep the
    // deadline it gives them: a read that waits for its first bytes then
    // waits without a limit of its own, so that its owner must watch the
    // socket (tqnet::LiveWatch) and Kill it when nothing comes.
    bool DropRecvTimeoutOption();
    // Reads that received bytes so far (any read, any thread may look): a
    // change is progress.
    uint32_t Reads() const { return m_reads.load(std::memory_order_relaxed); }
    bool SetNonblocking(bool on);

    // Takes over a connected descriptor, which the object then owns (one end
    // of a socket pair, for harnesses that feed bytes to the readers).
    void Adopt(int fd);

    // Wakes every call blocked on the socket (it stays open).
    void KillSocket();
    // Closes the descriptor; only its owner, once nothing else uses it.
    void Close();

    // Reads a text reply up to endMarker within limit: the text length up to
    // the end of the marker, 0 or -1 when time ran out, -2 when the reply
    // outgrew capacity.
    int readHeadFlag(char* buf, int capacity, const char* endMarker, const timeval* limit);

    // Whether the last receive that failed found the stream ended by the
    // peer (or by a local kill) rather than an error or a time-out.
    bool PeerClosed() const { return m_peerClosed; }

    int Fd() const { return m_fd.load(); }
    bool IsOpen() const { return m_fd.load() >= 0; }

private:
    void Error(const char* op);
    // For a recv that returned rc <= 0: whether the read ends there (the
    // peer closed or a real error, both traced) rather than being retried.
    bool RecvStopped(int fd, long rc);
    // After a read that would have blocked: waits for more until the
    // deadline; false (traced) when it passes or the wait fails.
    bool WaitMore(int fd, uint64_t deadline, const char* op);
    // The same for a read whose deadline (until, 0 for its own) begins at
    // its first wait: a read that finds its bytes there reads no clock.
    bool WaitMoreFromNow(int fd, uint64_t& until, const char* op);
    // Counted by the one reader; looked at by anyone.
    void Received() { m_reads.store(m_reads.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    std::atomic<int> m_fd{-1};
    std::atomic<uint32_t> m_reads{0};
    SocketAddr m_addr;
    bool m_connectDone = false;
    std::atomic<unsigned> m_recvTimeoutMs{0};
    bool m_peerClosed = false; // the reader's own
};

// A free local UDP port number, 0 on failure.
uint16_t GetAvailableSocketPort();
