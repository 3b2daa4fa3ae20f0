#include "DevRecordPlay.h"

#include "MediaSocket.h"
#include "MsgCodec.h"
#include "RecordTime.h"
#include "TQNetLog.h"
#include "TQNetState.h"
#include "Threadpool/sl_task.h"

#include <cstring>

namespace {

enum : uint16_t {
    kMsgHeartbeat = 32,
    kMsgDataControl = 122,
    kMsgReposition = 123,
    kMsgPlayControl = 124,
    kMsgKeyFrameReposition = 405,
};

enum : uint16_t {
    kSubWantData = 121,
    kSubStopSending = 122,
};

enum : uint8_t {
    kPackRepositioned = 1,
    kPackNoData = 2,
    kPackKeyFramesEnd = 4,
};

constexpr unsigned kSendTimeoutSec = 5;
constexpr unsigned kRecvTimeoutSec = DevRecordPlay::kRecvTimeoutMs / 1000;
constexpr int kRecvBuffer = 65536;
constexpr unsigned kConnectTimeoutMs = 5000;
constexpr unsigned kLoginPollMs = 100;
constexpr uint32_t kOpenBody = 68;
// Stop and the end of a stream wake the send task with enough units to see
// the closed state whatever it was doing.
constexpr long kWakeOnStop = 5;
constexpr long kWakeOnClose = 100;

uint64_t FrameTime(const uint8_t* f)
{
    uint64_t t;
    memcpy(&t, f + 16, sizeof t);
    return t;
}

} // namespace

DevRecordPlay::~DevRecordPlay()
{
    Stop();
}

bool DevRecordPlay::Start(const TQNetRecordPlayParamEx* param, Mode mode)
{
    if (!param)
        return false;
    m_param = *param;
    m_mode = mode;
    m_running = true;
    m_wantData = true;
    m_waiting = false;
    m_resumeUs = 0;
    m_delivered.Clear();
    if (sl_task_add(&DevRecordPlay::RecordPlayFun, this) != 0) {
        m_running = false;
        return false;
    }
    m_taskStarted = true;
    return true;
}

void DevRecordPlay::Stop()
{
    m_running = false;
    {
        tq_lock_guard<tq_mutex> lock(m_reposMutex);
        m_stopping = true;
    }
    m_stop.Set();
    KillSocket();
    m_replay.Set();
    // A reposition waiting for the device's answer on another thread
    // returns now, not at its time-out.
    m_reposDone.Set();
    m_queued.Release(kWakeOnStop);
    if (m_taskStarted) {
        m_recvEnded.Wait(tq::kWaitForever);
        m_taskStarted = false;
    }
    {
        // Its caller leaves the session before the session may go.
        tq_lock_guard<tq_mutex> lock(m_reposMutex);
        m_reposIdle.Wait(m_reposMutex, [this] { return m_reposCallers == 0; });
    }
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_queue.clear();
}

void DevRecordPlay::KillSocket()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_sock.KillSocket();
}

void DevRecordPlay::CloseSocket()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_sock.Close();
}

void DevRecordPlay::ReportStatus(uint32_t code)
{
    TQNET_TRACE(RecordPlayStatus, "recordplay=%p channel=%u %s\n", static_cast<void*>(this),
                m_param.channel, code == 309 ? "TQNetMsgRecordPlayIFrameEnd" : tqnet::StatusName(code));
    const bool stopping = Stopped();
    if (m_param.statusCallback && (!m_param.reserved1 || stopping))
        m_param.statusCallback(code, m_param.userParam);
    if (!stopping)
        m_conn.ReportClientStatus(code, m_param.userParam);
}

bool DevRecordPlay::QueueMsg(uint16_t type, uint16_t subtype, const void* body, uint32_t size)
{
    Queued q;
    if (size)
        q.body.assign(static_cast<const uint8_t*>(body), static_cast<const uint8_t*>(body) + size);
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    // Checked before the connection is read: a player may still ask for
    // data after the connection has stopped this session and gone.
    if (!m_streamOpen)
        return false;
    q.head = m_conn.MakeHead(type, subtype, size);
    m_queue.push_back(std::move(q));
    m_queued.Release();
    return true;
}

void DevRecordPlay::ReqRecordData()
{
    if (m_mode != Records)
        return;
    tq_lock_guard<tq_mutex> lock(m_dataMutex);
    if (m_waiting)
        return;
    m_wantData = true;
    ++m_requests;
    QueueMsg(kMsgDataControl, kSubWantData, nullptr, 0);
}

