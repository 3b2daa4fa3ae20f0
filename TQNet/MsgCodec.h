// Sending and receiving one device message, plain or scrambled.
#pragma once

#include "MsgBuf.h"
#include "MsgHeadWrap.h"

#include <cstdint>

class SyncSocket;

// One message in one send call (header and body joined). The body is ignored
// when MsgSize is 0; a scrambled body over 102400 bytes fails. The SDK never
// sends an extension, so the header goes out with none.
bool SendMsg(SyncSocket& sock, const MsgHeadWrap& head, const void* body);

// One message; its own mode bits decide whether it is unscrambled. Fails on a
// socket error, data over 2 MiB, a scrambled body over 102400 bytes, or when
// the whole message (header, extension and body) has not arrived by the
// deadline: by default the socket's receive time-out from now.
bool RecvMsg(SyncSocket& sock, MsgBuf& msg, uint64_t deadline = 0);

// Receives one message in pieces as its bytes arrive, without waiting, so
// that a reader with other duties on a schedule (the session's heartbeats)
// can take what is there, do them, and come back; the reader bounds the
// whole message by a deadline of its own.
class MsgReader {
public:
    enum Result { kPartial, kComplete, kFailed };

    // Takes what has arrived of the message into msg (cleared when a new
    // message begins). kComplete: msg holds it, unscrambled, and the next
    // call begins another; kFailed: the socket failed or the message breaks
    // the limits above.
    Result ReadAvailable(SyncSocket& sock, MsgBuf& msg);
    // Part of a message has arrived and the rest is awaited.
    bool InProgress() const { return m_phase != Phase::Head || m_have != 0; }
    void Reset();

private:
    enum class Phase { Head, Ext, Body };
    Result Read(SyncSocket& sock, uint8_t* to, uint32_t want);
    bool BeginBody(MsgBuf& msg);

    Phase m_phase = Phase::Head;
    uint32_t m_have = 0;
    uint8_t m_ext[252];
};

namespace tqnet {
// The wire bytes of a message as SendMsg would write them; false when it
// could not be encoded. For tests and the benchmark.
bool EncodeMsg(const MsgHeadWrap& head, const void* body, uint8_t* out);
} // namespace tqnet

namespace tqnet {
// Reads a whole message out of one datagram, unscrambling header, extension
// and body in place when its mode bits say so: false when the datagram is
// shorter than a header or its length disagrees with the header.
bool DecodeDatagram(uint8_t* buf, uint32_t len, MsgHeadWrap& head, uint8_t*& body);
} // namespace tqnet
