#include "DevConnection.h"

#include "protocol_constants.h"
#include "DevPreview.h"
#include "MsgCodec.h"
#include "MsgTransaction.h"
#include "p2p/P2PTunnel.h"
#include "Sha256Str.h"
#include "TQNetState.h"
#include "Threadpool/sl_task.h"

#include <cstdio>
#include <cstring>
#include <memory>

using tqnet::TraceCategory;

namespace {

enum : uint16_t {
    kMsgLogin = 31,
    kMsgLoginB1 = 617,
    kMsgLoginB3 = 619,
    kMsgHeartbeat = 32,
    kMsgCloseUdpStream = 83,
    kMsgAlarmReport = 890,
    kMsgStateReport = 891,
    kMsgAlarmSubscription = 896,
    kMsgRecordSearch = 111,
    kMsgPushParam = 335,
};
constexpr uint16_t kSubHashedLogin = 621;
constexpr uint16_t kSubSubscribe = 196;
constexpr uint16_t kSubUnsubscribe = 198;

constexpr unsigned kConnectTimeoutMs = 5000;
constexpr unsigned kSendTimeoutSec = 5;
constexpr unsigned kRecvTimeoutSec = 15;
constexpr unsigned kPauseAfterResolveFailMs = 5000;
constexpr unsigned kPauseAfterFailMs = 1000;
constexpr unsigned kPauseAfterRefusalMs = 3000;

constexpr uint32_t kUserKeyOffset = 160;
constexpr uint32_t kTrailingLengthOffset = 182;
constexpr size_t kPlainCredential = 36;
constexpr size_t kHashedCredential = 256;
constexpr size_t kMaxHashedText = 255;

// The login body in its two forms: fixed credential fields, then the user
// key and the login flags.
template <size_t N>
struct LoginReq {
    char user[N];
    char password[N];
    uint32_t userKey;
    uint32_t flags;
};
static_assert(sizeof(LoginReq<kPlainCredential>) == 80, "plain login body");
static_assert(sizeof(LoginReq<kHashedCredential>) == 520, "hashed login body");
static_assert(sizeof(LoginRsp) == TQNET_LOGINRSP_SIZE, "login reply layout");
static_assert(offsetof(LoginRsp, userKey) == kUserKeyOffset, "user key offset");
static_assert(offsetof(LoginRsp, trailingLength) == kTrailingLengthOffset, "trailing length offset");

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

uint32_t LoginStatusFromAck(uint16_t ack)
{
    switch (ack) {
    case 10: return TQNetMsgLoginUserLogined;
    case 11: return TQNetMsgLoginNoUserName;
    case 12: return TQNetMsgLoginPasswordError;
    case 13: return TQNetMsgIpFilter;
    case 14: return TQNetMsgLoginUserDisable;
    case 15: return TQNetMsgLoginForceChangePWD;
    case 16: return TQNetMsgLoginForceCloseBrowser;
    case 50: return TQNetMsgLoginNoRight;
    case 66: return TQNetMsgOverMaxUser;
    default: return TQNetMsgLoginFail;
    }
}

// Milliseconds on the monotonic clock, truncated: the heartbeat grid only
// ever takes unsigned differences.
uint32_t Now32()
{
    return uint32_t(tq::monotonic_ms());
}

} // namespace

DevConnection::DevConnection()
{
    memset(m_loginRsp, 0, sizeof m_loginRsp);
}

DevConnection::~DevConnection()
{
    // A session left running would go on reading this object from its tasks.
    m_sessions->StopAll();
    if (m_taskStarted)
        Stop();
    StopAllPreviews();
}

