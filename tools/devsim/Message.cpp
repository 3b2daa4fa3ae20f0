/*
 * Turns a Message into wire bytes and a datagram back into a Message, and builds requests and
 * replies. The two directions mirror each other: byte 0 stays readable, the rest of the head is
 * scrambled up to a cap, and the body is scrambled separately. Both must use the same head length,
 * or the receiver unscrambles the wrong bytes.
 */
#include "Message.h"

#include "Scrambler.h"

#include <algorithm>
#include <cstring>

namespace devsim {

namespace {

// Header bytes covered by the header scrambling: 16 + extension, capped.
size_t ScrambledHeadLength(size_t extLength)
{
    // No extension gives 16, 112 extension bytes give 128, and 252 still give 128, so the rest of
    // a long extension travels plain.
    return std::min<size_t>(MessageHeader::kSize + extLength, 128);
}

} // namespace

Bytes Message::encode() const
{
    MessageHeader h = head;
    h.size = uint32_t(body.size());
    // The low two bits of byte 0 belong to the mode, so only whole groups of 4 are sent: a 6-byte
    // ext goes out as 4.
    h.extLength = uint8_t(ext.size() & 0xFC);
    const size_t headLen = MessageHeader::kSize + h.extLength;
    Bytes wire(headLen + body.size());
    h.encode(wire.data());
    std::copy(ext.begin(), ext.begin() + h.extLength, wire.begin() + MessageHeader::kSize);
    std::copy(body.begin(), body.end(), wire.begin() + long(headLen));
    if (h.scrambled()) {
        const size_t l = ScrambledHeadLength(h.extLength);
        Scrambler::encode(wire.data() + 2, l - 2);
        if (!body.empty())
            Scrambler::encode(wire.data() + headLen, body.size());
    }
    return wire;
}

bool Message::decodeDatagram(const uint8_t* data, size_t len, Message& out)
{
    if (len < MessageHeader::kSize)
        return false;
    const size_t extLength = data[0] & 0xFC;
    if (len < MessageHeader::kSize + extLength)
        return false;
    // The size field lies in the scrambled part, so the head is unscrambled in a copy before the
    // total length can be checked. out.head is already overwritten when that check fails.
    Bytes head(data, data + MessageHeader::kSize + extLength);
    const bool scrambled = (data[0] & 0x03) == MessageHeader::kScrambled;
    if (scrambled)
        Scrambler::decode(head.data() + 2, ScrambledHeadLength(extLength) - 2);
    out.head = MessageHeader::decode(head.data());
    if (len != MessageHeader::kSize + extLength + out.head.size)
        return false;
    out.ext.assign(head.begin() + MessageHeader::kSize, head.end());
    out.body.assign(data + MessageHeader::kSize + extLength, data + len);
    if (scrambled && !out.body.empty())
        Scrambler::decode(out.body.data(), out.body.size());
    return true;
}

Message MakeMessage(uint16_t type, uint16_t subtype, uint32_t seq, Bytes body, uint16_t ack,
                    bool scrambled)
{
    Message m;
    m.head.type = type;
    m.head.subtype = subtype;
    m.head.seq = seq;
    m.head.ack = ack;
    m.head.mode = scrambled ? MessageHeader::kScrambled : 0;
    // Taken before the body is moved away; encode() works the size out again from the body.
    m.head.size = uint32_t(body.size());
    m.body = std::move(body);
    return m;
}

Message MakeReply(const Message& request, uint16_t ack, Bytes body, bool scrambled)
{
    return MakeMessage(request.head.type, request.head.subtype, request.head.seq, std::move(body),
                       ack, scrambled);
}

} // namespace devsim
