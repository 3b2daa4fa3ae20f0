#include "P2PTunnelC.h"

#include "P2PKit.h"
#include "P2PSettings.h"

using tqnet::p2p::Kit;

CP2PTunnelC::CP2PTunnelC()
{
    InitP2PTunnel();
}

CP2PTunnelC::~CP2PTunnelC()
{
    Shutdown();
    UnInitP2PTunnel();
}

bool CP2PTunnelC::InitP2PTunnel()
{
    m_initialised = true;
    return true;
}

bool CP2PTunnelC::UnInitP2PTunnel()
{
    m_initialised = false;
    return true;
}

CP2PTunnel::Entry CP2PTunnelC::NewEntry(const _START_THREAD_INFO_& request)
{
    // The ID is all a disconnect needs, so a stop ends even a tunnel that is
    // still connecting.
    Entry e = CP2PTunnel::NewEntry(request);
    e.deviceId = request.deviceId;
    return e;
}

void CP2PTunnelC::Connect(long id, const _START_THREAD_INFO_& request)
{
    const uint16_t local = GetRandPort(10000, 60000);
    ++m_connections;
    bool up = false;
    bool asked = false; // the kit was asked to connect: something to end
    uint8_t kind = 0;
    if (m_initialised.load() && WaitEarlierStops(id, request.deviceId)) {
        // The kit's values come from the settings file (empty without).
        tqnet::p2p::P2PSettings settings;
        tqnet::p2p::P2PSettings::Load(settings);
        const tqnet::p2p::P2PKitValues& k = settings.kits;
        const uint16_t ports[2] = {local, request.remotePort};
        int state = 0;
        asked = true;
        up = Kit().cConnect(k.cUser.c_str(), k.cPassword.c_str(), request.deviceId, k.cInit.c_str(),
                            k.cKey.c_str(), 1, ports) == 1
             && Kit().cState(request.deviceId, &state) == 1;
        for (int waits = 0; up && state <= 0;) {
            // The eighth wait ends the attempt whatever it read.
            up = Pause(id, kPauseMs) && Kit().cState(request.deviceId, &state) == 1
                 && ++waits < kStateWaits;
        }
        if (up) {
            uint8_t info[tqnet::p2p::kKitCInfoSize] = {};
            Kit().cCheck(request.deviceId, info);
            kind = info[tqnet::p2p::kKitCRelayByte] != 0 ? 1 : 0;
        }
    }
    const bool kept = Report(id, request, up ? local : 0, kind, [](Entry&) {}) && up;
    if (kept)
        return;
    if (asked)
        Kit().cDisconnect(request.deviceId);
    --m_connections;
}

void CP2PTunnelC::EndTunnel(const Entry& e)
{
    Kit().cDisconnect(e.deviceId.c_str());
    // A tunnel stopped while connecting is counted off by its connect work,
    // which disconnects once more when it finds itself stopped.
    if (e.state == Entry::Mapped)
        --m_connections;
}
