/*
 * Serves stored pages over HTTP, one request per accepted connection. The accept loop hands each
 * socket to serve(), which reads the header, looks up the path, logs the request and sends the
 * answer with an exact length. The page map is shared with setPage() under a mutex, so pages can
 * be replaced while the server runs.
 */
#include "HttpResponder.h"

#include <sys/socket.h>
#include <unistd.h>


namespace devsim {

HttpResponder::HttpResponder(int deviceIndex, RequestLog& log)
    : m_index(deviceIndex), m_log(log)
{
}

HttpResponder::~HttpResponder()
{
    stop();
}

void HttpResponder::setPage(const std::string& path, const std::string& contentType,
                            const std::string& body)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pages[path] = Page{contentType, body};
}

bool HttpResponder::start(const std::string& host, uint16_t port, std::string* error)
{
    return m_loop.start(host, port, [this](Socket c, int wakeFd) { serve(c, wakeFd); }, error);
}

void HttpResponder::stop()
{
    m_loop.stop();
}

void HttpResponder::serve(const Socket& c, int wakeFd)
{
    c.setTimeouts(kRequestTimeoutMs, kRequestTimeoutMs);
    std::string request;
    // A client that closes or times out early gets no answer and no log entry. A header that has
    // reached the size limit without ending is still parsed and answered.
    if (!ReadUntil(c.fd(), wakeFd, "\r\n\r\n", kMaxRequest, kRequestTimeoutMs, request)
        && request.size() < kMaxRequest)
        return;
    const size_t lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    const size_t sp1 = line.find(' ');
    // Without two spaces in the request line both method and path stay empty, which leads to the
    // 400 answer below. "GET /a?x=1 HTTP/1.1" gives the method "GET" and the path "/a".
    const size_t sp2 = sp1 == std::string::npos ? sp1 : line.find(' ', sp1 + 1);
    std::string method, path;
    if (sp2 != std::string::npos) {
        method = line.substr(0, sp1);
        path = line.substr(sp1 + 1, sp2 - sp1 - 1);
        path = path.substr(0, path.find('?'));
    }

    Page page;
    bool found = false;
    if (method == "GET") {
        // The page is copied under the lock, so a slow client cannot block setPage() during the
        // send.
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_pages.find(path);
        found = it != m_pages.end();
        if (found)
            page = it->second;
    }
    Json::Value e;
    e["device"] = m_index;
    e["conn"] = "http";
    e["event"] = method.empty() ? "bad request" : method;
    e["path"] = path;
    e["status"] = found ? 200 : 404;
    m_log.add(e);

    const std::string status = found ? "200 OK" : method.empty() ? "400 Bad Request" : "404 Not Found";
    if (!found)
        page = Page{"text/plain", status + "\n"};
    const std::string head = "HTTP/1.1 " + status + "\r\nContent-Type: " + page.contentType
                             + "\r\nContent-Length: " + std::to_string(page.body.size())
                             + "\r\nConnection: close\r\n\r\n";
    if (c.sendAll(head.data(), head.size()))
        c.sendAll(page.body.data(), page.body.size());
    ::shutdown(c.fd(), SHUT_WR);
}

} // namespace devsim
