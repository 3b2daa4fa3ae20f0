/*
 * Shares one device stream among several clients. The first client's parameters fix what is
 * streamed and start a pool task, which loops through login wait, open, receive, close and pause
 * until it is stopped or a pass ends without auto-reconnect. Frames come up from the joiner on
 * that task and go to a snapshot of the client list, so callbacks run unlocked while a count in
 * each client delays its removal. Other threads stop the work by setting the stop flag and event,
 * then killing the socket; the task alone closes it.
 */
#include "DevPreview.h"

#include "MsgCodec.h"
#include "MsgTransaction.h"
#include "TQNetState.h"
#include "Threadpool/sl_task.h"

#include <cstring>
#include <memory>

namespace {

// 71 and 81 go out on the stream's own socket, 82 and 83 over the command connection.
enum : uint16_t {
    kMsgOpenTcpStream = 71,
    kMsgOpenUdpStream = 81,
    kMsgOpenUdpStreamCmd = 82,
    kMsgCloseUdpStream = 83,
};

// OpenTcp gives each of these refusals its own status, OpenUdp only 65. Other codes show up just
// as the general open failure.
enum : uint16_t {
    kAckTooManyStreams = 65,
    kAckNoBandwidth = 68,
    kAckDevicePlayback = 322,
    kAckNoPreviewRight = 408,
};

constexpr unsigned kSendTimeoutSec = 5;
constexpr unsigned kRecvTimeoutSec = 15;
constexpr int kRecvBuffer = 262144;
constexpr unsigned kConnectTimeoutMs = 5000;
constexpr unsigned kLoginPollMs = 100;
// Waited inside the open itself, so it adds to the back-off pause Preview makes after a failed
// pass.
constexpr unsigned kPauseAfterRefusalMs = 2000;
constexpr unsigned kUdpOpenAnswerMs = 5000;
constexpr uint32_t kMaxOpenDatagram = 102400;
constexpr uint32_t kUdpOpenEcho = 64;

// Copies the bytes because p need not be aligned for a 32-bit read; the value is in the machine's
// own byte order.
uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

DevConnection::DevPreview::DevPreview(DevConnection& conn) : m_conn(conn) {}

DevConnection::DevPreview::~DevPreview()
{
    // This waits without asking the task to end, so RequestStop or ForceStop must come first; a
    // reconnecting stream would otherwise keep running.
    WaitEnded();
    for (PreviewClient* c : m_clients)
        delete c;
}

// RequestStop clears m_autoreconnect, so a request for a reconnecting stream does not match one
// that is already stopping.
bool DevConnection::DevPreview::IsSameStream(const TQNetPreviewParam* p) const
{
    return p->channel == m_channel && p->type == m_type && p->content == m_content
           && p->timepos == m_timepos && p->protocol == m_protocol
           && p->autoreconnect == m_autoreconnect.load();
}

DevConnection::PreviewClient* DevConnection::DevPreview::Start(const TQNetPreviewParam* p)
{
    auto* c = new PreviewClient;
    c->param = *p;
    c->stream = this;
    tq_lock_guard<tq_mutex> lock(m_clientMutex);
    m_clients.push_back(c);
    // m_taskStarted stays set until WaitEnded, so a client joining an emptied list does not start
    // a second task on the same object.
    if (m_clients.size() == 1 && !m_taskStarted) {
        m_channel = p->channel;
        m_type = p->type;
        m_content = p->content;
        m_timepos = p->timepos;
        m_protocol = p->protocol;
        m_autoreconnect = p->autoreconnect;
        // The stop state is cleared before the task is added, because the task may read it at
        // once.
        m_stopping = false;
        m_stopEvent.Reset();
        m_taskEnded.Reset();
        if (sl_task_add(&DevPreview::PreviewFun, this) != 0) {
            // The lock has been held since the push, so the last entry is still this client.
            m_clients.pop_back();
            delete c;
            return nullptr;
        }
        m_taskStarted = true;
    }
    return c;
}

void DevConnection::DevPreview::Detach(PreviewClient* client)
{
    tq_lock_guard<tq_mutex> lock(m_clientMutex);
    m_clients.remove(client);
}

// Detach must come first, or new frames could keep raising the count. A client's own callback must
// not call this: its count drops only after that callback returns, so the wait would not end.
void DevConnection::DevPreview::WaitIdle(PreviewClient* client)
{
    tq_lock_guard<tq_mutex> lock(m_clientMutex);
    ++m_idleWaiters;
    m_clientIdle.Wait(m_clientMutex, [client] { return client->calls == 0; });
    --m_idleWaiters;
}

bool DevConnection::DevPreview::HasClients()
{
    tq_lock_guard<tq_mutex> lock(m_clientMutex);
    return !m_clients.empty();
}

// The flag is set before the socket lock is taken. OpenStream tests it under that lock, so it
// cannot create a socket that this stop misses.
void DevConnection::DevPreview::RequestStop()
{
    m_autoreconnect = 0;
    m_stopping = true;
    m_stopEvent.Set();
    DevStopPreview();
}

void DevConnection::DevPreview::ForceStop()
{
    std::list<PreviewClient*> gone;
    {
        // The whole list is taken first, so no new callback can start for these clients. The wait
        // releases the mutex, which lets EndCalls lower the counts.
        tq_lock_guard<tq_mutex> lock(m_clientMutex);
        gone.swap(m_clients);
        ++m_idleWaiters;
        for (PreviewClient* c : gone)
            m_clientIdle.Wait(m_clientMutex, [c] { return c->calls == 0; });
        --m_idleWaiters;
    }
    for (PreviewClient* c : gone)
        delete c;
    RequestStop();
}

void DevConnection::DevPreview::WaitEnded()
{
    if (m_taskStarted) {
        m_taskEnded.Wait(tq::kWaitForever);
        m_taskStarted = false;
    }
}

// Called without RequestStop, this breaks just the current stream; with auto-reconnect the task
// then opens another.
void DevConnection::DevPreview::DevStopPreview()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_sock.KillSocket();
    if (m_udpOpen)
        m_udpOpen->Wake();
}