bool DevConnection::CopyCommon(const char* host, uint32_t port, const char* user,
                               const char* password, uint64_t reserved1, uint64_t reserved2,
                               void* userParam, uint8_t autoReconnect, TQNetAlarmCallback alarmCb,
                               uint8_t alarmSubscribe, TQNetStatusCallback statusCb)
{
    if (port > 65535)
        return false;
    m_port = uint16_t(port);
    m_callerPort = uint16_t(port);
    m_tunnelKind = 0;
    {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        m_stopping = false;
    }

    const char* u = user ? user : "";
    const char* p = password ? password : "";
    if (m_hashedCredentials) {
        unsigned char digest[65] = {};
        SHA256Str(reinterpret_cast<const unsigned char*>(u), digest);
        m_user = reinterpret_cast<const char*>(digest);
        memset(digest, 0, sizeof digest);
        SHA256Str(reinterpret_cast<const unsigned char*>(p), digest);
        m_password = reinterpret_cast<const char*>(digest);
        if (m_user.size() > kMaxHashedText || m_password.size() > kMaxHashedText)
            return false;
    } else {
        if (strlen(u) > TQNET_MAX_CREDENTIAL || strlen(p) > TQNET_MAX_CREDENTIAL)
            return false;
        m_user = u;
        m_password = p;
    }

    m_reserved1 = reserved1;
    m_reserved2 = reserved2;
    m_userParam = userParam;
    m_autoReconnect = autoReconnect != 0;
    m_alarmCb = alarmCb;
    m_alarmWish = alarmSubscribe != 0;
    m_statusCb = statusCb;
    m_reconnecting = 0;

    tq_lock_guard<tq_mutex> lock(m_connMutex);
    memset(m_loginRsp, 0, sizeof m_loginRsp);
    m_loginRspLen = TQNET_LOGINRSP_SIZE;
    return true;
}

bool DevConnection::Start(const TQNetConnectionParam* param)
{
    if (!param || m_taskStarted)
        return false;
    m_loginType = TQNetLoginAddress;
    m_deviceId.clear();
    m_idServer.clear();
    m_host = param->host ? param->host : "";
    m_hashedCredentials = 0;
    m_loginFlag = 0;
    m_loginOptionA = 0;
    m_loginOptionB = 0;
    if (!CopyCommon(param->host, param->port, param->user, param->password, param->reserved1,
                    param->reserved2, param->userParam, param->autoReconnect,
                    param->alarmCallback, param->alarmSubscribe, param->statusCallback))
        return false;
    return Launch();
}

bool DevConnection::StartEx(const TQNetConnectionParamEx* param)
{
    if (!param || m_taskStarted)
        return false;
    m_loginType = param->loginType;
    if (m_loginType != TQNetLoginAddress) {
        m_deviceId = param->host ? param->host : "";
        m_host = "127.0.0.1";
    } else {
        m_deviceId.clear();
        m_host = param->host ? param->host : "";
    }
    if ((m_loginType == TQNetLoginDdns || m_loginType == TQNetLoginDirectory) && param->idServer)
        m_idServer = param->idServer;
    else
        m_idServer.clear();
    m_hashedCredentials = (param->credentialFlags & TQNET_CREDENTIAL_SHA256) ? 1 : 0;
    m_loginFlag = param->loginFlag;
    m_loginOptionA = param->loginOptionA;
    m_loginOptionB = param->loginOptionB;
    if (!CopyCommon(param->host, param->port, param->user, param->password, param->reserved1,
                    param->reserved2, param->userParam, param->autoReconnect,
                    param->alarmCallback, param->alarmSubscribe, param->statusCallback))
        return false;
    return Launch();
}

bool DevConnection::Launch()
{
    m_stopEvent.Reset();
    m_taskEnded.Reset();
    // A pool that cannot run the task fails the start; the caller gets no handle.
    if (sl_task_add(&DevConnection::ConnectionFun, this) != 0)
        return false;
    m_taskStarted = true;
    return true;
}

long DevConnection::ConnectionFun(void* self)
{
    static_cast<DevConnection*>(self)->Connection();
    return 0;
}

void DevConnection::Stop()
{
    m_reconnecting = 0;
    m_autoReconnect = false;
    if (m_taskStarted)
        SetState(State::Stopping);
    {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        m_stopping = true;
        m_stopEvent.Set();
        m_sock.KillSocket();
    }
    // Wakes a task waiting for a tunnel that may never call back.
    m_tunnelAnswer.Cancel();
    if (m_taskStarted) {
        m_taskEnded.Wait(tq::kWaitForever);
        m_taskStarted = false;
    }
    // Once the task has ended the lookup is Stop's to end; the tunnel stops
    // reporting before this returns.
    if (m_pendingTunnel != 0) {
        if (CP2PTunnel* t = Tunnel())
            t->StopGetIPAndPort(m_pendingTunnel);
        m_pendingTunnel = 0;
    }
    m_pushData.clear();
    m_pushData.shrink_to_fit();
    m_pushMode = false;
    SetState(State::Idle);
    TraceStatus(TraceCategory::ConnStatus, TQNetMsgConnectStop);
}

