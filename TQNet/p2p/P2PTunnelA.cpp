/*
 * Connects to the device through the kit, maps a local port over that session and reports the port
 * to the caller. Connect and EndTunnel run on the base's pool tasks: a tunnel that Connect reports
 * and keeps is ended later by EndTunnel, while one that fails or was stopped meanwhile is undone
 * by Connect itself. Both count the connection off through Disconnected.
 */
#include "P2PTunnelA.h"

#include "P2PKit.h"
#include "P2PSettings.h"

#include <cstring>

using tqnet::p2p::Kit;

CP2PTunnelA::CP2PTunnelA()
{
    InitP2PTunnel();
}

CP2PTunnelA::~CP2PTunnelA()
{
    // Must run while this class is still whole: the pool tasks it waits for call Connect and
    // EndTunnel.
    Shutdown();
    UnInitP2PTunnel();
}

bool CP2PTunnelA::InitP2PTunnel()
{
    if (m_initialised.load())
        return true;
    if (Kit().aInitialize(kMaxSessions) < 0)
        return false;
    m_initialised = true;
    return true;
}

bool CP2PTunnelA::UnInitP2PTunnel()
{
    // The kit itself stays initialised for the rest of the process.
    m_initialised = false;
    return true;
}

void CP2PTunnelA::Connect(long id, const _START_THREAD_INFO_& request)
{
    ++m_connections;
    int session = -1;
    int index = -1;
    uint16_t local = 0;
    if (m_initialised.load()) {
        // The authentication comes from the settings file (empty without).
        tqnet::p2p::P2PSettings settings;
        tqnet::p2p::P2PSettings::Load(settings);
        uint8_t auth[kAuthSize] = {};
        // At most 63 characters go into a zeroed 64-byte field, so a NUL always follows.
        strncpy(reinterpret_cast<char*>(auth), settings.kits.aUser.c_str(), 63);
        strncpy(reinterpret_cast<char*>(auth) + 64, settings.kits.aPassword.c_str(), 63);
        int deviceError = 0;
        session = Kit().aConnect(request.deviceId, auth, kAuthSize, &deviceError);
        memset(auth, 0, sizeof auth);
        if (session >= 0) {
            local = GetAvailablePort();
            index = Kit().aPortMapping(session, local, request.remotePort);
            if (index < 0) {
                ClearPortFromVec(local);
                local = 0;
            }
        }
    }
    const bool mapped = index >= 0;
    // A failure is reported too, as port 0. The entry learns its session and index only here, so a
    // stop that came earlier leaves the cleanup below to this task.
    const bool kept = Report(id, request, mapped ? local : 0, 0, [&](Entry& e) {
                          e.session = session;
                          e.index = index;
                          e.localPort = local;
                      }) && mapped;
    if (kept)
        return;
    ClearPortFromVec(local);
    if (index >= 0)
        Kit().aStopPortMapping(index);
    Disconnected(session, session >= 0 ? Kit().aDisconnect(session) : 0);
}

void CP2PTunnelA::EndTunnel(const Entry& e)
{
    ClearPortFromVec(e.localPort);
    if (e.index >= 0)
        Kit().aStopPortMapping(e.index);
    Disconnected(e.session, e.session >= 0 ? Kit().aDisconnect(e.session) : 0);
}

void CP2PTunnelA::Disconnected(int session, int rc)
{
    // Without a session there is nothing to disconnect, but Connect had already counted the
    // request.
    if (session < 0 || rc == 0 || rc == tqnet::p2p::kKitAAlreadyClosed)
        --m_connections;
}
