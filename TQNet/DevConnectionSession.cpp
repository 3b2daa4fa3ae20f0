// The online session of a device connection, on the connection task: the
// heartbeats, the reading of whole messages from the command socket, and
// their dispatch to waiting requests, remote tests and the alarm callback.
#include "DevConnection.h"

#include "MsgCodec.h"

using tqnet::TraceCategory;

namespace {

enum : uint16_t {
    kMsgHeartbeat = 32,
    kMsgCloseUdpStream = 83,
    kMsgAlarmReport = 890,
    kMsgStateReport = 891,
    kMsgAlarmSubscription = 896,
    kMsgRecordSearchAnswer = 111,
};
constexpr uint16_t kSubSubscribe = 196;
constexpr uint16_t kSubUnsubscribe = 198;

bool IsRemoteTestAnswer(uint16_t type)
{
    switch (type) {
    case 301: case 302: case 303: case 309: case 321: case 323: case 327: case 331:
    case 333: case 336: case 337: case 338: case 339: case 403: case 412: case 413: case 710:
    // The IP cameras' reboot and defaults are tests the client sends too:
    // their answers would otherwise find no request and leave the test
    // waiting until the connection ends.
    case 329: case 330:
        return true;
    default:
        return false;
    }
}

bool IsAlwaysPassedAlarm(uint16_t kind)
{
    switch (kind) {
    case 190: case 203: case 205: case 206: case 610: case 611: case 705: case 706: case 707:
        return true;
    default:
        return false;
    }
}

// Milliseconds on the monotonic clock, truncated: the heartbeat grid only
// ever takes unsigned differences.
uint32_t Now32()
{
    return uint32_t(tq::monotonic_ms());
}

} // namespace

void DevConnection::ServeSession()
{
    // A wish to (un)subscribe that changed while the login was under way
    // could not be sent then; it goes out now that requests may be sent.
    if (m_alarmWish.load() != m_loginWishSent)
        AlarmSubscribe(m_alarmWish.load());

    MsgBuf msg;
    MsgReader reader;
    SyncSocket& sock = m_command.Socket(); // read on this task only
    uint64_t messageDeadline = 0; // of a message under way
    uint32_t lastHeartbeat = Now32();
    unsigned missed = 0;
    while (!Stopping()) {
        uint32_t elapsed = Now32() - lastHeartbeat;
        if (elapsed >= kHeartbeatMs) {
            if (++missed > kMissedHeartbeats)
                break;
            if (!SendReq(MakeHead(kMsgHeartbeat, 0, 0), nullptr))
                break;
            lastHeartbeat = Now32();
            elapsed = 0;
            TQNET_TRACE(MsgStatus, "Send heatbeat, Time=%u\n", lastHeartbeat);
        }
        // Sleep to the next tick of the heartbeat grid at the latest, and no
        // longer than a message that has begun may take to arrive whole: a
        // device that trickles one cannot hold the session, and the
        // heartbeats keep their schedule meanwhile.
        unsigned wait = kHeartbeatMs - elapsed;
        if (reader.InProgress()) {
            const uint64_t now = tq::monotonic_ms();
            if (now >= messageDeadline) {
                TQNET_TRACE(NetErr, "sock=%d, message not whole within %u ms\n", sock.Fd(),
                            sock.RecvTimeoutMs());
                break;
            }
            if (messageDeadline - now < wait)
                wait = unsigned(messageDeadline - now);
        }
        int timedOut = 0;
        if (!sock.Select(false, wait, &timedOut)) {
            if (timedOut)
                continue;
            break;
        }
        const bool began = !reader.InProgress();
        const MsgReader::Result r = reader.ReadAvailable(sock, msg);
        if (r == MsgReader::kFailed)
            break;
        if (r == MsgReader::kPartial) {
            if (began)
                messageDeadline = tq::monotonic_ms() + sock.RecvTimeoutMs();
            continue;
        }
        missed = 0;
        if (tqnet::TQNetLog::Enabled(TraceCategory::MsgStatus)) {
            std::string host;
            uint16_t port;
            Address(host, port);
            const MsgHeadWrap& h = msg.Head();
            tqnet::TQNetLog::Write("TQNetLog", TraceCategory::MsgStatus,
                                   "dev(%s,%u) autoreconnect=%d recv MsgType=%u, MsgSubType=%u, "
                                   "MsgSize=%u, AckFlag=%u, Seq=%u\n",
                                   host.c_str(), unsigned(port), m_autoReconnect.load() ? 1 : 0,
                                   unsigned(h.MsgType), unsigned(h.MsgSubType), h.MsgSize,
                                   unsigned(h.AckFlag), h.Seq);
        }
        Dispatch(msg);
        msg.Clear(); // a large message's heap area goes at once
    }
}

void DevConnection::Dispatch(MsgBuf& msg)
{
    const uint16_t type = msg.Head().MsgType;
    if (type == kMsgHeartbeat || type == kMsgCloseUdpStream)
        return;
    if (type == kMsgAlarmReport || type == kMsgStateReport) {
        ProcessAlarmReport(msg);
        TQNET_TRACE(MsgStatus, "AlarmReport:msgsize=%d,msgsubtype = %d,msgextsize=%d",
                    int(msg.Head().MsgSize), int(msg.Head().MsgSubType),
                    int(msg.Head().ExtLen() / 4));
        return;
    }
    if (type == kMsgRecordSearchAnswer) {
        // A synchronous search waits for it, else an asynchronous one; an
        // answer that neither wants is dropped.
        if (!m_transactions.Rsp(msg))
            m_remoteTests.ReportMsgHead(msg);
        return;
    }
    if (IsRemoteTestAnswer(type)) {
        m_remoteTests.ReportMsgHead(msg);
        return;
    }
    m_transactions.Rsp(msg);
}

void DevConnection::ProcessAlarmReport(MsgBuf& msg)
{
    if (!m_alarmCb)
        return;
    const uint16_t kind = msg.Head().MsgSubType;
    if (IsAlwaysPassedAlarm(kind))
        TQNET_TRACE(MsgStatus, "alarm %d passed unasked, body %d bytes\n", int(kind),
                    int(msg.BodySize()));
    else if (!m_alarmWish.load())
        return;
    m_alarmCb(kind, msg.Body(), msg.BodySize(), m_userParam);
}

bool DevConnection::AlarmSubscribe(bool on)
{
    m_alarmWish = on;
    return SendReq(MakeHead(kMsgAlarmSubscription, on ? kSubSubscribe : kSubUnsubscribe, 0),
                   nullptr);
}