// Runs on the stream's task only. That is why the task may send and receive on m_sock without the
// lock, while other threads need it to kill the socket.
void DevConnection::DevPreview::CloseSocket()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_sock.Close();
}

// Shares m_calling with OnFrame, which is sound because both run on the stream's task and neither
// calls the other.
void DevConnection::DevPreview::ReportStatus(uint32_t code)
{
    TQNET_TRACE(PreviewStatus, "preview=%p channel=%u stream=%u %s\n", static_cast<void*>(this),
                m_channel, unsigned(m_type), tqnet::StatusName(code));
    m_calling.clear();
    {
        tq_lock_guard<tq_mutex> lock(m_clientMutex);
        for (PreviewClient* c : m_clients) {
            if (c->param.reserved1)
                continue;
            ++c->calls;
            m_calling.push_back(c);
        }
    }
    for (PreviewClient* c : m_calling) {
        if (c->param.statusCallback)
            c->param.statusCallback(code, c->param.userParam);
        else
            m_conn.ReportClientStatus(code, c->param.userParam);
    }
    EndCalls();
}

// Counts fall together after the last callback of a delivery: with three clients, the first stays
// at 1 until the third has returned. The notice is skipped when nobody waits, which spares a
// wake-up per frame.
void DevConnection::DevPreview::EndCalls()
{
    if (m_calling.empty())
        return;
    tq_lock_guard<tq_mutex> lock(m_clientMutex);
    for (PreviewClient* c : m_calling)
        --c->calls;
    if (m_idleWaiters > 0)
        m_clientIdle.NotifyAll();
}

long DevConnection::DevPreview::PreviewFun(void* self)
{
    static_cast<DevPreview*>(self)->Preview();
    return 0;
}

void DevConnection::DevPreview::Preview()
{
    m_backOff.Reset();
    for (;;) {
        if (!m_conn.IsLoggedIn())
            ReportStatus(TQNetMsgPreviewWaitLogin);
        bool stop = false;
        while (!m_conn.IsLoggedIn()) {
            // The wait is both the poll interval and the stop check, so a stop ends it without
            // waiting out the 100 ms.
            if (m_stopEvent.Wait(kLoginPollMs)) {
                stop = true;
                break;
            }
        }
        if (stop || Stopped())
            break;

        ReportStatus(TQNetMsgPreviewOpenStream);
        const bool opened = OpenStream();
        if (opened) {
            ReportStatus(TQNetMsgPreviewOpenStreamSuccess);
            m_rate.Clear();
            m_backOff.Opened(tq::monotonic_ms());
            RecvStream();
        } else {
            ReportStatus(TQNetMsgPreviewOpenStreamFail);
        }
        m_rate.Clear();
        if (m_udpStreamOpen)
            CloseUdpStream();
        if (opened)
            ReportStatus(TQNetMsgPreviewStreamClosed);
        if (!m_autoreconnect || Stopped())
            break;
        // Every pass that ends while clients still want the stream failed,
        // frames delivered or not.
        const unsigned pause = m_backOff.Ended();
        TQNET_TRACE(PreviewStatus, "preview=%p channel=%u reopens in %u ms\n", static_cast<void*>(this),
                    m_channel, pause);
        m_stopEvent.Wait(pause);
    }
    if (m_udpStreamOpen)
        CloseUdpStream();
    // Must stay the last step: once this is set, the owner may destroy the stream.
    m_taskEnded.Set();
}

