/*
 * Carries audio frames both ways over a TCP socket of its own, with one pool task per direction.
 * Start connects and gets the device's consent on the caller's thread, then adds the tasks.
 * SendAudioData queues a copy of each frame, and the send task cuts it into packs; the receive
 * task joins packs into frames and hands them to the data callback. The queue and the spare
 * buffers are shared under m_queueMutex, while the m_queued semaphore wakes the sender. Stop has
 * to unblock and outwait both tasks before it closes the socket and empties the queue.
 */
#include "DevDualtalk.h"

#include "MsgCodec.h"
#include "Threadpool/sl_task.h"

#include <cstring>
#include <memory>

namespace {

constexpr uint16_t kMsgOpenTalk = 141;
constexpr unsigned kOpenSendTimeoutSec = 3;
constexpr unsigned kOpenRecvTimeoutSec = 5;
constexpr unsigned kSendTimeoutSec = 5;
constexpr unsigned kRecvTimeoutSec = 15;
constexpr unsigned kConnectTimeoutMs = 5000;
constexpr uint32_t kHeader = FrameBuf::kHeaderSize;

uint32_t U32(const uint8_t* p)
{
    uint32_t v;
    memcpy(&v, p, sizeof v);
    return v;
}

} // namespace

DevDualtalk::DevDualtalk(DevConnection& conn) : m_conn(conn) {}

DevDualtalk::~DevDualtalk()
{
    Stop();
}

bool DevDualtalk::Start(const TQNetDualtalkParam* param)
{
    if (!param || !m_conn.IsLoggedIn())
        return false;
    const uint32_t key = m_conn.UserKey();
    if (key == 0)
        return false;
    std::string host;
    uint16_t port;
    m_conn.Address(host, port);
    {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        if (!m_sock.Socket(true, host.c_str(), port))
            return false;
    }
    // The login is tested again because connecting may take up to 5 seconds, in which the session
    // can be lost.
    if (!m_sock.SetTimeouts(kOpenSendTimeoutSec, kOpenRecvTimeoutSec)
        || !m_sock.Connect(host.c_str(), port, kConnectTimeoutMs) || !m_conn.IsLoggedIn()) {
        m_sock.Close();
        return false;
    }
    const MsgHeadWrap head = m_conn.MakeHead(kMsgOpenTalk, 0, sizeof key);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!SendMsg(m_sock, head, &key) || !RecvMsg(m_sock, *reply)) {
        m_sock.Close();
        return false;
    }
    const MsgHeadWrap& r = reply->Head();
    if (r.MsgType != head.MsgType || r.MsgSubType != head.MsgSubType || r.Seq != head.Seq
        || r.AckFlag != 0) {
        TQNET_TRACE(DualtalkStatus, "StartDualtalk rsp fail\n");
        m_sock.Close();
        return false;
    }
    // Copied before either task is added, since the receive task reads the callback from it
    // without a lock.
    m_param = *param;
    m_sock.SetTimeouts(kSendTimeoutSec, kRecvTimeoutSec);
    m_stopped = false;
    m_sendEnded = false;
    if (sl_task_add(&DevDualtalk::SendFun, this) == 0)
        m_sendStarted = true;
    if (m_sendStarted && sl_task_add(&DevDualtalk::RecvFun, this) == 0)
        m_recvStarted = true;
    // The receive task is added only when the send task was, so a failure of either ends up here,
    // and Stop then ends a send task that already runs.
    if (!m_recvStarted) {
        Stop();
        return false;
    }
    return true;
}

void DevDualtalk::SendAudioData(const void* frame, uint32_t length)
{
    if (!frame || length < kHeader || m_stopped || m_sendEnded)
        return;
    const auto* f = static_cast<const uint8_t*>(frame);
    // Added in 64 bits, so a huge payload length cannot wrap to a small size and pass the test.
    // Bytes beyond the stated size are not copied.
    const uint64_t size = kHeader + uint64_t(U32(f + 12));
    if (size > length)
        return; // the header promises more than the caller handed over
    {
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        // Tested again under the lock, because Send sets it under the same lock as it empties the
        // queue; otherwise a frame could be queued after that and stay there.
        if (m_sendEnded)
            return;
        std::vector<uint8_t> copy;
        if (!m_spare.empty()) {
            copy.swap(m_spare.back());
            m_spare.pop_back();
        }
        copy.assign(f, f + size);
        // A full queue loses its oldest frame, which keeps the delay bounded. The semaphore is not
        // raised then, as the number of frames stays the same.
        if (m_queue.size() >= kMaxQueued) {
            m_spare.push_back(std::move(m_queue.front()));
            m_queue.pop_front();
        } else {
            m_queued.Release();
        }
        m_queue.push_back(std::move(copy));
    }
}

