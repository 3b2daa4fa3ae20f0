/*
 * Plays the device end of a TCP connection on one background thread, which serves a client until
 * its connection ends and only then accepts the next. A session reads one login, answers it by the
 * behaviour in force at that moment, then counts heartbeats and queues other requests for
 * WaitRequest. One mutex guards the records, the behaviour and the session descriptor, and it is
 * held while a message is written whole, so that messages from the test and from the serving
 * thread do not mix. Tests end a session by shutting it down; the serving thread alone closes it.
 */
#include "ScriptedDevice.h"

#include "LoopbackSocket.h"
#include "Threadpool/tq_sync.h"
#include "YSFCodec.h"
#include "protocol_constants.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

} // namespace

ScriptedDevice::ScriptedDevice()
{
    // Listening comes before the thread starts, so Run finds a valid listener and Port() has its
    // value once the constructor returns.
    m_listener = tqtest::ListenOnLoopback(4, &m_port);
    m_thread = std::thread([this] { Run(); });
}

ScriptedDevice::~ScriptedDevice()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Run checks this flag under the same lock before it stores a new session. A connection
        // accepted during destruction is therefore either closed there or shut down here, and the
        // join cannot hang on it.
        m_quit = true;
        // Shutdown wakes a blocked read but leaves the descriptor number taken until Run closes
        // it.
        if (m_session >= 0)
            ::shutdown(m_session, SHUT_RDWR);
    }
    ::shutdown(m_listener, SHUT_RDWR);
    // The listener is closed only after the join, so its number cannot be reused while accept
    // still works on it.
    m_thread.join();
    ::close(m_listener);
}

void ScriptedDevice::SetBehaviour(const Behaviour& b)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A running session keeps the copy Serve took at its login; the change counts from the next
    // login.
    m_behaviour = b;
}

std::vector<ScriptedDevice::Received> ScriptedDevice::Logins()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_logins;
}

int ScriptedDevice::Heartbeats()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heartbeats;
}

int ScriptedDevice::Connections()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

bool ScriptedDevice::WaitRequest(Received& out, int ms)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_cond.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !m_requests.empty(); }))
        return false;
    out = m_requests.front();
    m_requests.pop_front();
    return true;
}

bool ScriptedDevice::Send(const MsgHeadWrap& head, const std::vector<uint8_t>& body, bool scrambled)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The session exists from accept on, so a message sent before the login is answered can reach
    // the client ahead of the reply.
    return m_session >= 0 && WriteMsg(m_session, head, body, scrambled);
}

void ScriptedDevice::DropSession()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_session >= 0)
        ::shutdown(m_session, SHUT_RDWR);
}

std::vector<uint64_t> ScriptedDevice::HeartbeatTimes()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_heartbeatTimes;
}

std::vector<uint8_t> ScriptedDevice::LoginReplyBody(const Behaviour& b)
{
    std::vector<uint8_t> body(b.replySize, 0);
    // The filler makes misplaced reads visible: byte 37 holds 259 mod 256, which is 3. The fields
    // below overwrite it where the body is long enough.
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = uint8_t(i * 7);
    const uint16_t tag = b.tag ? b.tag : tqproto::kDeviceFamilyTag;
    if (body.size() >= 8)
        memcpy(body.data() + tqproto::kDeviceFamilyTagOffset, &tag, 2);
    // Each field is written only if it fits whole. A 170-byte body gets the user key at 160 to 163
    // but keeps filler for the rest.
    if (body.size() >= 164)
        memcpy(body.data() + 160, &b.userKey, 4);
    if (body.size() >= 184)
        memcpy(body.data() + 182, &b.trailing, 2);
    return body;
}

std::vector<uint8_t> ScriptedDevice::Wire(MsgHeadWrap head, const std::vector<uint8_t>& body,
                                          bool scrambled)
{
    // Size and mode are set here whatever the caller's head says. A 1232-byte body makes 1248 wire
    // bytes.
    head.MsgSize = uint32_t(body.size());
    head.ModeExt = scrambled ? 2 : 0;
    std::vector<uint8_t> wire(16 + body.size());
    memcpy(wire.data(), &head, 16);
    if (!body.empty())
        memcpy(wire.data() + 16, body.data(), body.size());
    if (scrambled) {
        // The first two bytes stay plain because ReadMsg tests them for scrambling before it
        // decodes. Head and body are scrambled as separate runs, as ReadMsg decodes them.
        tqnet::ScrambleEncode(wire.data() + 2, 14);
        if (!body.empty())
            tqnet::ScrambleEncode(wire.data() + 16, unsigned(body.size()));
    }
    return wire;
}

