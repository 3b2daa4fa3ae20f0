// What a media session that reconnects must not hand on twice: the frames
// already delivered up to the newest time seen. Once armed (a new
// connection resumes from an earlier key frame), frames before that time
// are skipped, and so are frames at that very time that were delivered
// already; audio and video may share a time, so the time alone cannot tell
// a repeat from a frame not yet seen. The first newer frame disarms it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

class ResumeFilter {
public:
    // After a frame was handed on (header in the frame layout).
    void Delivered(const uint8_t* header);
    // True when the frame was delivered before the connection was renewed.
    bool Skip(const uint8_t* header);
    // The next frames come over a new connection.
    void Arm() { m_armed = m_have; }
    // Nothing delivered (a new position).
    void Clear();

    bool Empty() const { return !m_have; }
    uint64_t LastTime() const { return m_last; }

private:
    static constexpr size_t kMaxAtLast = 64;

    bool m_have = false;
    bool m_armed = false;
    uint64_t m_last = 0;
    // Frames delivered at m_last: type and sequence number.
    std::vector<std::pair<uint8_t, uint32_t>> m_atLast;
};
