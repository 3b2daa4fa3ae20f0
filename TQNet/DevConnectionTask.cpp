// The connection task of a device connection: resolve, connect, log in,
// serve the session, and after a loss pause and try again while
// auto-reconnect is on. The command socket is opened and closed here.
#include "DevConnection.h"

#include "DevPreview.h"
#include "PreviewList.h"

using tqnet::TraceCategory;

namespace {

constexpr unsigned kCommandConnectTimeoutMs = 5000;
constexpr unsigned kCommandSendTimeoutSec = 5;
constexpr unsigned kCommandRecvTimeoutSec = 15;
constexpr unsigned kPauseAfterResolveFailMs = 5000;
constexpr unsigned kPauseAfterFailMs = 1000;

} // namespace

// Each pass is one attempt. Leaving the loop by a break or by a stop leads to the same ending
// below, which closes the socket and signals that the task is over.
void DevConnection::Connection()
{
    // The address is looked up on the first pass and again only after kFailuresBeforeResolve
    // failed connects or logins; the passes between reuse the one already found.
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
                // The count is tested before it is raised, so in push mode the task gives up on a
                // failed lookup that finds three failures already counted: with counts 0, 1 and 2
                // it retries, with 3 it stops.
                if (m_lookupFailures >= 3 && m_pushMode) {
                    m_autoReconnect = false;
                    ReportStatus(TQNetMsgSendP2PInfoFailed);
                }
                ++m_lookupFailures;
                if (!m_autoReconnect)
                    break;
                m_reconnecting = 1;
                SetState(State::BackOff);
                // Waiting on the stop event instead of sleeping lets a stop cut the pause short.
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
            // In push mode a single failed connect or login ends the task.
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
        // Set before success is reported, because SendReq sends only while this event is set and a
        // request may follow the report at once.
        m_loggedIn.Set();
        ReportStatus(TQNetMsgLoginSuccess);
        TraceStatus(TraceCategory::LoginStatus, TQNetMsgLoginSuccess);
        ServeSession();
        EndTransaction();
        TraceStatus(TraceCategory::ConnStatus, TQNetMsgConnectClosed);
        ReportStatus(TQNetMsgConnectClosed);
        // The next pass goes straight to Connect with the address that just worked; only a failure
        // there brings a pause.
        resolve = false;
        if (!m_autoReconnect)
            break;
    }
    m_command.Close();
    // A task that gave up goes idle; a Stop under way does that itself.
    if (m_state.load() != State::Stopping)
        SetState(State::Idle);
    m_taskEnded.Set();
}

bool DevConnection::OpenSocket(const char* host, uint16_t port)
{
    return m_command.Open(host, port, {kCommandConnectTimeoutMs, kCommandSendTimeoutSec,
                                       kCommandRecvTimeoutSec});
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
        m_command.Close();
        return false;
    }
    ReportStatus(TQNetMsgConnectSuccess);
    TraceStatus(TraceCategory::ConnStatus, TQNetMsgConnectSuccess);
    return true;
}

void DevConnection::EndTransaction()
{
    // Reset before the waiting transactions are cleared. In the other order a request could
    // register after the clearing, still be sent, and then wait out its whole timeout for a reply
    // that cannot come.
    m_loggedIn.Reset();
    // Wakes a sender blocked on the socket so that the send lock frees.
    m_command.Kill();
    m_transactions.Clear();
    m_previews->SessionLost();
    m_command.Close();
    m_remoteTests.ClearAllMsgHead();
}
