/*
 * Maps local ports to device ports through one of the kit's two services, chosen by login type.
 * Connect waits for the service, checks the device ID, finds the media port through a short-lived
 * probe mapping if none was given, then makes the mapping and reports it. A mapping that was
 * reported and kept is ended by EndTunnel; any other is ended by Connect. The Kit calls turn the
 * login type into a service number first.
 */
#include "P2PTunnelB.h"

#include "P2PKit.h"
#include "P2PSettings.h"

#include "TQNet.h"

using tqnet::p2p::Kit;

namespace {

// The result is also the index into the settings' bServer, as InitP2PTunnel sets the services up
// in that order; -1 keeps the callers from reaching the kit.
int ServiceOf(uint8_t type)
{
    return type == TQNetLoginTunnelB ? 0 : type == TQNetLoginTunnelB2 ? 1 : -1;
}

} // namespace

CP2PTunnelB::CP2PTunnelB()
{
    InitP2PTunnel();
}

CP2PTunnelB::~CP2PTunnelB()
{
    Shutdown();
    UnInitP2PTunnel();
}

bool CP2PTunnelB::InitP2PTunnel()
{
    if (m_initialised.load())
        return true;
    // The rendezvous hosts come from the settings file (empty without).
    tqnet::p2p::P2PSettings settings;
    tqnet::p2p::P2PSettings::Load(settings);
    for (int service = 0; service < 2; ++service)
        Kit().bInit(service, settings.kits.bServer[service].c_str(), kServerPort, "");
    m_initialised = true;
    return true;
}

bool CP2PTunnelB::UnInitP2PTunnel()
{
    m_initialised = false;
    std::map<long, Entry> ended;
    {
        // The entries are moved out under the lock and their mappings ended after it, so the kit
        // is not called with the lock held.
        std::lock_guard<std::mutex> lock(m_mapMutex);
        if (m_connections.load() > 0)
            ended.swap(m_entries);
        m_changed.notify_all();
    }
    for (const auto& kv : ended)
        if (kv.second.localPort != 0)
            KitDelPort(kv.second.localPort, kv.second.loginType);
    return true;
}

int CP2PTunnelB::KitStatus(uint8_t type)
{
    const int s = ServiceOf(type);
    return s < 0 ? -1 : Kit().bStatus(s);
}

int CP2PTunnelB::KitQuery(const char* id, uint8_t type)
{
    const int s = ServiceOf(type);
    return s < 0 ? -1 : Kit().bQuery(s, id);
}

int CP2PTunnelB::KitAddPort(const char* id, uint16_t remotePort, uint16_t localPort, uint8_t type)
{
    const int s = ServiceOf(type);
    return s < 0 ? -1 : Kit().bAddPort(s, id, remotePort, localPort);
}

int CP2PTunnelB::KitPortStatus(uint16_t localPort, uint8_t type)
{
    const int s = ServiceOf(type);
    uint8_t stat[tqnet::p2p::kKitBStatSize] = {};
    return s < 0 ? -1 : Kit().bPortStatus(s, localPort, stat);
}

void CP2PTunnelB::KitDelPort(uint16_t localPort, uint8_t type)
{
    const int s = ServiceOf(type);
    if (s >= 0)
        Kit().bDelPort(s, localPort);
}

bool CP2PTunnelB::StartMappingPort(long id, const char* deviceId, uint16_t remotePort,
                                   uint16_t& localPort, uint8_t type)
{
    localPort = GetAvailablePort();
    int rc = KitAddPort(deviceId, remotePort, localPort, type);
    // Each retry gives the refused port back only to draw another; with the first attempt that
    // makes at most 20 adds.
    for (int tries = 1; rc == tqnet::p2p::kKitBPortTaken && tries < kAddPortTries; ++tries) {
        ClearPortFromVec(localPort);
        localPort = GetAvailablePort();
        rc = KitAddPort(deviceId, remotePort, localPort, type);
    }
    bool ok = false;
    // Other results of the add are not judged here: the port's status decides.
    if (rc != tqnet::p2p::kKitBPortTaken) {
        int status = KitPortStatus(localPort, type);
        // Status 0 means still being made. The first read came before the loop, so there are at
        // most 49 pauses of 200 ms, 9.8 s; a stop makes Pause return false and ends the wait
        // early.
        for (int reads = 1; status == 0 && reads < kPortStatusReads && Pause(id, kPauseMs); ++reads)
            status = KitPortStatus(localPort, type);
        if (status == 1)
            ok = true;
        else if (status != -1 && status != -5 && status != 0)
            Pause(id, kPauseMs);
    }
    if (!ok) {
        ClearPortFromVec(localPort);
        KitDelPort(localPort, type);
        localPort = 0;
    }
    return ok;
}

void CP2PTunnelB::Connect(long id, const _START_THREAD_INFO_& request)
{
    ++m_connections;
    const uint8_t type = request.loginType;
    uint16_t local = 0;
    bool mapped = false;
    if (m_initialised.load()) {
        bool going = true;
        int status = KitStatus(type);
        // At most 8 pauses of 200 ms, so a service that does not become ready costs about 1.6 s.
        for (int waits = 0; waits < kStatusWaits && status != 1 && going; ++waits) {
            going = Pause(id, kPauseMs);
            status = KitStatus(type);
        }
        if (going)
            status = KitStatus(type);
        if (going && status == 1 && KitQuery(request.deviceId, type) == 1) {
            uint16_t remote = request.remotePort;
            if (remote == 0) {
                // The device's media port is what its probe port answers.
                uint16_t probeLocal = 0;
                if (StartMappingPort(id, request.deviceId, kProbePort, probeLocal, type)) {
                    remote = GetMediaPortFromDevice(probeLocal, id);
                    // The probe mapping has served once the answer is in, whether or not it named
                    // a port; with 0 no second mapping is tried.
                    ClearPortFromVec(probeLocal);
                    KitDelPort(probeLocal, type);
                }
            }
            if (remote != 0)
                mapped = StartMappingPort(id, request.deviceId, remote, local, type);
        }
    }
    // The entry gets its local port only here. A stop before that finds nothing to end and starts
    // no stop task, so Report returns false and the mapping is ended below.
    const bool kept =
        Report(id, request, mapped ? local : 0, 0, [&](Entry& e) { e.localPort = local; }) && mapped;
    if (kept)
        return;
    if (mapped) {
        ClearPortFromVec(local);
        KitDelPort(local, type);
    }
    --m_connections;
}

void CP2PTunnelB::EndTunnel(const Entry& e)
{
    if (e.localPort == 0)
        return;
    ClearPortFromVec(e.localPort);
    KitDelPort(e.localPort, e.loginType);
    // Matches the increment in Connect, which leaves a kept tunnel counted.
    --m_connections;
}