bool DevConnection::SetIPAndPort(const char* host, unsigned port)
{
    if (!host || port > 65535)
        return false;
    TQNET_TRACE(MsgStatus, "set****ip:%s port:%u \n", host, port);
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    m_host = host;
    m_port = uint16_t(port);
    return true;
}

void DevConnection::Address(std::string& host, uint16_t& port)
{
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    host = m_host;
    port = m_port;
}

uint32_t DevConnection::UserKey()
{
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    uint32_t key;
    memcpy(&key, m_loginRsp + kUserKeyOffset, sizeof key);
    return key;
}

void DevConnection::ReportStatus(uint32_t code)
{
    if (m_statusCb && !Stopping())
        m_statusCb(code, m_userParam);
}

const char* DevConnection::StateName(State s)
{
    switch (s) {
    case State::Idle: return "idle";
    case State::Resolving: return "resolving";
    case State::Connecting: return "connecting";
    case State::LoggingIn: return "logging in";
    case State::Online: return "online";
    case State::BackOff: return "back-off";
    case State::Stopping: return "stopping";
    }
    return "?";
}

void DevConnection::SetState(State s)
{
    std::lock_guard<std::mutex> lock(m_stateTrace);
    const State was = m_state.exchange(s);
    if (was == s || !tqnet::TQNetLog::Enabled(TraceCategory::ConnStatus))
        return;
    std::string host;
    uint16_t port;
    Address(host, port);
    tqnet::TQNetLog::Write("TQNetLog", TraceCategory::ConnStatus, "dev(%s,%u) state %s -> %s\n",
                           host.c_str(), unsigned(port), StateName(was), StateName(s));
}

void DevConnection::TraceStatus(TraceCategory category, uint32_t code)
{
    if (!tqnet::TQNetLog::Enabled(category))
        return;
    std::string host;
    uint16_t port;
    Address(host, port);
    tqnet::TQNetLog::Write("TQNetLog", category, "dev(%s,%u) autoreconnect=%d %s\n", host.c_str(),
                           unsigned(port), m_autoReconnect.load() ? 1 : 0, tqnet::StatusName(code));
}

// ---- connection task -------------------------------------------------------

void DevConnection::Connection()
{
    bool resolve = true;
    unsigned failures = 0;

    while (!Stopping()) {
        if (resolve) {
            SetState(State::Resolving);
            if (GetIPAndPortFromID()) {
                resolve = false;
                failures = 0;
                if (m_tunnelKind == 1)
                    ReportStatus(TQNetTypeP2PRelay);
                else if (m_tunnelKind == 0)
                    ReportStatus(TQNetTypeP2P);
            } else {
                ReportStatus(TQNetMsgConnectFail);
                if (m_lookupFailures >= 3 && m_pushMode) {
                    m_autoReconnect = false;
                    ReportStatus(TQNetMsgSendP2PInfoFailed);
                }
                ++m_lookupFailures;
                if (!m_autoReconnect)
                    break;
                m_reconnecting = 1;
                SetState(State::BackOff);
                m_stopEvent.Wait(kPauseAfterResolveFailMs);
                continue;
            }
        }

        SetState(State::Connecting);
        bool ok = Connect();
        if (ok) {
            SetState(State::LoggingIn);
            ok = Login();
        }
        if (!ok) {
            if (m_pushMode)
                m_autoReconnect = false;
            if (!m_autoReconnect)
                break;
            m_reconnecting = 1;
            SetState(State::BackOff);
            m_stopEvent.Wait(kPauseAfterFailMs);
            if (++failures >= kFailuresBeforeResolve) {
                failures = 0;
                resolve = true;
            }
            continue;
        }

        m_reconnecting = 0;
        SetState(State::Online);
        m_loggedIn.Set();
        ReportStatus(TQNetMsgLoginSuccess);
        TraceStatus(TraceCategory::LoginStatus, TQNetMsgLoginSuccess);
        ServeSession();
        EndTransaction();
        TraceStatus(TraceCategory::ConnStatus, TQNetMsgConnectClosed);
        ReportStatus(TQNetMsgConnectClosed);
        resolve = false;
        if (!m_autoReconnect)
            break;
    }
    CloseCommandSocket();
    // A task that gave up goes idle; a Stop under way does that itself.
    if (m_state.load() != State::Stopping)
        SetState(State::Idle);
    m_taskEnded.Set();
}

