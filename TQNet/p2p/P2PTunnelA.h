// The wrapper of the first P2P kit (login type 2): a session to the device,
// then a port mapping over it from a local port of our choice.
#pragma once

#include "P2PTunnel.h"

class CP2PTunnelA : public CP2PTunnel {
public:
    static constexpr unsigned kMaxSessions = 1024;
    static constexpr unsigned kAuthSize = 128; // user, then password, 64 bytes each

    CP2PTunnelA();
    ~CP2PTunnelA() override;

    bool InitP2PTunnel() override;
    bool UnInitP2PTunnel() override;

protected:
    bool HoldsTunnel(const Entry& e) const override { return e.session != -1 || e.index != -1; }
    void Connect(long id, const _START_THREAD_INFO_& request) override;
    void EndTunnel(const Entry& e) override;

private:
    // Drops the count of open connections after a disconnect that ended one.
    void Disconnected(int session, int rc);
};