size_t DevDualtalk::Queued()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    return m_queue.size();
}

// The flag goes first, so that a task woken by the kill or the semaphore sees a stop and the
// receive task gives no closing notice. This must not be called from the data callback, which runs
// on a task waited for here. A second call finds no task started and waits for none.
void DevDualtalk::Stop()
{
    m_stopped = true;
    {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        m_sock.KillSocket();
    }
    // Enough units that a send task waiting on the semaphore sees the stop.
    m_queued.Release(5);
    if (m_sendStarted) {
        m_sendTaskEnded.Wait(tq::kWaitForever);
        m_sendStarted = false;
    }
    if (m_recvStarted) {
        m_recvTaskEnded.Wait(tq::kWaitForever);
        m_recvStarted = false;
    }
    {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        m_sock.Close();
    }
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    m_queue.clear();
    m_spare.clear();
}

// The whole frame, header included, is cut into packs that are built in one buffer and sent with
// one call. An empty payload sends nothing and counts as success, so the send task goes on.
bool DevDualtalk::SendFrame(SyncSocket& sock, const uint8_t* frame, std::vector<uint8_t>& wire)
{
    const uint32_t payload = U32(frame + 12);
    if (payload == 0)
        return true;
    const uint64_t total = kHeader + uint64_t(payload);
    // Rounded up: a frame of two and a half units becomes 3 packs, the last holding half a unit.
    // PackNum has 16 bits, hence the limit below.
    const uint64_t packs = (total + kPackUnit - 1) / kPackUnit;
    if (packs > 0xFFFF)
        return false;
    wire.resize(size_t(total + packs * sizeof(PackHead)));
    uint8_t* out = wire.data();
    PackHead h;
    h.PackNum = uint16_t(packs);
    h.FrameNo = U32(frame + 8);
    for (uint64_t n = 0; n < packs; ++n) {
        const uint64_t at = n * kPackUnit;
        h.PackNo = uint16_t(n);
        h.PackSize = uint16_t(total - at < kPackUnit ? total - at : kPackUnit);
        memcpy(out, &h, sizeof h);
        memcpy(out + sizeof h, frame + at, h.PackSize);
        out += sizeof h + h.PackSize;
    }
    return sock.Send(wire.data(), wire.size());
}

long DevDualtalk::SendFun(void* self)
{
    static_cast<DevDualtalk*>(self)->Send();
    return 0;
}

long DevDualtalk::RecvFun(void* self)
{
    static_cast<DevDualtalk*>(self)->Recv();
    return 0;
}

void DevDualtalk::Send()
{
    std::vector<uint8_t> wire;
    std::vector<uint8_t> frame;
    while (!m_stopped) {
        m_queued.Wait(tq::kWaitForever);
        if (m_stopped)
            break;
        {
            tq_lock_guard<tq_mutex> lock(m_queueMutex);
            // Stop releases units that have no frame behind them, so a wake-up does not prove that
            // there is one.
            if (m_queue.empty())
                continue;
            // Taken out under the lock but sent outside it, so SendAudioData does not wait for the
            // socket.
            frame.swap(m_queue.front());
            m_queue.pop_front();
        }
        const bool ok = SendFrame(m_sock, frame.data(), wire);
        {
            tq_lock_guard<tq_mutex> lock(m_queueMutex);
            m_spare.push_back(std::move(frame));
            frame = std::vector<uint8_t>();
        }
        if (!ok)
            break;
    }
    {
        // From here on nothing would send what is queued: refuse more.
        tq_lock_guard<tq_mutex> lock(m_queueMutex);
        m_sendEnded = true;
        for (auto& f : m_queue)
            m_spare.push_back(std::move(f));
        m_queue.clear();
    }
    m_sendTaskEnded.Set();
}

void DevDualtalk::Recv()
{
    // A failed receive, a timeout included, ends this direction for good; there is no reconnect
    // here.
    while (!m_stopped && m_conn.IsLoggedIn()) {
        bool complete = false;
        if (!m_frame.RecvPackTcp(m_sock, m_pack, complete))
            break;
        uint8_t* frame = nullptr;
        uint32_t length = 0;
        if (complete && m_param.dataCallback && m_frame.Finished(frame, length))
            m_param.dataCallback(frame, length, m_param.userParam);
    }
    m_frame.Release();
    // The notice goes before the end is signalled, so that a stop that
    // follows cannot free the session under it.
    if (!m_stopped) {
        TQNET_TRACE(DualtalkStatus, "TQNetMsgDualtalkClosed\n");
        // A null frame of length 0 is the notice that the talk closed without a Stop, so the
        // callback has to expect it.
        if (m_param.dataCallback)
            m_param.dataCallback(nullptr, 0, m_param.userParam);
    }
    m_recvTaskEnded.Set();
}
