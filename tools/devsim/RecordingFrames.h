// The frames of a device's recordings: the channel's main stream clip
// played from each recording's start at the clip's rate, looping, with its
// audio, each frame timed by the recording's calendar. A frame's sequence
// number is its place in the recording, so a stream opened again anywhere
// gives every frame the same header.
#pragma once

#include "ClipLibrary.h"
#include "RecordCatalogue.h"

#include <memory>

namespace devsim {

struct DeviceConfig;

class RecordingFrames {
public:
    struct Source {
        std::shared_ptr<const Clip> clip; // null: the channel records nothing
        std::shared_ptr<const Bytes> audio;
        uint8_t fps = 25;
        uint8_t codec = 1;
        uint16_t width = 0, height = 0;
        uint8_t unitCode = 1;
    };

    // The main stream of the channel, as recorded.
    static Source sourceFor(const DeviceConfig& config, ClipLibrary& clips, uint32_t channel);
    // The bytes (headers and payloads) of a recording of this many seconds.
    static uint64_t bytesOf(const Source& s, int64_t seconds);

    enum class Next { Frame, RecordingEnd, End };

    explicit RecordingFrames(Source s) : m_source(std::move(s)) {}

    // The recordings to play and the span within them (seconds since 1970,
    // end included): play starts at the first key frame at or after from.
    void seek(std::vector<RecordCatalogue::Span> recordings, int64_t from, int64_t to);
    // The next frame into frame (key tells a key frame), or the end of a
    // recording, or the end of them all. keyOnly skips everything but key
    // frames.
    Next next(Bytes& frame, bool& key, bool keyOnly);

    const Source& source() const { return m_source; }

private:
    uint64_t framesIn(const RecordCatalogue::Span& r) const;
    uint64_t firstIndex(const RecordCatalogue::Span& r) const;
    uint64_t timeOf(const RecordCatalogue::Span& r, uint64_t index) const;

    Source m_source;
    std::vector<RecordCatalogue::Span> m_recordings;
    int64_t m_from = 0, m_to = 0;
    size_t m_recording = 0;
    uint64_t m_index = 0;
    bool m_audioDue = false;
};

} // namespace devsim