void DevRecordPlay::PlayControl(uint32_t command)
{
    QueueMsg(kMsgPlayControl, uint16_t(command), nullptr, 0);
}

void DevRecordPlay::ReposRecordData(const ReposRecordDataReq* req)
{
    if (!req)
        return;
    {
        tq_lock_guard<tq_mutex> lock(m_reposMutex);
        if (m_stopping)
            return;
        ++m_reposCallers;
    }
    WaitForReposition(req);
    tq_lock_guard<tq_mutex> lock(m_reposMutex);
    --m_reposCallers;
    m_reposIdle.NotifyAll();
}

void DevRecordPlay::WaitForReposition(const ReposRecordDataReq* req)
{
    bool queued = false;
    {
        tq_lock_guard<tq_mutex> data(m_dataMutex);
        m_param.start = req->start;
        m_param.end = req->end;
        tq_lock_guard<tq_mutex> queue(m_queueMutex);
        if (m_streamOpen) {
            // Pending before the request can go out: an acknowledgement that
            // comes back at once must find it.
            m_reposDone.Reset();
            {
                tq_lock_guard<tq_mutex> repos(m_reposMutex);
                m_reposPending = true;
            }
            Queued q;
            q.head = m_conn.MakeHead(m_mode == Records ? kMsgReposition : kMsgKeyFrameReposition, 0,
                                     sizeof *req);
            q.body.assign(reinterpret_cast<const uint8_t*>(req),
                          reinterpret_cast<const uint8_t*>(req) + sizeof *req);
            m_queue.push_back(std::move(q));
            m_queued.Release();
            queued = true;
        } else {
            m_resumeUs = 0;
            m_delivered.Clear();
        }
    }
    // A stop that set the event before it was reset above has set the stop
    // event before that.
    if (!queued || Stopped() || m_reposDone.Wait(kRecvTimeoutMs) == 1)
        return;
    // No acknowledgement: the stream is closed, and the next open starts at
    // the new place, so that the caller never waits longer than this.
    TQNET_TRACE(RecordPlayStatus, "recordplay=%p reposition not acknowledged\n", static_cast<void*>(this));
    KillSocket();
}

bool DevRecordPlay::RepositionPending()
{
    tq_lock_guard<tq_mutex> lock(m_reposMutex);
    return m_reposPending;
}

long DevRecordPlay::RecordPlayFun(void* self)
{
    static_cast<DevRecordPlay*>(self)->RecordPlay();
    return 0;
}

long DevRecordPlay::SendFun(void* self)
{
    static_cast<DevRecordPlay*>(self)->Send();
    return 0;
}

bool DevRecordPlay::WaitForLogin()
{
    while (!m_conn.IsLoggedIn())
        if (m_stop.Wait(kLoginPollMs))
            return false;
    return !Stopped();
}

void DevRecordPlay::RecordPlay()
{
    m_backOff.Reset();
    while (m_running) {
        if (!m_conn.IsLoggedIn())
            ReportStatus(TQNetMsgRecordPlayWaitLogin);
        if (!WaitForLogin())
            break;
        ReportStatus(TQNetMsgRecordPlayOpenStream);
        if (!OpenStream()) {
            ReportStatus(TQNetMsgRecordPlayOpenStreamFail);
            PauseBeforeReopen();
            continue;
        }
        ReportStatus(TQNetMsgRecordPlayOpenStreamSuccess);
        m_backOff.Opened(tq::monotonic_ms());
        m_sendEnded.Reset();
        const bool sendStarted = sl_task_add(&DevRecordPlay::SendFun, this) == 0;
        if (sendStarted) {
            {
                tq_lock_guard<tq_mutex> lock(m_queueMutex);
                m_streamOpen = true;
            }
            Recv();
        } else {
            CloseSocket();
        }
        ReportStatus(TQNetMsgRecordPlayClosed);
        EndStream(sendStarted);
        // Only a stop ends a stream on purpose: every other end pauses,
        // frames delivered or not, so that a device breaking each stream is
        // not asked again at once.
        PauseBeforeReopen();
    }
    m_recvEnded.Set();
}

