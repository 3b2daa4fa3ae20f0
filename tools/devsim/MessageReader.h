// Cuts a TCP byte stream into messages: reads each header's own mode bits,
// skips (keeps aside) the extension, undoes the scrambling.
#pragma once

#include "Message.h"

#include <string>

namespace devsim {

class MessageReader {
public:
    enum class Status { NeedMore, Ready, Error };

    // Bodies above these are refused, as the client refuses them: the stream
    // cannot be resynchronised after a bad length, so it is an error.
    static constexpr size_t kMaxPlain = 2 * 1024 * 1024;
    static constexpr size_t kMaxScrambledBody = 102400;

    void feed(const uint8_t* data, size_t len);

    // Ready: one message taken out of the buffer into out.
    Status next(Message& out, std::string* error = nullptr);

    size_t buffered() const { return m_buf.size() - m_pos; }

private:
    Bytes m_buf;
    size_t m_pos = 0;
};

} // namespace devsim
