// The wrapper of the third P2P kit (login type 9): one connect per device ID
// with its port pairs, then the connection's state until it is up. The kit
// tells whether the connection is direct or relayed.
#pragma once

#include "P2PTunnel.h"

class CP2PTunnelC : public CP2PTunnel {
public:
    // State reads after the first, one second apart.
    static constexpr int kStateWaits = 8;
    static constexpr unsigned kPauseMs = 1000;

    CP2PTunnelC();
    ~CP2PTunnelC() override;

    bool InitP2PTunnel() override;
    bool UnInitP2PTunnel() override;

protected:
    Entry NewEntry(const _START_THREAD_INFO_& request) override;
    bool HoldsTunnel(const Entry& e) const override { return !e.deviceId.empty(); }
    void Connect(long id, const _START_THREAD_INFO_& request) override;
    void EndTunnel(const Entry& e) override;
};
