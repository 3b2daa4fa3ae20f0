// Answers LAN searches for every simulated device of the process: a search
// request on the search port gets one answer per device, sent back to the
// sender's address; a network-settings request is answered by the device
// it names.
#pragma once

#include "Message.h"
#include "RequestLog.h"
#include "Socket.h"
#include "WakeableThread.h"

#include <vector>

namespace devsim {

class SimDevice;

class SearchResponder {
public:
    static constexpr size_t kAnswerSize = 448;

    SearchResponder(std::vector<SimDevice*> devices, RequestLog& log);
    ~SearchResponder();

    // host "0.0.0.0" receives broadcasts; port 0 lets the system choose.
    bool start(const std::string& host, uint16_t port, std::string* error);
    void stop();
    uint16_t port() const { return m_port; }

    // The 448-byte answer body describing one device.
    static Bytes answerFor(const SimDevice& d);

private:
    void loop();
    void onSettings(const Message& m, const sockaddr_in& from);

    std::vector<SimDevice*> m_devices;
    RequestLog& m_log;
    Socket m_socket;
    uint16_t m_port = 0;
    WakeableThread m_thread;
};

} // namespace devsim
