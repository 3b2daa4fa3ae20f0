// A download of one or more recordings of a channel into local record
// files, over a TCP connection of its own, on one task of the SDK pool. The
// target path's suffix chooses the file format. A connection lost in the
// middle of a file is opened again, after a pause that grows while the
// device keeps failing, one second before the last key frame written, and
// frames already written are not written twice; after three broken
// transfers the download gives up. A file that would hold no frame is not
// left behind. A picture mode stores whole frames as they come, without
// resuming.
#pragma once

#include "DevConnection.h"
#include "FrameBuf.h"
#include "PackBuf.h"
#include "ReopenBackOff.h"
#include "ResumeFilter.h"
#include "SyncSocket.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <memory>
#include <vector>

class CBaseRecordFile;
class MsgBuf;

class DevDownloadRecord final : public DevSession {
public:
    enum Kind {
        Pictures = 0, // message 406
        Records = 1,  // message 131
    };
    static constexpr unsigned kMaxReconnects = 3;

    explicit DevDownloadRecord(DevConnection& conn);
    ~DevDownloadRecord();
    DevDownloadRecord(const DevDownloadRecord&) = delete;
    DevDownloadRecord& operator=(const DevDownloadRecord&) = delete;

    // Copies the items and paths and starts the task; false for a request
    // without items or paths, or when the pool refuses the task.
    bool StartEx(const TQNetDownloadRecordParamEx* param, Kind kind);
    // The one-file form, reporting through its own callback.
    bool Start(const TQNetDownloadRecordParam* param);
    // Ends the task, whatever it waits for, and waits for it; nothing is
    // reported from then on.
    void Stop() override;
    // For tests: waits up to ms for the task to end by itself.
    bool WaitEnded(unsigned ms) { return m_ended.Wait(ms) == 1; }

private:
    enum class FilesEnd { AllDone, ReceiveFailed, StoreFailed, LoggedOut, Stopped };

    static long RecvFun(void* self);
    void Recv();
    bool WaitForLogin();
    // Connects, sends the request and reads the answer: false without a
    // valid answer.
    bool Request(MsgBuf& answer);
    std::vector<uint8_t> RequestBody() const;
    FilesEnd RecvFiles();
    bool OpenWriter();
    // Closes and destroys the writer, and removes its file when it holds no
    // frame: false when the file could not be completed (its index not
    // written, say).
    bool CloseWriter();
    // Waits before the next attempt; false when the download ends instead.
    bool PauseBeforeRetry();
    bool WriteFrame(uint8_t* frame, uint32_t length);
    void Progress();
    void ClearResume();
    void Report(uint32_t status, uint32_t value = 0);
    void KillSocket();
    void CloseSocket();
    bool Stopped() { return m_stop.Wait(0) == 1; }
    const char* PathOf(uint32_t index) const;

    DevConnection& m_conn;
    Kind m_kind = Records;
    uint32_t m_channel = 0;
    std::vector<RecordDetailRsp> m_items;
    std::vector<char> m_paths; // TQNET_PATH_SLOT bytes per item
    uint8_t m_spanOption = 0;
    uint8_t m_extendedPrefix = 0;
    TQNetDownloadStatusCallbackEx m_callbackEx = nullptr;
    TQNetDownloadStatusCallback m_callback = nullptr;
    void* m_user = nullptr;

    tq_event m_stop{1, 0};
    tq_event m_ended{1, 0};
    bool m_taskStarted = false;
    tq_mutex m_sockMutex; // creation and kill; only the task closes
    SyncSocket m_sock;

    // Task only.
    bool m_running = false;
    uint32_t m_index = 0;
    unsigned m_reconnects = 0;
    ResumeFilter m_written;   // what the current file holds, for a resumption
    uint64_t m_lastKeyUs = 0; // the last key frame written to it
    uint64_t m_bytes = 0;
    bool m_stored = false; // the current file holds a frame
    ReopenBackOff m_backOff;
    uint32_t m_lastPercent = 0;
    uint64_t m_lastReportMs = 0;
    std::unique_ptr<CBaseRecordFile> m_writer;
    PackBuf m_pack;
    std::unique_ptr<FrameBuf> m_frame;
};