void DevRecordPlay::PauseBeforeReopen()
{
    if (!m_running || Stopped())
        return;
    const unsigned pause = m_backOff.Ended();
    TQNET_TRACE(RecordPlayStatus, "recordplay=%p channel=%u reopens in %u ms\n", static_cast<void*>(this),
                m_param.channel, pause);
    m_stop.Wait(pause);
}

bool DevRecordPlay::OpenStream()
{
    if (!tqnet::StartMediaSocket(m_conn, m_sock, m_sockMutex, m_stop,
                                 {kSendTimeoutSec, kRecvTimeoutSec, kRecvBuffer}))
        return false;
    uint8_t body[kOpenBody] = {};
    const uint32_t key = m_conn.UserKey();
    memcpy(body, &key, 4);
    memcpy(body + 4, &m_param.channel, 4);
    memcpy(body + 8, &m_param.recordType, 4);
    {
        tq_lock_guard<tq_mutex> lock(m_dataMutex);
        // The resume position stays until a newer key frame replaces it: an
        // open that fails must not send the next one back to the start.
        const TQNetRecordTime start = m_resumeUs ? tqnet::RecordTimeFromUs(m_resumeUs) : m_param.start;
        memcpy(body + 12, &start, 8);
        memcpy(body + 20, &m_param.end, 8);
    }
    body[28] = m_param.option;

    const MsgHeadWrap head = m_conn.MakeHead(OpenType(), 0, sizeof body);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    bool ok = m_sock.FinishConnect(kConnectTimeoutMs) && m_conn.IsLoggedIn()
              && SendMsg(m_sock, head, body) && RecvMsg(m_sock, *reply);
    if (ok) {
        const MsgHeadWrap& r = reply->Head();
        ok = r.MsgType == head.MsgType && r.MsgSubType == head.MsgSubType && r.Seq == head.Seq;
        if (ok && r.AckFlag != 0) {
            if (const uint32_t refusal = tqnet::RecordRefusalStatus(r.AckFlag)) {
                // Refused for good: no further attempts.
                m_running = false;
                ReportStatus(refusal);
            }
            ok = false;
        }
    }
    if (!ok)
        CloseSocket();
    return ok;
}

void DevRecordPlay::Recv()
{
    m_pack.Reset();
    m_frame.reset(new FrameBuf);
    {
        // Frames delivered over the last connection are not delivered again.
        tq_lock_guard<tq_mutex> lock(m_dataMutex);
        m_delivered.Arm();
    }
    bool want;
    {
        tq_lock_guard<tq_mutex> lock(m_dataMutex);
        want = m_wantData;
    }
    int requests = 0;
    if (want) {
        ReqRecordData();
        requests = 1;
    }
    for (;;) {
        int timedOut = 0;
        if (m_pack.BackLen() == 0 && !m_sock.Select(false, kRecvTimeoutMs, &timedOut)) {
            if (!timedOut)
                break;
            if (RepositionPending()) {
                tq_lock_guard<tq_mutex> lock(m_dataMutex);
                m_wantData = true;
                break;
            }
            if (requests >= 2)
                break;
            {
                tq_lock_guard<tq_mutex> lock(m_dataMutex);
                want = m_wantData;
            }
            if (want) {
                ReqRecordData();
                ++requests;
            } else {
                QueueMsg(kMsgHeartbeat, 0, nullptr, 0);
            }
        } else {
            if (!m_pack.RecvHeadTcp(m_sock) || !m_pack.ValidPack())
                break;
            requests = 0;
            const PackHead& h = m_pack.head;
            if (!h.IsMedia()) {
                m_frame->Place(h); // the frame being joined is lost
                if (!m_pack.RecvDataTcp(m_sock, nullptr) || !OnControlPack(h.PackType))
                    break;
            } else {
                uint8_t* to = m_frame->Place(h);
                if (!m_pack.RecvDataTcp(m_sock, to))
                    break;
                uint8_t* frame;
                uint32_t length;
                if (to && m_frame->Stored(h, true) && m_frame->Finished(frame, length))
                    Deliver(frame, length);
            }
        }
        if (Stopped() || !m_conn.IsLoggedIn())
            break;
    }
    // Shut, not closed: the send task may still be inside a send on it, and
    // a closed descriptor's number could meanwhile name the next stream's
    // socket. EndStream closes it once that task has ended.
    KillSocket();
    m_frame.reset();
}

