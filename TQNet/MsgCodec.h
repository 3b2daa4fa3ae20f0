// Sending and receiving one device message, plain or scrambled.
#pragma once

#include "MsgBuf.h"
#include "MsgHeadWrap.h"

class SyncSocket;

// One message in one send call (header and body joined). The body is ignored
// when MsgSize is 0; a scrambled body over 102400 bytes fails. The SDK never
// sends an extension, so the header goes out with none.
bool SendMsg(SyncSocket& sock, const MsgHeadWrap& head, const void* body);

// One message; its own mode bits decide whether it is unscrambled. Fails on a
// socket error, data over 2 MiB, or a scrambled body over 102400 bytes.
bool RecvMsg(SyncSocket& sock, MsgBuf& msg);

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
