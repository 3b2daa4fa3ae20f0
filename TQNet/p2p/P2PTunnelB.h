// The wrapper of the second P2P kit, whose two services serve login types 5
// and 7: port mappings added by device ID. A request without a device port
// first asks the device for its media port through the probe port.
#pragma once

#include "P2PTunnel.h"

class CP2PTunnelB : public CP2PTunnel {
public:
    static constexpr uint16_t kServerPort = 8000;
    // Status reads before giving up on a service that is not ready, 200 ms apart.
    static constexpr int kStatusWaits = 8;
    static constexpr unsigned kPauseMs = 200;
    // Add-port attempts while the kit finds the local port taken.
    static constexpr int kAddPortTries = 20;
    // Port status reads while a mapping is still being made (10 s).
    static constexpr int kPortStatusReads = 50;

    CP2PTunnelB();
    ~CP2PTunnelB() override;

    bool InitP2PTunnel() override;
    bool UnInitP2PTunnel() override;

    // The kit calls by login type (5 or 7); any other type gets -1 and
    // nothing is done.
    int KitStatus(uint8_t type);
    int KitQuery(const char* id, uint8_t type);
    int KitAddPort(const char* id, uint16_t remotePort, uint16_t localPort, uint8_t type);
    int KitPortStatus(uint16_t localPort, uint8_t type);
    void KitDelPort(uint16_t localPort, uint8_t type);

protected:
    bool HoldsTunnel(const Entry& e) const override { return e.localPort != 0; }
    void Connect(long id, const _START_THREAD_INFO_& request) override;
    void EndTunnel(const Entry& e) override;

private:
    // Maps remotePort of the device to a new local port; false (the port
    // released and its mapping ended) when the kit does not make it.
    bool StartMappingPort(long id, const char* deviceId, uint16_t remotePort, uint16_t& localPort,
                          uint8_t type);
};
