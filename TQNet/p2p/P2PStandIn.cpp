/*
 * Plays the three kits inside the process: each port mapping is a TunnelForwarder to the host and
 * port that the settings give for a device ID. Plain functions in kStandIn pass the table's calls
 * to one StandIn object, which looks up the ID, opens the forwarders and files them by mapping
 * index, by service and local port, or by device ID. The maps own the forwarders, so erasing an
 * entry is what ends a mapping. One mutex guards maps and counters; settings are read before it is
 * taken.
 */
#include "P2PStandIn.h"

#include "P2PSettings.h"
#include "TunnelForwarder.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tqnet {
namespace p2p {

namespace {

// Error answers of the stand-in; the wrappers only tell success from failure
// (and kit B's "port taken").
constexpr int kUnknownDevice = -90;
// Has to be negative and differ from kKitBPortTaken (-1), which tells a caller to try another
// local port.
constexpr int kMappingFailed = -91;
constexpr int kUnknownSession = -92;

using Forwarder = std::unique_ptr<TunnelForwarder>;

class StandIn {
public:
    static StandIn& Instance()
    {
        // Made when the first wrapper is (StandInKit), so destroyed at exit
        // after the wrappers, whose last stops still find it.
        static StandIn s;
        return s;
    }

    // ---- kit A: sessions, then mappings over a session.
    int AConnect(const char* id)
    {
        P2PDevice d;
        if (!Lookup(id, d))
            return kUnknownDevice;
        std::lock_guard<std::mutex> lock(m_mutex);
        const int session = m_nextSession++;
        // The device is copied, so later mappings of this session use the settings as read at
        // connect, even if the file changes.
        m_aSessions[session] = d;
        return session;
    }
    int APortMapping(int session, uint16_t localPort, uint16_t remotePort)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto s = m_aSessions.find(session);
        if (s == m_aSessions.end())
            return kUnknownSession;
        Forwarder f = Open(s->second, localPort, remotePort);
        if (!f)
            return kMappingFailed;
        const int index = m_nextIndex++;
        m_aMappings[index] = {session, std::move(f)};
        return index;
    }
    void AStopPortMapping(int index)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_aMappings.find(index);
        if (it != m_aMappings.end())
            m_aMappings.erase(it);
    }
    int ADisconnect(int session)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Nothing erased means the session was closed before or never opened; both get the answer
        // that counts as done.
        if (!m_aSessions.erase(session))
            return kKitAAlreadyClosed;
        // Mappings hold only the session number, so they have to be sought out here; erase returns
        // the next valid iterator.
        for (auto it = m_aMappings.begin(); it != m_aMappings.end();)
            it = it->second.first == session ? m_aMappings.erase(it) : std::next(it);
        return 0;
    }

    // ---- kit B: mappings by service and local port.
    int BQuery(const char* id)
    {
        P2PDevice d;
        return Lookup(id, d) ? 1 : 0;
    }
    int BAddPort(int service, const char* id, uint16_t remotePort, uint16_t localPort)
    {
        P2PDevice d;
        if (!Lookup(id, d))
            return kUnknownDevice;
        std::lock_guard<std::mutex> lock(m_mutex);
        // Open sets this only when the forwarder's start fails, so a port of 0 is reported as
        // kMappingFailed, not as taken.
        bool taken = false;
        Forwarder f = Open(d, localPort, remotePort, &taken);
        if (!f)
            return taken ? kKitBPortTaken : kMappingFailed;
        m_bPorts[{service, localPort}] = std::move(f);
        return 0;
    }
    int BPortStatus(int service, uint16_t localPort)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Never 0 (in progress): a mapping is stored only after its forwarder has started.
        return m_bPorts.count({service, localPort}) ? 1 : -1;
    }
    void BDelPort(int service, uint16_t localPort)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bPorts.erase({service, localPort});
    }

    // ---- kit C: every mapping of a device ID at once.
    int CConnect(const char* id, int pairs, const uint16_t* ports)
    {
        P2PDevice d;
        if (!Lookup(id, d) || pairs <= 0 || !ports)
            return 0;
        // Gathers the new mappings so that a failing pair leaves nothing behind: the early return
        // destroys those already opened. Declared before the lock, the vector is destroyed after
        // the mutex is released.
        std::vector<Forwarder> opened;
        std::lock_guard<std::mutex> lock(m_mutex);
        for (int i = 0; i < pairs; ++i) {
            // Pairs lie flat as local, remote: pair 1 is ports[2] and ports[3].
            Forwarder f = Open(d, ports[2 * i], ports[2 * i + 1]);
            if (!f)
                return 0;
            opened.push_back(std::move(f));
        }
        // A second connect of the same ID adds to its tunnel; the earlier mappings stay.
        auto& t = m_cTunnels[id];
        t.relay = d.relay;
        for (Forwarder& f : opened)
            t.mappings.push_back(std::move(f));
        return 1;
    }
    int CState(const char* id, int* state)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (state)
            *state = m_cTunnels.count(id) ? 1 : 0;
        return 1;
    }
    int CCheck(const char* id, void* info)
    {
        if (!info)
            return 0;
        // info must have room for kKitCInfoSize bytes; it is zeroed even when the ID turns out to
        // have no tunnel.
        memset(info, 0, kKitCInfoSize);
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_cTunnels.find(id);
        if (it == m_cTunnels.end())
            return 0;
        static_cast<uint8_t*>(info)[kKitCRelayByte] = it->second.relay ? 1 : 0;
        return 1;
    }
    int CDisconnect(const char* id)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cTunnels.erase(id) ? 1 : 0;
    }

    int OpenMappings()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        size_t n = m_aMappings.size() + m_bPorts.size();
        // Kit C counts each pair: two A mappings, one B port and a tunnel of three pairs give 6.
        for (const auto& t : m_cTunnels)
            n += t.second.mappings.size();
        return int(n);
    }

