// Address resolution of a connection: a given address as it is, a device ID
// through the dynamic-DNS or the directory server, or a local port that a
// P2P kit maps to the device.
#include "AddressLookup.h"
#include "DevConnection.h"
#include "TQNetLog.h"
#include "Threadpool/Singleton.h"
#include "p2p/P2PTunnelA.h"
#include "p2p/P2PTunnelB.h"
#include "p2p/P2PTunnelC.h"

#include <cstring>
#include <vector>

namespace {

constexpr size_t kDdnsReplyMax = 8192;
constexpr unsigned kLookupReplyMs = 15000;
const char kDdnsEndMarker[] = "</response>";
const char kLoopback[] = "127.0.0.1";

} // namespace

bool DevConnection::isSpecialDomainName(std::string& server)
{
    return tqnet::IsDirectoryServer(server);
}

CP2PTunnel* DevConnection::Tunnel() const
{
    switch (m_loginType) {
    case TQNetLoginTunnelA:
        return Singleton<CP2PTunnelA>::instance();
    case TQNetLoginTunnelB:
    case TQNetLoginTunnelB2:
        return Singleton<CP2PTunnelB>::instance();
    case TQNetLoginTunnelC:
        return Singleton<CP2PTunnelC>::instance();
    default:
        return nullptr;
    }
}

bool DevConnection::GetIPAndPortFromID()
{
    m_resolutions.fetch_add(1);
    bool ok = false;
    switch (m_loginType) {
    case TQNetLoginAddress:
        return true;
    case TQNetLoginDdns:
        ok = ResolveByDdns();
        break;
    case TQNetLoginDirectory:
        ok = ResolveByDirectory();
        break;
    case TQNetLoginTunnelA:
    case TQNetLoginTunnelB:
    case TQNetLoginTunnelB2:
    case TQNetLoginTunnelC:
        ok = ResolveByTunnel();
        break;
    default:
        // No way to reach such a device: it reports a failure every time.
        break;
    }
    if (!ok)
        TQNET_TRACE(LoginStatus, "resolve login type %u failed\n", unsigned(m_loginType));
    return ok;
}

void DevConnection::SetResolvedAddress(const std::string& host, uint16_t port)
{
    tq_lock_guard<tq_mutex> lock(m_connMutex);
    m_host = host;
    m_port = port;
}

bool DevConnection::ResolveByDdns()
{
    m_tunnelKind = 0;
    // An ID or server that could reshape the request is refused before
    // anything is sent or written anywhere.
    const std::string request = tqnet::DdnsRequest(m_deviceId, m_idServer);
    if (request.empty())
        return false;
    TQNET_TRACE(ConnStatus, "ID %s: lookup at %s\n", m_deviceId.c_str(), m_idServer.c_str());

    SyncSocket& sock = m_command.Socket();
    bool ok = false;
    if (OpenSocket(m_idServer.c_str(), tqnet::kDdnsPort) && sock.Send(request.data(), request.size())) {
        std::vector<char> buf(kDdnsReplyMax);
        const timeval limit{kLookupReplyMs / 1000, 0};
        const int n = sock.readHeadFlag(buf.data(), int(buf.size()), kDdnsEndMarker, &limit);
        std::string host;
        uint16_t port = 0;
        if (n > 0 && tqnet::ParseDdnsReply(std::string(buf.data(), size_t(n)), host, port)) {
            SetResolvedAddress(host, port);
            ok = true;
        }
    }
    m_command.Close();
    TQNET_TRACE(ConnStatus, "ID %s: lookup %s\n", m_deviceId.c_str(), ok ? "found" : "failed");
    return ok;
}

bool DevConnection::ResolveByDirectory()
{
    m_tunnelKind = 0;
    if (!isSpecialDomainName(m_idServer))
        return false;
    const std::string request = tqnet::DirectoryRequest(m_deviceId);
    if (request.empty())
        return false;

    SyncSocket& sock = m_command.Socket();
    bool ok = false;
    if (OpenSocket(m_idServer.c_str(), tqnet::kDirectoryPort) && sock.Send(request.data(), request.size())) {
        // The reply's two lines may come in pieces: read until both are in,
        // the server closes, the text fills its bound or the time is up.
        char buf[tqnet::kDirectoryReplyMax];
        int have = 0;
        std::string text;
        const uint64_t until = tq::monotonic_ms() + kLookupReplyMs;
        while (!tqnet::DirectoryReplyComplete(text) && have < int(sizeof buf)) {
            const uint64_t now = tq::monotonic_ms();
            if (now >= until || !sock.Select(false, unsigned(until - now), nullptr))
                break;
            const int n = sock.Recv(buf + have, int(sizeof buf) - have, 1);
            if (n <= 0)
                break;
            have += n;
            text.assign(buf, size_t(have));
        }
        std::string host;
        uint16_t port = 0;
        if (tqnet::ParseDirectoryReply(text, host, port)) {
            SetResolvedAddress(host, port);
            ok = true;
        }
    }
    m_command.Close();
    return ok;
}

bool DevConnection::ResolveByTunnel()
{
    CP2PTunnel* tunnel = Tunnel();
    if (m_pendingTunnel != 0) {
        tunnel->StopGetIPAndPort(m_pendingTunnel);
        m_pendingTunnel = 0;
    }
    // A longer ID is refused rather than cut: a cut ID names another device.
    if (!tqnet::IsRequestSafe(m_deviceId) || m_deviceId.size() > tqnet::kTunnelIdMax)
        return false;

    _START_THREAD_INFO_ request{};
    memcpy(request.deviceId, m_deviceId.data(), m_deviceId.size());
    request.remotePort = m_callerPort;
    request.loginType = uint8_t(m_loginType);
    request.owner = this;
    request.callback = &DevConnection::P2PTunnelCallbackFunc;
    if (!m_tunnelAnswer.Arm(m_stopEvent))
        return false;
    m_pendingTunnel = tunnel->StartGetIPAndPort(&request);
    bool arrived = false;
    uint16_t port = 0;
    uint8_t kind = 0;
    // A tunnel that never calls back holds the task here until a Stop.
    while (m_pendingTunnel != 0 && !arrived && !Stopping()) {
        m_tunnelAnswer.Wait();
        arrived = m_tunnelAnswer.Take(port, kind);
    }
    m_tunnelAnswer.Disarm();
    if (!arrived || Stopping())
        return false;
    if (port == 0) {
        // The failed lookup has ended itself; the next one starts afresh.
        m_pendingTunnel = 0;
        return false;
    }
    SetResolvedAddress(kLoopback, port);
    m_tunnelKind = kind;
    return true;
}

void DevConnection::P2PTunnelCallbackFunc(uint16_t port, _P2P_INFO_* info)
{
    if (!info || !info->owner)
        return;
    auto* self = static_cast<DevConnection*>(info->owner);
    TQNET_TRACE(ConnStatus, "tunnel kit answered port %d\n", int(port));
    self->m_tunnelAnswer.Deliver(port, info->kind);
}