// Without a login the notice cannot be sent and only the local flag is cleared.
void DevConnection::DevPreview::CloseUdpStream()
{
    if (m_conn.IsLoggedIn()) {
        const uint32_t id = m_udpStreamId;
        m_conn.SendReq(m_conn.MakeHead(kMsgCloseUdpStream, 0, sizeof id), &id);
    }
    m_udpStreamOpen = false;
}

bool DevConnection::DevPreview::OpenStream()
{
    const bool tcp = m_protocol != 1;
    {
        // Created under the socket lock: a stop either comes first and is
        // seen here, or finds the socket and kills it.
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        if (!m_conn.IsLoggedIn() || Stopped())
            return false;
        std::string host;
        uint16_t port;
        m_conn.Address(host, port);
        if (!m_sock.Socket(tcp, host.c_str(), port))
            return false;
        if (!m_sock.SetTimeouts(kSendTimeoutSec, kRecvTimeoutSec)
            || !m_sock.SetSockOpt(SO_RCVBUF, kRecvBuffer) || !m_sock.StartConnect()) {
            m_sock.Close();
            return false;
        }
    }
    // Connecting happens outside the lock, so a stop can kill the socket during the wait of up to
    // 5000 ms.
    bool ok = m_sock.FinishConnect(kConnectTimeoutMs);
    if (ok) {
        m_peerLen = sizeof m_peer;
        ok = getpeername(m_sock.Fd(), reinterpret_cast<sockaddr*>(&m_peer), &m_peerLen) == 0;
    }
    ok = ok && (tcp ? OpenTcp() : OpenUdp());
    if (!ok)
        CloseSocket();
    return ok;
}

bool DevConnection::DevPreview::OpenTcp()
{
    if (!m_conn.IsLoggedIn())
        return false;
    // Channel at 0, type, content and timepos at 4 to 6, a zero byte at 7, user key at 8.
    uint8_t body[12] = {};
    memcpy(body, &m_channel, 4);
    body[4] = m_type;
    body[5] = m_content;
    body[6] = m_timepos;
    const uint32_t key = m_conn.UserKey();
    memcpy(body + 8, &key, 4);
    const MsgHeadWrap head = m_conn.MakeHead(kMsgOpenTcpStream, 0, sizeof body);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!SendMsg(m_sock, head, body) || !RecvMsg(m_sock, *reply))
        return false;
    const MsgHeadWrap& r = reply->Head();
    if (r.MsgType == head.MsgType && r.MsgSubType == head.MsgSubType && r.Seq == head.Seq
        && r.AckFlag == 0)
        return true;
    switch (r.AckFlag) {
    case kAckTooManyStreams: ReportStatus(TQNetMsgPreviewMaxPrevNumErr); break;
    case kAckDevicePlayback: ReportStatus(TQNetMsgRecordPlayDevicePlayback); break;
    case kAckNoBandwidth: ReportStatus(TQNetMsgNoBandWidth); break;
    case kAckNoPreviewRight: ReportStatus(TQNetMsgNoPreviewAuth); break;
    default: break;
    }
    if (m_autoreconnect)
        m_stopEvent.Wait(kPauseAfterRefusalMs);
    return false;
}

bool DevConnection::DevPreview::OpenUdp()
{
    const MsgHeadWrap head81 = m_conn.MakeHead(kMsgOpenUdpStream, 0, 0);
    if (!SendMsg(m_sock, head81, nullptr))
        return false;
    std::unique_ptr<uint8_t[]> datagram(new uint8_t[kMaxOpenDatagram]);
    int len = int(kMaxOpenDatagram);
    // len goes in as the buffer's size and comes back as the datagram's length. A failure here
    // skips the refusal pause, but Preview's back-off still applies.
    if (!m_sock.RecvFrom(datagram.get(), len, nullptr, nullptr))
        return false;
    MsgHeadWrap answer;
    uint8_t* answerBody = nullptr;
    if (!tqnet::DecodeDatagram(datagram.get(), uint32_t(len), answer, answerBody)
        || answer.MsgType != head81.MsgType || answer.MsgSubType != head81.MsgSubType
        || answer.Seq != head81.Seq)
        return false;

    bool refused = answer.AckFlag != 0;
    uint16_t ack = answer.AckFlag;
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!refused) {
        // The device's 64 bytes name this client to it; they go back through
        // the command connection with the stream wanted.
        uint8_t body[72] = {};
        // A shorter answer leaves zeros behind it: 40 bytes fill 0 to 39, and 40 to 63 stay zero.
        // The channel still starts at 64.
        memcpy(body, answerBody, answer.MsgSize < kUdpOpenEcho ? answer.MsgSize : kUdpOpenEcho);
        memcpy(body + 64, &m_channel, 4);
        body[68] = m_type;
        body[69] = m_content;
        body[70] = m_timepos;
        MsgTransaction t(m_conn.MakeHead(kMsgOpenUdpStreamCmd, 0, sizeof body), *reply);
        {
            tq_lock_guard<tq_mutex> lock(m_sockMutex);
            if (Stopped())
                return false;
            // t lives on this stack frame, so the pointer is cleared under the same lock before t
            // goes out of scope.
            m_udpOpen = &t;
        }
        const bool answered = m_conn.Transaction(t, body, kUdpOpenAnswerMs);
        {
            tq_lock_guard<tq_mutex> lock(m_sockMutex);
            m_udpOpen = nullptr;
        }
        if (answered && reply->Head().AckFlag == 0) {
            if (reply->BodySize() < sizeof m_udpStreamId)
                return false;
            m_udpStreamId = U32(reply->Body());
            m_udpStreamOpen = true;
            return true;
        }
        // No answer within the time is not a refusal: no status for too many streams, but the same
        // pause.
        refused = answered;
        ack = reply->Head().AckFlag;
    }
    if (refused && ack == kAckTooManyStreams)
        ReportStatus(TQNetMsgPreviewMaxPrevNumErr);
    if (m_autoreconnect && !Stopped())
        m_stopEvent.Wait(kPauseAfterRefusalMs);
    return false;
}

