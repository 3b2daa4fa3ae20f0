// The device side of a record download on a connection of its own: the
// request (131, or 406 for pictures) names the channel and record items
// after a 12 or 24-byte prefix; the device sends the frames of every
// recording the items cover, from the first key frame at or after each
// item's start, and a pack of type 3 at the end of each recording (one for
// an item that covers none).
#pragma once

#include "Connection.h"
#include "PackOutbox.h"
#include "RecordingFrames.h"
#include "StreamEnding.h"

#include <chrono>

namespace devsim {

class SimDevice;

class DownloadSession {
public:
    static constexpr size_t kItemSize = 28;

    DownloadSession(SimDevice& device, Connection& connection);

    void run(const Message& request);

private:
    // Sends the item's recordings; false when the connection ended.
    bool sendItem(RecordingFrames& frames, const uint8_t* item);
    bool send(const std::vector<Bytes>& packs);
    // The armed end has come: false when the connection ends with it.
    bool endByFault();

    SimDevice& m_device;
    Connection& m_connection;
    PackOutbox m_out;
    uint32_t m_channel = 0;
    uint32_t m_frameNo = 1;
    uint64_t m_videoFrames = 0;
    StreamEnding m_ending;
    uint8_t m_unit = 0;
    std::chrono::steady_clock::time_point m_due;
    std::chrono::microseconds m_period{0};
};

} // namespace devsim
