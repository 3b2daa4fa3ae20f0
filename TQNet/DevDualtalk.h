// Two-way talk with a device over a TCP connection of its own: a send task
// cuts each queued microphone frame into 1400-byte packs, a receive task
// joins the device's packs into audio frames for the data callback.
#pragma once

#include "DevConnection.h"
#include "FrameBuf.h"
#include "PackBuf.h"
#include "SyncSocket.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <deque>
#include <vector>

class DevDualtalk final : public DevSession {
public:
    static constexpr uint32_t kPackUnit = 1400;
    // Frames waiting to be sent; beyond this the oldest goes, so that a
    // stalled connection delays the voice by at most this many frames.
    static constexpr size_t kMaxQueued = 50;

    explicit DevDualtalk(DevConnection& conn);
    ~DevDualtalk();
    DevDualtalk(const DevDualtalk&) = delete;
    DevDualtalk& operator=(const DevDualtalk&) = delete;

    // Opens the talk (message 141 with the user key) and starts both tasks;
    // false, with nothing left running, when the device is not reachable,
    // refuses, or the connection has no login or user key.
    bool Start(const TQNetDualtalkParam* param);
    // Queues a copy of one frame (40-byte header and payload). Refused once
    // the talk is stopped or its send task has ended.
    void SendAudioData(const void* frame, uint32_t length);
    // Ends both tasks and waits for them; no end-of-talk notice follows.
    void Stop() override;

    size_t Queued();
    bool SendEnded() const { return m_sendEnded; }
    // For tests: waits up to ms for both tasks to have ended.
    bool WaitEnded(unsigned ms)
    {
        return (!m_sendStarted || m_sendTaskEnded.Wait(ms) == 1)
               && (!m_recvStarted || m_recvTaskEnded.Wait(ms) == 1);
    }

    // One frame as packs: 12-byte head and up to 1400 bytes each, all in one
    // send. A frame with an empty payload is not sent (true). wire is the
    // caller's reusable scratch.
    static bool SendFrame(SyncSocket& sock, const uint8_t* frame, std::vector<uint8_t>& wire);

private:
    static long SendFun(void* self);
    static long RecvFun(void* self);
    void Send();
    void Recv();

    DevConnection& m_conn;
    TQNetDualtalkParam m_param{};
    SyncSocket m_sock;
    tq_mutex m_sockMutex;

    tq_mutex m_queueMutex;
    std::deque<std::vector<uint8_t>> m_queue;
    std::vector<std::vector<uint8_t>> m_spare; // sent frames' buffers, reused
    tq_semaphore m_queued;

    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_sendEnded{false};
    tq_event m_sendTaskEnded{1, 0};
    tq_event m_recvTaskEnded{1, 0};
    bool m_sendStarted = false;
    bool m_recvStarted = false;

    PackBuf m_pack;
    FrameBuf m_frame;
};