bool DevRecordPlay::OnControlPack(uint8_t packType)
{
    switch (packType) {
    case kPackKeyFramesEnd:
        ReportStatus(TQNetMsgRecordPlayIFrameEnd);
        OnEndOfData();
        return true;
    case kPackNoData:
        ReportStatus(TQNetMsgRecordPlayNoData);
        OnEndOfData();
        return true;
    case kPackRepositioned:
        return OnRepositioned();
    default:
        return true;
    }
}

void DevRecordPlay::OnEndOfData()
{
    {
        // Waiting before the notice goes out: a request the player makes on
        // hearing it finds the device has nothing more.
        tq_lock_guard<tq_mutex> lock(m_dataMutex);
        m_waiting = true;
        m_wantData = false;
    }
    const bool accepted = !m_param.dataCallback || m_param.dataCallback(nullptr, 0, m_param.userParam);
    if (!accepted && m_mode == Records)
        QueueMsg(kMsgDataControl, kSubStopSending, nullptr, 0);
}

bool DevRecordPlay::OnRepositioned()
{
    {
        tq_lock_guard<tq_mutex> lock(m_reposMutex);
        // A device's acknowledgement nobody asked for changes nothing.
        if (!m_reposPending) {
            TQNET_TRACE(RecordPlayStatus, "recordplay=%p reposition acknowledged unasked\n",
                        static_cast<void*>(this));
            return true;
        }
    }
    m_replay.Reset();
    {
        tq_lock_guard<tq_mutex> data(m_dataMutex);
        m_delivered.Clear();
        m_resumeUs = 0;
        m_wantData = true;
        m_waiting = false;
        tq_lock_guard<tq_mutex> repos(m_reposMutex);
        m_reposPending = false;
    }
    m_reposDone.Set();
    // A stop that set the replay event before the reset above has set the
    // stop event before it.
    if (Stopped())
        return false;
    m_replay.Wait(tq::kWaitForever);
    return !Stopped();
}

void DevRecordPlay::Deliver(uint8_t* frame, uint32_t length)
{
    if (!m_param.dataCallback || !frame || length < FrameBuf::kHeaderSize
        || length > m_frame->Capacity())
        return;
    uint32_t requests;
    {
        tq_lock_guard<tq_mutex> lock(m_dataMutex);
        if (m_delivered.Skip(frame))
            return;
        m_waiting = false;
        m_delivered.Delivered(frame);
        if (frame[4] == 'I' || frame[4] == 'V')
            m_resumeUs = FrameTime(frame);
        requests = m_requests;
    }
    m_backOff.Data(tq::monotonic_ms());
    const bool accepted = m_param.dataCallback(frame, length, m_param.userParam);
    tq_lock_guard<tq_mutex> lock(m_dataMutex);
    if (m_mode != Records) {
        m_wantData = false;
    } else if (!accepted && m_wantData && requests == m_requests) {
        // One stop per refusal of an outstanding request; a request made
        // while the frame was offered means the player has room again.
        QueueMsg(kMsgDataControl, kSubStopSending, nullptr, 0);
        m_wantData = false;
    }
}

void DevRecordPlay::EndStream(bool sendStarted)
{
    {
        tq_lock_guard<tq_mutex> data(m_dataMutex);
        tq_lock_guard<tq_mutex> queue(m_queueMutex);
        m_streamOpen = false;
        tq_lock_guard<tq_mutex> repos(m_reposMutex);
        if (m_reposPending) {
            // The reposition never got through: the next open starts there.
            m_resumeUs = 0;
            m_delivered.Clear();
            m_wantData = true;
            m_reposPending = false;
        }
    }
    m_reposDone.Set();
    m_queued.Release(kWakeOnClose);
    if (sendStarted)
        m_sendEnded.Wait(tq::kWaitForever);
    CloseSocket();
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_queue.clear();
    }
    while (m_queued.Wait(0) == 1) {
    }
}

void DevRecordPlay::Send()
{
    while (!Stopped()) {
        m_queued.Wait(tq::kWaitForever);
        Queued q;
        {
            tq_lock_guard<tq_mutex> lock(m_queueMutex);
            if (!m_streamOpen)
                break;
            if (m_queue.empty())
                continue;
            q = std::move(m_queue.front());
            m_queue.pop_front();
        }
        if (!SendMsg(m_sock, q.head, q.body.empty() ? nullptr : q.body.data())) {
            // The receive task owns the socket; waking it ends the stream.
            KillSocket();
            break;
        }
    }
    m_sendEnded.Set();
}