bool DevConnection::OpenSocket(const char* host, uint16_t port)
{
    bool ok = m_sock.Socket(true, host, port) && m_sock.SetTimeouts(kSendTimeoutSec, kRecvTimeoutSec);
    if (ok) {
        // Started under the socket lock: a Stop either comes first and is seen
        // here, or finds a connect under way that its kill aborts.
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        ok = !m_stopping && m_sock.StartConnect();
    }
    ok = ok && m_sock.FinishConnect(kConnectTimeoutMs);
    if (ok) {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        ok = !m_stopping;
    }
    return ok;
}

bool DevConnection::Connect()
{
    ReportStatus(TQNetMsgConnectStart);
    TraceStatus(TraceCategory::ConnStatus, TQNetMsgConnectStart);
    std::string host;
    uint16_t port;
    Address(host, port);
    // The password is never written to the trace.
    TQNET_TRACE(MsgStatus, "dev(%s,%u) name=%s\n", host.c_str(), unsigned(port), m_user.c_str());

    if (!OpenSocket(host.c_str(), port)) {
        ReportStatus(TQNetMsgConnectFail);
        TraceStatus(TraceCategory::ConnStatus, TQNetMsgConnectFail);
        CloseCommandSocket();
        return false;
    }
    ReportStatus(TQNetMsgConnectSuccess);
    TraceStatus(TraceCategory::ConnStatus, TQNetMsgConnectSuccess);
    return true;
}

bool DevConnection::Login()
{
    if (m_pushMode) {
        SendPushParam();
        return false;
    }
    const uint8_t mode = tqnet::ScrambleSwitch() ? MsgHeadWrap::kModeScrambled
                                                 : MsgHeadWrap::kModePlain;
    m_scrambleMode = mode;

    const bool wishSent = m_alarmWish.load();
    uint32_t flags = wishSent ? 1u : 0u;
    if (m_loginOptionA != 0 || m_loginOptionB == 2)
        flags |= 2u;
    flags |= uint32_t(m_loginFlag) << 24;
    const uint16_t type = m_loginOptionB == 1 ? kMsgLoginB1
                          : m_loginOptionB == 3 ? kMsgLoginB3
                                                : kMsgLogin;
    const uint32_t key = UserKey();

    LoginReq<kPlainCredential> plain{};
    LoginReq<kHashedCredential> hashed{};
    const void* body;
    MsgHeadWrap head;
    if (m_hashedCredentials) {
        strncpy(hashed.user, m_user.c_str(), sizeof hashed.user - 1);
        strncpy(hashed.password, m_password.c_str(), sizeof hashed.password - 1);
        hashed.userKey = key;
        hashed.flags = flags;
        body = &hashed;
        head = MsgHeadWrap::Make(type, kSubHashedLogin, sizeof hashed, mode);
    } else {
        strncpy(plain.user, m_user.c_str(), sizeof plain.user - 1);
        strncpy(plain.password, m_password.c_str(), sizeof plain.password - 1);
        plain.userKey = key;
        plain.flags = flags;
        body = &plain;
        head = MsgHeadWrap::Make(type, 0, sizeof plain, mode);
    }

    ReportStatus(TQNetMsgLoginRequest);
    TraceStatus(TraceCategory::LoginStatus, TQNetMsgLoginRequest);

    // The first message after the request is the reply: the device answers
    // a login before it sends anything else.
    MsgBuf reply;
    bool sent;
    {
        tq_lock_guard<tq_mutex> lock(m_sendMutex);
        sent = SendMsg(m_sock, head, body);
    }
    const bool received = sent && RecvMsg(m_sock, reply);

    uint32_t status = TQNetMsgLoginFail;
    bool refused = true;
    if (received) {
        const MsgHeadWrap& rh = reply.Head();
        if (rh.AckFlag == 0) {
            uint16_t tag = 0;
            if (rh.MsgSize > kLoginRspMax) {
                TQNET_TRACE(LoginStatus, "LoginRsp too long, net.dll should be rebuild\n");
            } else if (rh.MsgSize < tqproto::kDeviceFamilyTagOffset + sizeof tag
                       || (memcpy(&tag, reply.Body() + tqproto::kDeviceFamilyTagOffset, sizeof tag),
                           tag != tqproto::kDeviceFamilyTag)) {
                TQNET_TRACE(LoginStatus, "LoginRsp not TQ dev\n");
            } else {
                // The device decides whether the session is scrambled.
                m_scrambleMode = rh.Mode() == MsgHeadWrap::kModeScrambled
                                     ? MsgHeadWrap::kModeScrambled
                                     : MsgHeadWrap::kModePlain;
                {
                    tq_lock_guard<tq_mutex> lock(m_connMutex);
                    memcpy(m_loginRsp, reply.Body(), rh.MsgSize);
                    m_loginRspLen = rh.MsgSize;
                }
                m_loginWishSent = wishSent;
                return true;
            }
        } else {
            status = LoginStatusFromAck(rh.AckFlag);
        }
    } else {
        refused = false;
    }

    ReportStatus(status);
    TraceStatus(TraceCategory::LoginStatus, status);
    if (refused && m_autoReconnect)
        m_stopEvent.Wait(kPauseAfterRefusalMs);
    CloseCommandSocket();
    return false;
}

