// A device connection's life: the parameters a start copies, the start of
// the connection task and its stop, the address, and the one state with its
// trace and the status callback.
#include "DevConnection.h"

#include "PreviewList.h"
#include "Sha256Str.h"
#include "TQNetState.h"
#include "Threadpool/sl_task.h"
#include "p2p/P2PTunnel.h"

#include <cstring>

using tqnet::TraceCategory;

namespace {

constexpr size_t kMaxHashedText = 255;

} // namespace

DevConnection::DevConnection() : m_previews(std::make_unique<PreviewList>(*this))
{
    memset(m_loginRsp, 0, sizeof m_loginRsp);
}

DevConnection::~DevConnection()
{
    // A session left running would go on reading this object from its tasks.
    m_sessions->StopAll();
    // Skipped when no task was launched or an earlier Stop has already ended it.
    if (m_taskStarted)
        Stop();
    // Comes after Stop has waited, so the connection task is no longer running while the streams
    // are ended.
    m_previews->StopAll();
}

// Checks and stores what all kinds of start share. The caller must set m_hashedCredentials first,
// since it decides how user and password are kept. A false return may leave some fields already
// changed, which no task sees because Launch is not reached.
bool DevConnection::CopyCommon(const char* host, uint32_t port, const char* user,
                               const char* password, uint64_t reserved1, uint64_t reserved2,
                               void* userParam, uint8_t autoReconnect, TQNetAlarmCallback alarmCb,
                               uint8_t alarmSubscribe, TQNetStatusCallback statusCb)
{
    // Checked before the narrowing below, which would turn 65536 into port 0.
    if (port > 65535)
        return false;
    m_port = uint16_t(port);
    // Keeps the port as the caller gave it, because SetIPAndPort can later replace m_port.
    m_callerPort = uint16_t(port);
    m_tunnelKind = 0;
    // Clears the refusal that an earlier Stop left behind; without this every Open of the new task
    // would fail.
    m_command.Rearm();

    const char* u = user ? user : "";
    const char* p = password ? password : "";
    if (m_hashedCredentials) {
        unsigned char digest[65] = {};
        SHA256Str(reinterpret_cast<const unsigned char*>(u), digest);
        m_user = reinterpret_cast<const char*>(digest);
        // Wiped between the two hashes so that nothing of the user's digest can remain in the text
        // taken for the password.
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

    // The kept login reply is guarded by this lock; clearing it stops a reply from an earlier
    // start being read as the new session's.
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    memset(m_loginRsp, 0, sizeof m_loginRsp);
    m_loginRspLen = TQNET_LOGINRSP_SIZE;
    return true;
}

// Starts with a plain address. The ID, ID server and login options are reset because an earlier
// StartEx on the same object may have filled them. A running task is refused before any field
// changes, as the task uses them.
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
    // For the other login types the host field carries a device ID instead of an address, so
    // m_host begins as the loopback address.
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

// Copies the data, so the caller's buffer need not outlive the call, and then goes through
// StartEx. The push fields are set first because the task may run as soon as Launch adds it. The
// record is zero-initialized, so user and password are null and are stored as empty text, or as
// its hash if hashing is on.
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

bool DevConnection::Launch()
{
    // Both events are reset before the task is added. A stop left from the last run would end the
    // new task early, and an old end signal would let the next Stop return while the task still
    // runs.
    m_stopEvent.Reset();
    m_taskEnded.Reset();
    // A pool that cannot run the task fails the start; the caller gets no handle.
    if (sl_task_add(&DevConnection::ConnectionFun, this) != 0)
        return false;
    m_taskStarted = true;
    return true;
}

// Entry point for the pool, which passes the object back as a plain pointer. The object must
// outlive the task; the destructor sees to that by calling Stop.
long DevConnection::ConnectionFun(void* self)
{
    static_cast<DevConnection*>(self)->Connection();
    return 0;
}

// Clears the reconnect wish first, then wakes whatever the task may be blocked on, and only then
// waits. It must not be called from the connection task, which would wait for its own end.
void DevConnection::Stop()
{
    m_reconnecting = 0;
    m_autoReconnect = false;
    if (m_taskStarted)
        SetState(State::Stopping);
    m_command.Stop(m_stopEvent);
    // Wakes a task waiting for a tunnel that may never call back.
    m_tunnelAnswer.Cancel();
    // Without a launched task nothing would signal the end, and this wait has no time-out.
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
    // Released only after the wait, when the task can no longer be reading it. clear alone keeps
    // the capacity, so shrink_to_fit asks for the memory back.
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
    // Host and port change under one lock, so Address cannot return a new host with an old port.
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    m_host = host;
    m_port = uint16_t(port);
    return true;
}

// Hands out copies, so the caller can use them for a slow connect without holding the lock.
void DevConnection::Address(std::string& host, uint16_t& port)
{
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    host = m_host;
    port = m_port;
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
    // Reached only by a value outside the enumeration; with no default case, compilers can warn
    // when a new state lacks a name.
    return "?";
}

// Stores the state even when tracing is off. Address takes m_connMutex while m_stateTrace is held,
// so code that holds m_connMutex must not call this.
void DevConnection::SetState(State s)
{
    std::lock_guard<std::mutex> lock(m_stateTrace);
    const State was = m_state.exchange(s);
    // Setting the same state again writes no line: a second Stop on an idle connection goes from
    // Idle to Idle silently.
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
    // Tested first so that a disabled category costs neither the lock nor a copy of the host.
    if (!tqnet::TQNetLog::Enabled(category))
        return;
    std::string host;
    uint16_t port;
    Address(host, port);
    tqnet::TQNetLog::Write("TQNetLog", category, "dev(%s,%u) autoreconnect=%d %s\n", host.c_str(),
                           unsigned(port), m_autoReconnect.load() ? 1 : 0, tqnet::StatusName(code));
}
