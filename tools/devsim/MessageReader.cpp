/*
 * Buffers stream bytes in feed() and lets next() take out one message per call, with m_pos marking
 * what has been consumed. Callers repeat next() until it returns NeedMore, then feed again.
 */
#include "MessageReader.h"

#include "Scrambler.h"

#include <algorithm>

namespace devsim {

void MessageReader::feed(const uint8_t* data, size_t len)
{
    if (m_pos > 0 && m_pos == m_buf.size()) {
        m_buf.clear();
        m_pos = 0;
    } else if (m_pos > 65536) {
        // Dropping the consumed prefix moves the remaining bytes, so it waits until more than
        // 65536 have piled up.
        m_buf.erase(m_buf.begin(), m_buf.begin() + long(m_pos));
        m_pos = 0;
    }
    m_buf.insert(m_buf.end(), data, data + len);
}

MessageReader::Status MessageReader::next(Message& out, std::string* error)
{
    const size_t avail = m_buf.size() - m_pos;
    if (avail < MessageHeader::kSize)
        return Status::NeedMore;
    const uint8_t* p = m_buf.data() + m_pos;
    const size_t extLength = p[0] & 0xFC;
    const size_t headLen = MessageHeader::kSize + extLength;
    if (avail < headLen)
        return Status::NeedMore;
    const bool scrambled = (p[0] & 0x03) == MessageHeader::kScrambled;
    // A copy, because the header is decoded again on each call until the whole body is there;
    // unscrambling in place would do it twice.
    Bytes head(p, p + headLen);
    if (scrambled)
        Scrambler::decode(head.data() + 2, std::min<size_t>(headLen, 128) - 2);
    const MessageHeader h = MessageHeader::decode(head.data());
    // Checked before waiting for the body, so a bad length fails at once.
    if (scrambled ? h.size > kMaxScrambledBody : extLength + h.size > kMaxPlain) {
        if (error)
            *error = "message body too large: " + std::to_string(h.size);
        return Status::Error;
    }
    if (avail < headLen + h.size)
        return Status::NeedMore;
    out.head = h;
    out.ext.assign(head.begin() + MessageHeader::kSize, head.end());
    out.body.assign(p + headLen, p + headLen + h.size);
    if (scrambled && !out.body.empty())
        Scrambler::decode(out.body.data(), out.body.size());
    m_pos += headLen + h.size;
    return Status::Ready;
}

} // namespace devsim
