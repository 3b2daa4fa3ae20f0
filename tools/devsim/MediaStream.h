// Plays one live stream: a clip's access units as "TQFm" frames at the
// clip's rate, looping, cut into packs, to one TCP connection or one UDP
// address. A key-frame request makes the next video frame an I frame.
#pragma once

#include "ClipLibrary.h"
#include "DeviceConfig.h"
#include "Socket.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace devsim {

class Faults;

class MediaStream {
public:
    struct Sink {
        const Socket* tcp = nullptr; // the stream connection, or
        const Socket* udp = nullptr; // the device's datagram socket and
        sockaddr_in to{};            // the client's address
    };

    MediaStream(std::shared_ptr<const Clip> clip, std::shared_ptr<const Bytes> audio,
                const StreamClip& settings, uint32_t channel, uint8_t streamType, Faults& faults,
                int deviceWakeFd);
    ~MediaStream();
    MediaStream(const MediaStream&) = delete;
    MediaStream& operator=(const MediaStream&) = delete;

    // Sends until stop(), the device stops, the peer closes or a send fails.
    void run(const Sink& sink);
    void stop();
    void forceKeyFrame() { m_forceKey = true; }
    // Seconds added to the wall clock in the frames' times; set before run().
    void setClockOffset(int64_t seconds) { m_clockOffsetUs = seconds * 1000000; }

    uint32_t channel() const { return m_channel; }
    uint8_t streamType() const { return m_type; }
    uint64_t videoFramesSent() const { return m_videoFrames; }
    std::string endReason() const;

    // The packs of one frame as they go out, with the armed pack faults of
    // the device applied (exposed for tests of the faults themselves).
    static std::vector<Bytes> packsFor(const Bytes& frame, uint32_t frameNo, uint8_t unitCode,
                                       Faults& faults);

private:
    // 1: the deadline passed; 0: the peer closed; -1: stop.
    int waitUntil(const Sink& sink, std::chrono::steady_clock::time_point when);
    bool send(const Sink& sink, const std::vector<Bytes>& packs);
    void finish(const std::string& reason);

    std::shared_ptr<const Clip> m_clip;
    std::shared_ptr<const Bytes> m_audio;
    StreamClip m_settings;
    uint32_t m_channel;
    uint8_t m_type;
    Faults& m_faults;
    int m_deviceWake;
    int m_stopFd;
    std::atomic<bool> m_forceKey{false};
    int64_t m_clockOffsetUs = 0;
    std::atomic<uint64_t> m_videoFrames{0};
    mutable std::mutex m_mutex;
    std::string m_endReason;
};

} // namespace devsim
