// One live-view client of a test: the frames and statuses it receives, with
// waits on a condition and a deadline.
#pragma once

#include "StatusRecorder.h"
#include "TQNet.h"

#include <cstdint>
#include <cstring>
#include <vector>

// A frame as OnData takes it apart. A delivery shorter than 40 bytes still counts as one, with its
// fields zero and its payload empty.
struct ReceivedFrame {
    char type;
    uint32_t seq;
    uint16_t flags;
    std::vector<uint8_t> payload; // behind the 40-byte header
    uint8_t codec;
};

class PreviewRecorder : public StatusRecorder {
public:
    static bool OnData(void* data, uint32_t length, void* user)
    {
        // The cast is right only because Param stores a PreviewRecorder pointer as the user
        // pointer.
        auto* self = static_cast<PreviewRecorder*>(user);
        const auto* f = static_cast<const uint8_t*>(data);
        ReceivedFrame r{};
        // The fields sit at fixed offsets: type at 4, codec at 5, flags at 6 and seq at 8. A
        // delivery of exactly 40 bytes gives an empty payload.
        if (length >= 40) {
            r.type = char(f[4]);
            r.codec = f[5];
            memcpy(&r.flags, f + 6, 2);
            memcpy(&r.seq, f + 8, 4);
            r.payload.assign(f + 40, f + length);
        }
        std::lock_guard<std::mutex> lock(self->m_mutex);
        if (self->keepPayload)
            self->m_frames.push_back(std::move(r));
        else {
            // Dropping the bytes keeps a long stream from filling memory; the header fields stay
            // for the test to check.
            r.payload.clear();
            self->m_frames.push_back(std::move(r));
        }
        self->m_cond.notify_all();
        return true;
    }
    // The data and status callbacks share one user pointer: this recorder.
    static void OnStatus(uint32_t status, void* user)
    {
        // A void pointer must go back to the type it was made from before it is converted to the
        // base, or the address could be wrong.
        StatusRecorder::OnStatus(status, static_cast<StatusRecorder*>(static_cast<PreviewRecorder*>(user)));
    }

    TQNetPreviewParam Param(uint32_t channel, uint8_t type, uint32_t protocol, bool autoreconnect)
    {
        TQNetPreviewParam p{};
        p.channel = channel;
        p.type = type;
        p.protocol = protocol;
        p.autoreconnect = autoreconnect ? 1 : 0;
        p.dataCallback = &OnData;
        // The callbacks get this object's address, so the recorder must outlive the connection
        // that uses them.
        p.userParam = this;
        p.statusCallback = &OnStatus;
        return p;
    }

    bool WaitFrames(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count covers all frames since construction, so to wait for two more after five, ask
        // for seven.
        return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_frames.size() >= n; });
    }
    std::vector<ReceivedFrame> Frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }

    // OnData reads this on each delivery, so set it before the stream starts.
    bool keepPayload = false;

private:
    std::vector<ReceivedFrame> m_frames;
};