private:
    struct CTunnel {
        bool relay = false;
        std::vector<Forwarder> mappings;
    };

    static bool Lookup(const char* id, P2PDevice& out)
    {
        // Reads the file on each lookup, so an edit counts from the next connect, query or add.
        P2PSettings s;
        return id && P2PSettings::Load(s) && s.Find(id, out);
    }

    static Forwarder Open(const P2PDevice& d, uint16_t localPort, uint16_t remotePort,
                          bool* taken = nullptr)
    {
        if (localPort == 0 || remotePort == 0)
            return nullptr;
        auto f = std::make_unique<TunnelForwarder>();
        // Only the remote port is translated: with 50000 listed as 6101, the forwarder gets
        // localPort unchanged and 6101 on the device's host.
        if (!f->Start(localPort, d.host, d.Target(remotePort))) {
            if (taken)
                *taken = f->PortTaken();
            return nullptr;
        }
        return f;
    }

    std::mutex m_mutex;
    int m_nextSession = 0;
    int m_nextIndex = 0;
    std::map<int, P2PDevice> m_aSessions;
    std::map<int, std::pair<int, Forwarder>> m_aMappings; // index -> session, mapping
    std::map<std::pair<int, uint16_t>, Forwarder> m_bPorts;
    std::map<std::string, CTunnel> m_cTunnels;
};

int AInitialize(unsigned)
{
    return 0;
}
int AConnect(const char* id, const void*, unsigned, int* deviceError)
{
    if (deviceError)
        *deviceError = 0;
    return StandIn::Instance().AConnect(id);
}
int APortMapping(int session, uint16_t localPort, uint16_t remotePort)
{
    return StandIn::Instance().APortMapping(session, localPort, remotePort);
}
void AStopPortMapping(int index)
{
    StandIn::Instance().AStopPortMapping(index);
}
int ADisconnect(int session)
{
    return StandIn::Instance().ADisconnect(session);
}

int BInit(int, const char*, uint16_t, const char*)
{
    return 0;
}
int BStatus(int)
{
    return 1;
}
int BQuery(int, const char* id)
{
    return StandIn::Instance().BQuery(id);
}
int BAddPort(int service, const char* id, uint16_t remotePort, uint16_t localPort)
{
    return StandIn::Instance().BAddPort(service, id, remotePort, localPort);
}
int BPortStatus(int service, uint16_t localPort, void* stat)
{
    if (stat)
        memset(stat, 0, kKitBStatSize);
    return StandIn::Instance().BPortStatus(service, localPort);
}
void BDelPort(int service, uint16_t localPort)
{
    StandIn::Instance().BDelPort(service, localPort);
}

int CConnect(const char*, const char*, const char* id, const char*, const char*, int pairs,
             const uint16_t* ports)
{
    return StandIn::Instance().CConnect(id, pairs, ports);
}
int CState(const char* id, int* state)
{
    return StandIn::Instance().CState(id, state);
}
int CCheck(const char* id, void* info)
{
    return StandIn::Instance().CCheck(id, info);
}
int CDisconnect(const char* id)
{
    return StandIn::Instance().CDisconnect(id);
}

// Entries go by position and must follow P2PKitTable's order; aDisconnect and bStatus have the
// same type, so the compiler would not notice them swapped.
const P2PKitTable kStandIn = {
    AInitialize, AConnect, APortMapping, AStopPortMapping, ADisconnect,
    BInit, BStatus, BQuery, BAddPort, BPortStatus, BDelPort,
    CConnect, CState, CCheck, CDisconnect,
};

} // namespace

const P2PKitTable& StandInKit()
{
    // The result is dropped: the call makes the instance exist before a caller holds the table.
    StandIn::Instance();
    return kStandIn;
}

int StandInOpenMappings()
{
    return StandIn::Instance().OpenMappings();
}

} // namespace p2p
} // namespace tqnet