void DevConnection::DevPreview::OnFrame(uint8_t* f, uint32_t len, char type, bool lostGap)
{
    if (lostGap && tqnet::TQNetLog::Enabled(tqnet::TraceCategory::PreviewStatus)) {
        std::string host;
        uint16_t port;
        m_conn.Address(host, port);
        uint32_t seq;
        memcpy(&seq, f + 8, 4);
        TQNET_TRACE(PreviewStatus, "======lost frame: preview=%p ip:%s port:%d channel:%d FrameNo:%d",
                    static_cast<void*>(this), host.c_str(), int(port), int(m_channel), int(seq));
    }
    // Once the back-off counts the stream as healthy, frames no longer cost a clock reading.
    if (!m_backOff.Healthy())
        m_backOff.Data(tq::monotonic_ms());
    const bool key = type == 'I';
    m_calling.clear();
    {
        tq_lock_guard<tq_mutex> lock(m_clientMutex);
        for (PreviewClient* c : m_clients) {
            if (!c->param.dataCallback)
                continue;
            // A client joining between key frames gets nothing until the next 'I'; the others are
            // served meanwhile.
            if (c->waitIFrame) {
                if (!key)
                    continue;
                c->waitIFrame = false;
            }
            ++c->calls;
            m_calling.push_back(c);
        }
    }
    // The frame goes on into the play instance's queue and the pool: no lock
    // of ours is held meanwhile, and a leaving client waits for this call.
    for (PreviewClient* c : m_calling)
        c->param.dataCallback(f, len, c->param.userParam);
    EndCalls();
}

// Only kills the socket: the failing receive then ends RecvStream's loop, and the task does the
// closing.
void DevConnection::DevPreview::Silent()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    TQNET_TRACE(NetErr, "sock=%d, preview=%p channel=%u: nothing received for %u s\n", m_sock.Fd(),
                static_cast<void*>(this), m_channel, kRecvTimeoutSec);
    m_sock.KillSocket();
}

void DevConnection::DevPreview::RecvStream()
{
    const bool tcp = m_protocol != 1;
    const sockaddr* peer = reinterpret_cast<const sockaddr*>(&m_peer);
    m_joiner.Reset();
    m_pack.Reset();
    // The receive time-out is kept by the watch from here on, not by a timer
    // of every wait (see LiveWatch).
    const bool watched = tqnet::LiveWatch::Add(this, kRecvTimeoutSec * 1000u);
    // If the watch did not take the stream, the socket's own 15 s time-out stays in force.
    if (watched)
        m_sock.DropRecvTimeoutOption();
    for (;;) {
        uint64_t bytes = 0;
        const bool ok = tcp ? m_joiner.RecvTcp(m_sock, m_pack, bytes)
                            : m_joiner.RecvUdp(m_sock, m_pack, peer, m_peerLen, bytes);
        // Counted before the checks below, so bytes read in the final round still enter the rate.
        if (bytes)
            m_rate.Add(bytes);
        if (!ok || Stopped() || !m_conn.IsLoggedIn())
            break;
    }
    // Taken off the watch before the socket is closed, so a late Silent cannot hit a later
    // stream's socket.
    if (watched)
        tqnet::LiveWatch::Remove(this);
    CloseSocket();
    m_joiner.Reset();
}
