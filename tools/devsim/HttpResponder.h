// The device's small web server: answers GET requests for the pages it was
// given (the media-port page, /cgi-bin/mediaport.cgi, with its XML) and 404
// for anything else, one request per connection.
#pragma once

#include "RequestLog.h"
#include "Socket.h"
#include "WakeableThread.h"

#include <map>
#include <mutex>
#include <string>

namespace devsim {

class HttpResponder {
public:
    // Requests are bounded so that a client that never ends its header cannot
    // hold the server.
    static constexpr size_t kMaxRequest = 8192;
    static constexpr int kRequestTimeoutMs = 2000;

    HttpResponder(int deviceIndex, RequestLog& log);
    ~HttpResponder();
    HttpResponder(const HttpResponder&) = delete;
    HttpResponder& operator=(const HttpResponder&) = delete;

    void setPage(const std::string& path, const std::string& contentType, const std::string& body);
    // Port 0 lets the system choose.
    bool start(const std::string& host, uint16_t port, std::string* error);
    void stop();
    uint16_t port() const { return m_port; }

private:
    struct Page {
        std::string contentType;
        std::string body;
    };
    void loop();
    void serve(const Socket& c);

    int m_index;
    RequestLog& m_log;
    std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    Socket m_listen;
    uint16_t m_port = 0;
    WakeableThread m_thread;
};

} // namespace devsim
