// The device simulator as an in-process test fixture: N devices on
// loopback, each on its own port, with their request log, faults and state
// reachable from the test.
//
//   devsim::DevSim sim;
//   sim.addDevice(devsim::MakeTestDevice("admin", "pw"));
//   std::string error;
//   QVERIFY2(sim.start(&error), error.c_str());
//   connect to 127.0.0.1:sim.device(0).port() and log in ...
//   QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(32), 7000));
//   sim.device(0).faults().setSilent(true);
//   sim.device(0).sendReport(191, body);
#pragma once

#include "ClipLibrary.h"
#include "ConfigLoader.h"
#include "DeviceConfig.h"
#include "IdServer.h"
#include "RequestLog.h"
#include "SearchResponder.h"
#include "SimDevice.h"

#include <memory>
#include <vector>

namespace devsim {

class DevSim {
public:
    explicit DevSim(SimSettings settings = {});
    ~DevSim();
    DevSim(const DevSim&) = delete;
    DevSim& operator=(const DevSim&) = delete;

    // Before start(). Port 0 (the default of MakeTestDevice) lets the system
    // choose; read it back with device(i).port() after start().
    SimDevice& addDevice(DeviceConfig config);

    // Binds every device and, when their ports are not -1, the search
    // responder and the ID servers. On failure everything already started
    // is stopped.
    bool start(std::string* error = nullptr);
    void stop();

    size_t size() const { return m_devices.size(); }
    SimDevice& device(size_t i) { return *m_devices.at(i); }
    RequestLog& log() { return m_log; }
    ClipLibrary& clips() { return m_clips; }
    uint16_t searchPort() const { return m_search ? m_search->port() : 0; }
    // The ID servers, null when neither runs.
    IdServer* idServer() { return m_ids.get(); }

private:
    SimSettings m_settings;
    RequestLog m_log;
    ClipLibrary m_clips;
    std::vector<std::unique_ptr<SimDevice>> m_devices;
    std::unique_ptr<SearchResponder> m_search;
    std::unique_ptr<IdServer> m_ids;
};

} // namespace devsim