void DevConnection::ServeSession()
{
    // A wish to (un)subscribe that changed while the login was under way
    // could not be sent then; it goes out now that requests may be sent.
    if (m_alarmWish.load() != m_loginWishSent)
        AlarmSubscribe(m_alarmWish.load());

    MsgBuf msg;
    MsgReader reader;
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
                TQNET_TRACE(NetErr, "sock=%d, message not whole within %u ms\n", m_sock.Fd(),
                            m_sock.RecvTimeoutMs());
                break;
            }
            if (messageDeadline - now < wait)
                wait = unsigned(messageDeadline - now);
        }
        int timedOut = 0;
        if (!m_sock.Select(false, wait, &timedOut)) {
            if (timedOut)
                continue;
            break;
        }
        const bool began = !reader.InProgress();
        const MsgReader::Result r = reader.ReadAvailable(m_sock, msg);
        if (r == MsgReader::kFailed)
            break;
        if (r == MsgReader::kPartial) {
            if (began)
                messageDeadline = tq::monotonic_ms() + m_sock.RecvTimeoutMs();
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
    if (type == kMsgRecordSearch) {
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

void DevConnection::EndTransaction()
{
    m_loggedIn.Reset();
    {
        // Wakes a sender blocked on the socket so that the send lock frees.
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        m_sock.KillSocket();
    }
    m_transactions.Clear();
    {
        // The streams stay listed and open again after the next login.
        tq_lock_guard<tq_mutex> lock(m_previewMutex);
        for (DevPreview* s : m_previews)
            s->DevStopPreview();
    }
    CloseCommandSocket();
    m_remoteTests.ClearAllMsgHead();
}

void DevConnection::CloseCommandSocket()
{
    tq_lock_guard<tq_mutex> send(m_sendMutex);
    tq_lock_guard<tq_mutex> sock(m_sockMutex);
    m_sock.Close();
}

// ---- requests ----------------------------------------------------------------

bool DevConnection::SendReq(const MsgHeadWrap& head, const void* body)
{
    tq_lock_guard<tq_mutex> lock(m_sendMutex);
    if (!IsLoggedIn())
        return false;
    return SendMsg(m_sock, head, body);
}

bool DevConnection::Transaction(const MsgHeadWrap& head, const void* body, MsgBuf& reply,
                                unsigned ms)
{
    MsgTransaction t(head, reply);
    return Transaction(t, body, ms);
}

namespace {
// The requester's thread is the one that reads it (TQNetTakeLastRequest).
thread_local TQNetRequestResult t_lastRequest{TQNetRequestNone, 0};
} // namespace

TQNetRequestResult DevConnection::TakeLastRequest()
{
    const TQNetRequestResult r = t_lastRequest;
    t_lastRequest = {TQNetRequestNone, 0};
    return r;
}

bool DevConnection::Transaction(MsgTransaction& t, const void* body, unsigned ms)
{
    m_transactions.Req(t);
    const bool sent = SendReq(t.Request(), body);
    bool result = sent;
    bool woken = false;
    if (sent && ms != 0) {
        woken = t.Wait(ms) != 0;
        result = t.Answered();
    }
    m_transactions.Clear(t);
    if (!sent)
        t_lastRequest = {TQNetRequestNotSent, 0};
    else if (ms == 0 || result)
        t_lastRequest = {TQNetRequestAnswered, ms == 0 ? 0u : uint32_t(t.Reply().Head().AckFlag)};
    else
        // Woken without an answer: the session ended and cleared the
        // waiting transactions.
        t_lastRequest = {woken || !IsLoggedIn() ? TQNetRequestLost : TQNetRequestTimedOut, 0};
    return result;
}

bool DevConnection::AlarmSubscribe(bool on)
{
    m_alarmWish = on;
    return SendReq(MakeHead(kMsgAlarmSubscription, on ? kSubSubscribe : kSubUnsubscribe, 0),
                   nullptr);
}

bool DevConnection::GetDevInfo(LoginRsp* out, unsigned len)
{
    if (!out || len == 0)
        return false;
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    if (!IsLoggedIn())
        return false;
    uint16_t trailing;
    memcpy(&trailing, m_loginRsp + kTrailingLengthOffset, sizeof trailing);
    const uint32_t head = trailing > m_loginRspLen ? m_loginRspLen : m_loginRspLen - trailing;
    const uint32_t n = len < head ? len : head;
    memset(out, 0, len);
    memcpy(out, m_loginRsp, n);
    return true;
}

bool DevConnection::GetDevInfoEx(void* out, unsigned len)
{
    if (!out)
        return false;
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    uint16_t trailing;
    memcpy(&trailing, m_loginRsp + kTrailingLengthOffset, sizeof trailing);
    uint32_t n = len < m_loginRspLen ? len : m_loginRspLen;
    memset(out, 0, n);
    if (n > trailing)
        n = trailing;
    memcpy(out, m_loginRsp + (m_loginRspLen - n), n);
    return true;
}

// ---- push mode ---------------------------------------------------------------

bool DevConnection::StartPush(const TQNetPushParam* param)
{
    if (!param || !param->data || param->length == 0 || m_taskStarted)
        return false;
    const uint8_t* data = static_cast<const uint8_t*>(param->data);
    m_pushData.assign(data, data + param->length);
    m_pushMode = true;
    m_lookupFailures = 0;
    TQNetConnectionParamEx ex{};
    ex.host = param->host;
    ex.port = param->port;
    ex.userParam = param->userParam;
    ex.autoReconnect = 1;
    ex.statusCallback = param->statusCallback;
    ex.loginType = param->loginType;
    ex.idServer = param->idServer;
    return StartEx(&ex);
}

void DevConnection::SendPushParam()
{
    const MsgHeadWrap head = MakeHead(kMsgPushParam, 0, uint32_t(m_pushData.size()));
    bool sent;
    {
        tq_lock_guard<tq_mutex> lock(m_sendMutex);
        sent = SendMsg(m_sock, head, m_pushData.data());
    }
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    const bool accepted = sent && RecvMsg(m_sock, *reply) && reply->Head().AckFlag == 0;
    const uint32_t status = accepted ? TQNetMsgPushAccepted : TQNetMsgSendP2PInfoFailed;
    ReportStatus(status);
    if (tqnet::TQNetLog::Enabled(TraceCategory::LoginStatus)) {
        std::string host;
        uint16_t port;
        Address(host, port);
        tqnet::TQNetLog::Write("TQNetLog", TraceCategory::LoginStatus,
                               "dev(%s,%u) autoreconnect=%d %s\n", host.c_str(), unsigned(port),
                               m_autoReconnect.load() ? 1 : 0, "MsgInfo");
    }
    CloseCommandSocket();
}
