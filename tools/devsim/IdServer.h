// The ID servers of the simulated devices: the dynamic-DNS server answers
// "GET /queryinfo.php?DevID=..." with an XML <response> naming the device's
// address and port, the directory server answers "DIRGETSVRINFO" with
// "IP: " and "STREAM_PORT: " lines. Both know the IDs of every device of
// the simulator. Faults make them answer wrongly on purpose.
#pragma once

#include "AcceptLoop.h"
#include "RequestLog.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace devsim {

enum class IdFault {
    None,
    NoEndMarker,    // the XML lacks "</response>"; the directory sends no STREAM_PORT line
    MissingElement, // no MediaPort element; no STREAM_PORT line
    BadPort,        // the port is 99999
    Silence,        // connections are accepted and never answered
    Split,          // the answer comes in two parts 300 ms apart
};

bool ParseIdFault(const std::string& text, IdFault& out);

class IdServer {
public:
    static constexpr size_t kMaxRequest = 8192;
    static constexpr int kRequestTimeoutMs = 2000;
    static constexpr int kSplitPauseMs = 300;

    explicit IdServer(RequestLog& log);
    ~IdServer();
    IdServer(const IdServer&) = delete;
    IdServer& operator=(const IdServer&) = delete;

    void addDevice(const std::string& id, const std::string& host, uint16_t port);
    // A port of -1 leaves that server out; 0 lets the system choose.
    bool start(const std::string& host, int httpPort, int directoryPort, std::string* error);
    void stop();
    uint16_t httpPort() const { return m_http.port(); }
    uint16_t directoryPort() const { return m_directory.port(); }

    void setFault(IdFault f);

private:
    struct Device {
        std::string host;
        uint16_t port;
    };
    void serveHttp(Socket c, int wakeFd);
    void serveDirectory(Socket c, int wakeFd);
    // Logs the request (event, id), then sends the answer with the fault f
    // the answer was made under; a silent server keeps the connection open,
    // unanswered, until it stops or the fault is cleared. wakeFd ends a
    // pause.
    void answer(Socket c, const char* event, const std::string& id, const std::string& first,
                const std::string& rest, IdFault f, int wakeFd);
    bool find(const std::string& id, Device& out);
    IdFault fault();
    void log(const char* event, const std::string& id);

    RequestLog& m_log;
    std::mutex m_mutex; // devices, fault, held connections
    std::map<std::string, Device> m_devices;
    IdFault m_fault = IdFault::None;
    std::vector<Socket> m_held;
    AcceptLoop m_http, m_directory;
};

} // namespace devsim
