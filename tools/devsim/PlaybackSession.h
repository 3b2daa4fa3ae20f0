// The device side of a remote playback on a connection of its own: the
// open (121, or 404 for key frames only) with its 68-byte body, then the
// channel's recordings from the requested time while the client wants data
// (122/121 starts, 122/122 pauses), repositions (123, 405) acknowledged by a
// pack of type 1, key-frame-only play switched by 124, and the end of the
// recordings told by a pack of type 2 (type 4 in key-frame play). The data
// go as fast as the client takes them, or at the playback pace of the
// fault switches.
#pragma once

#include "Connection.h"
#include "PackOutbox.h"
#include "RecordingFrames.h"
#include "StreamEnding.h"

#include <chrono>

namespace devsim {

class SimDevice;

class PlaybackSession {
public:
    static constexpr size_t kOpenBody = 68;

    PlaybackSession(SimDevice& device, Connection& connection);

    void run(const Message& open);

private:
    void handle(const Message& m);
    void position(const uint8_t* start, const uint8_t* end);
    // Queues the next frame, or the end of the data.
    void produce();
    // Milliseconds until the next frame may go at the fault switch's pace;
    // 0 when it may go now.
    int msUntilDue() const;
    // The armed end has come: false when the connection ends with it.
    bool endByFault();

    SimDevice& m_device;
    Connection& m_connection;
    PackOutbox m_out;
    RecordingFrames m_frames;
    uint32_t m_channel = 0;
    uint32_t m_recordType = 0;
    bool m_keyOnly = false;
    bool m_keyFrameSession = false;
    bool m_wanting = false;
    bool m_ended = false;
    uint32_t m_frameNo = 1;
    uint64_t m_videoFrames = 0;
    uint64_t m_framesQueued = 0;
    StreamEnding m_ending;
    bool m_unaskedAck = false;
    std::chrono::steady_clock::time_point m_due{}; // of the next video frame, when paced
};

} // namespace devsim
