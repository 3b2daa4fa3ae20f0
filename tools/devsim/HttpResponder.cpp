#include "HttpResponder.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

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
    m_listen = Socket::listenTcp(host, port, error);
    if (!m_listen.valid())
        return false;
    m_port = m_listen.localPort();
    m_thread.start([this] { loop(); });
    return true;
}

void HttpResponder::stop()
{
    m_thread.stop();
    m_listen.close();
}

void HttpResponder::loop()
{
    for (;;) {
        const int w = WaitReadable(m_listen.fd(), m_thread.wakeFd(), -1);
        if (w < 0)
            return;
        if (w == 0)
            continue;
        Socket c(::accept4(m_listen.fd(), nullptr, nullptr, SOCK_CLOEXEC));
        if (c.valid())
            serve(c);
    }
}

void HttpResponder::serve(const Socket& c)
{
    c.setTimeouts(kRequestTimeoutMs, kRequestTimeoutMs);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRequestTimeoutMs);
    std::string request;
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < kMaxRequest) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || WaitReadable(c.fd(), m_thread.wakeFd(), int(left.count())) <= 0)
            return;
        char buf[1024];
        const ssize_t n = ::recv(c.fd(), buf, sizeof buf, 0);
        if (n <= 0)
            return;
        request.append(buf, size_t(n));
    }
    const size_t lineEnd = request.find("\r\n");
    const std::string line = request.substr(0, lineEnd);
    const size_t sp1 = line.find(' ');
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
