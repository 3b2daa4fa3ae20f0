// One protocol message and its wire form: header, extension, body, with the
// scrambling of both when the header's mode says so.
#pragma once

#include "ByteOrder.h"
#include "MessageHeader.h"

#include <string>

namespace devsim {

struct Message {
    MessageHeader head;
    Bytes ext;  // as received; the simulator never interprets it
    Bytes body; // plain

    // Wire bytes. head.size and head.extLength are taken from body and ext.
    // In scrambled mode bytes 0 and 1 stay plain so that the receiver can read
    // the mode and the extension length; the next (16 + extension, at most
    // 128) - 2 bytes are scrambled as one buffer and the body as another.
    Bytes encode() const;

    // A whole message in one buffer (a datagram): false unless the length is
    // exactly header + extension + body as the header states.
    static bool decodeDatagram(const uint8_t* data, size_t len, Message& out);
};

// Builds a message of the given type with a body.
Message MakeMessage(uint16_t type, uint16_t subtype, uint32_t seq, Bytes body = {},
                    uint16_t ack = 0, bool scrambled = false);

// The reply header for a request: same type, subtype and sequence number.
Message MakeReply(const Message& request, uint16_t ack, Bytes body, bool scrambled);

} // namespace devsim