bool ScriptedDevice::WriteMsg(int fd, MsgHeadWrap head, const std::vector<uint8_t>& body, bool scrambled)
{
    const std::vector<uint8_t> wire = Wire(head, body, scrambled);
    return tqtest::SendAll(fd, wire.data(), wire.size());
}

bool ScriptedDevice::TrickleBytes(int fd, const std::vector<uint8_t>& wire, size_t atOnce,
                                  int intervalMs)
{
    const size_t first = std::min(atOnce, wire.size());
    if (first && !tqtest::SendAll(fd, wire.data(), first))
        return false;
    for (size_t i = first; i < wire.size(); ++i) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The lock is taken for each byte and released for the pause, so the destructor can
            // set m_quit and stop a slow message early.
            if (m_quit || !tqtest::SendAll(fd, wire.data() + i, 1))
                return false;
        }
        // Paced, not waiting for anything: this is the slow device itself.
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    return true;
}

bool ScriptedDevice::Trickle(const MsgHeadWrap& head, const std::vector<uint8_t>& body, size_t atOnce,
                             int intervalMs)
{
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_session;
    }
    return fd >= 0 && TrickleBytes(fd, Wire(head, body, false), atOnce, intervalMs);
}

bool ScriptedDevice::ReadMsg(int fd, Received& out)
{
    if (!tqtest::RecvAll(fd, &out.head, 16))
        return false;
    const bool scrambled = out.head.Scrambled();
    if (scrambled)
        tqnet::ScrambleDecode(reinterpret_cast<uint8_t*>(&out.head) + 2, 14);
    // The size can be trusted as a number only after descrambling, and is checked before it
    // decides an allocation. Exactly 4 MiB still passes.
    if (out.head.MsgSize > 4u << 20)
        return false;
    out.body.assign(out.head.MsgSize, 0);
    if (!tqtest::RecvAll(fd, out.body.data(), out.body.size()))
        return false;
    if (scrambled && !out.body.empty())
        tqnet::ScrambleDecode(out.body.data(), unsigned(out.body.size()));
    return true;
}

void ScriptedDevice::Run()
{
    for (;;) {
        const int fd = ::accept(m_listener, nullptr, nullptr);
        // Shutting the listener down makes accept fail, which ends the thread.
        if (fd < 0)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_quit) {
                ::close(fd);
                return;
            }
            m_session = fd;
            ++m_connections;
        }
        Serve(fd);
        std::lock_guard<std::mutex> lock(m_mutex);
        // Clearing the session and closing it under one lock keeps Send and DropSession from using
        // a number the system may have given away again.
        m_session = -1;
        ::close(fd);
        if (m_quit)
            return;
    }
}

void ScriptedDevice::Serve(int fd)
{
    Received login;
    if (!ReadMsg(fd, login))
        return;
    Behaviour b;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The first message is recorded as the login whatever its type, and even if the device
        // then hangs up.
        m_logins.push_back(login);
        b = m_behaviour;
    }
    if (b.hangUpOnLogin)
        return;
    if (b.reportFirst) {
        MsgHeadWrap report;
        report.MsgType = 890;
        report.MsgSubType = 190;
        std::lock_guard<std::mutex> lock(m_mutex);
        WriteMsg(fd, report, {1, 2, 3, 4}, false);
    }
    // Reusing the login's head gives the reply the same type and Seq, by which a client can match
    // it.
    MsgHeadWrap reply = login.head;
    reply.AckFlag = b.ack;
    if (b.trickleLoginMs > 0) {
        // Nothing is sent at once here, so the default reply at 10 ms a byte takes about 12.5
        // seconds. The session ends after it.
        TrickleBytes(fd, Wire(reply, LoginReplyBody(b), b.replyScrambled), 0, b.trickleLoginMs);
        return;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!WriteMsg(fd, reply, b.ack == 0 ? LoginReplyBody(b) : std::vector<uint8_t>(), b.replyScrambled))
            return;
    }
    if (b.ack != 0)
        return; // a refusing device hangs up

    for (;;) {
        Received r;
        // The read waits without the lock, so a test can send or drop the session meanwhile.
        if (!ReadMsg(fd, r))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Heartbeats are counted even when unanswered, and never reach m_requests. An answer
        // echoes the head with no body, scrambled if the heartbeat was.
        if (r.head.MsgType == 32) {
            ++m_heartbeats;
            m_heartbeatTimes.push_back(tq::monotonic_ms());
            if (b.answerHeartbeats && !b.silentAfterLogin) {
                MsgHeadWrap ans = r.head;
                WriteMsg(fd, ans, {}, r.head.Scrambled());
            }
            continue;
        }
        m_requests.push_back(r);
        m_cond.notify_all();
    }
}
