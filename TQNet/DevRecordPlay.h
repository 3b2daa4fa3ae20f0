// One remote playback of a channel's recordings over a TCP connection of its
// own. Driven by demand: the device sends while the player wants data, the
// player asks again when its queue runs low, and the caller can reposition,
// switch to key frames only and resume. A receive task opens the stream,
// joins packs into frames and hands them to the data callback; while the
// stream is open a send task drains the queue of messages to the device.
// After a loss the stream reopens at the last delivered key frame, after a
// pause that grows while the device keeps breaking the stream, and frames
// delivered before are not handed on again.
#pragma once

#include "DevConnection.h"
#include "FrameBuf.h"
#include "PackBuf.h"
#include "ReopenBackOff.h"
#include "ResumeFilter.h"
#include "SyncSocket.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

class DevRecordPlay final : public DevSession {
public:
    enum Mode {
        KeyFrames = 0, // messages 404 and 405, no data requests
        Records = 1,   // messages 121, 122 and 123
    };
    static constexpr unsigned kRecvTimeoutMs = 15000;

    explicit DevRecordPlay(DevConnection& conn) : m_conn(conn) {}
    ~DevRecordPlay();
    DevRecordPlay(const DevRecordPlay&) = delete;
    DevRecordPlay& operator=(const DevRecordPlay&) = delete;

    // Copies the request and starts the receive task; false when the pool
    // refuses it.
    bool Start(const TQNetRecordPlayParamEx* param, Mode mode);
    // Ends both tasks, whatever they wait for, and waits for them.
    void Stop() override;

    // The player wants data (record mode, unless the device said it has
    // no more).
    void ReqRecordData();
    // Moves the stream to a new span. While the stream is open, blocks until
    // the device acknowledges, the stream closes or stops; a device that
    // does not acknowledge within the receive time-out has its stream closed,
    // so that the next open starts at the new place. A stop from another
    // thread returns the call at once, and waits for it to leave.
    void ReposRecordData(const ReposRecordDataReq* req);
    // Lets data flow again after an acknowledged reposition.
    void Replay() { m_replay.Set(); }
    void PlayControl(uint32_t command);

    // For tests: waits up to ms for the receive task to end by itself.
    bool WaitEnded(unsigned ms) { return m_recvEnded.Wait(ms) == 1; }

private:
    struct Queued {
        MsgHeadWrap head;
        std::vector<uint8_t> body;
    };

    static long RecordPlayFun(void* self);
    static long SendFun(void* self);
    void RecordPlay();
    bool WaitForLogin();
    bool OpenStream();
    void Recv();
    void EndStream(bool sendStarted);
    void PauseBeforeReopen();
    void Send();
    // false when the pack must end the stream.
    bool OnControlPack(uint8_t packType);
    void OnEndOfData();
    bool OnRepositioned();
    void Deliver(uint8_t* frame, uint32_t length);
    void WaitForReposition(const ReposRecordDataReq* req);
    // Queues a message for the send task; false while no stream is open.
    bool QueueMsg(uint16_t type, uint16_t subtype, const void* body, uint32_t size);
    bool RepositionPending();
    void KillSocket();
    void CloseSocket();
    void ReportStatus(uint32_t code);
    bool Stopped() { return m_stop.Wait(0) == 1; }
    uint16_t OpenType() const { return m_mode == Records ? 121 : 404; }

    DevConnection& m_conn;
    TQNetRecordPlayParamEx m_param{}; // start and end under m_dataMutex
    Mode m_mode = Records;

    std::atomic<bool> m_running{false};
    tq_event m_stop{1, 0};
    tq_event m_replay{1, 0};
    tq_event m_reposDone{1, 0};
    tq_event m_sendEnded{1, 0};
    tq_event m_recvEnded{1, 0};
    bool m_taskStarted = false;

    tq_mutex m_sockMutex; // creation and kill; only the receive task closes
    SyncSocket m_sock;

    // Taken after m_dataMutex.
    tq_mutex m_queueMutex;
    bool m_streamOpen = false;
    std::deque<Queued> m_queue;
    tq_semaphore m_queued;

    tq_mutex m_dataMutex;
    bool m_wantData = false; // a data request is outstanding
    bool m_waiting = false;  // the device said it has no more
    uint32_t m_requests = 0; // data requests so far
    uint64_t m_resumeUs = 0; // the last delivered key frame's time
    ResumeFilter m_delivered;

    // Taken after m_queueMutex.
    tq_mutex m_reposMutex;
    bool m_reposPending = false;
    bool m_stopping = false;     // no reposition enters any more
    int m_reposCallers = 0;      // threads inside ReposRecordData
    tq_condition m_reposIdle;

    // Receive task only.
    ReopenBackOff m_backOff;
    PackBuf m_pack;
    std::unique_ptr<FrameBuf> m_frame;
};
