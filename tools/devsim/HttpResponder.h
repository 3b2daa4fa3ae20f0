// The device's small web server: answers GET requests for the pages it was
// given (the media-port page, /cgi-bin/mediaport.cgi, with its XML) and 404
// for anything else, one request per connection.
#pragma once

#include "AcceptLoop.h"
#include "RequestLog.h"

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
    uint16_t port() const { return m_loop.port(); }

private:
    struct Page {
        std::string contentType;
        std::string body;
    };
    void serve(const Socket& c, int wakeFd);

    int m_index;
    RequestLog& m_log;
    std::mutex m_mutex;
    std::map<std::string, Page> m_pages;
    AcceptLoop m_loop;
};

} // namespace devsim
