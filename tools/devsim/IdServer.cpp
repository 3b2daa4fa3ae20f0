/*
 * Runs two lookup servers, one over HTTP and one with a plain text protocol, that turn a device ID
 * into its address and port. Each connection is logged, its request is read up to the blank line,
 * and the ID is looked up in a table both servers share. The serving function builds the answer in
 * two parts under the fault in force, and answer() logs and sends them. With the silence fault the
 * socket is parked instead and stays open until the fault changes or the server stops. One mutex
 * guards the table, the fault and the parked sockets.
 */
#include "IdServer.h"

#include <sys/socket.h>

#include <cstdlib>

namespace devsim {

namespace {

// Turns each %XX into its byte and keeps whatever is not a full escape as it stands: "A%2DB"
// becomes "A-B", while "%zz" and a trailing "%4" stay unchanged.
std::string PercentDecode(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            const std::string hex = s.substr(i + 1, 2);
            char* end = nullptr;
            const long v = std::strtol(hex.c_str(), &end, 16);
            // strtol stops at the first character that is not a hex digit, so reaching the end of
            // the string shows that both were used.
            if (hex.size() == 2 && end && *end == 0) {
                out += char(v);
                i += 2;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// The text after key up to the first of the stop characters.
std::string After(const std::string& text, const std::string& key, const char* stops)
{
    // A missing key gives an empty string, the same as a key with nothing after it. When no stop
    // character follows, the rest of the text is taken.
    const size_t at = text.find(key);
    if (at == std::string::npos)
        return std::string();
    const size_t from = at + key.size();
    const size_t end = text.find_first_of(stops, from);
    return text.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

} // namespace

bool ParseIdFault(const std::string& text, IdFault& out)
{
    static const std::map<std::string, IdFault> names = {
        {"none", IdFault::None},           {"noEndMarker", IdFault::NoEndMarker},
        {"missingElement", IdFault::MissingElement}, {"badPort", IdFault::BadPort},
        {"silence", IdFault::Silence},     {"split", IdFault::Split}};
    const auto it = names.find(text);
    if (it == names.end())
        return false;
    out = it->second;
    return true;
}

IdServer::IdServer(RequestLog& log) : m_log(log) {}

IdServer::~IdServer()
{
    stop();
}

void IdServer::addDevice(const std::string& id, const std::string& host, uint16_t port)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices[id] = Device{host == "0.0.0.0" ? "127.0.0.1" : host, port};
}

bool IdServer::start(const std::string& host, int httpPort, int directoryPort, std::string* error)
{
    // Each connection is logged, so that a test sees whether a client came at all.
    const auto serve = [this](void (IdServer::*fn)(Socket, int), const char* event) {
        return [this, fn, event](Socket c, int wakeFd) {
            log(event, std::string());
            c.setTimeouts(kRequestTimeoutMs, kRequestTimeoutMs);
            (this->*fn)(std::move(c), wakeFd);
        };
    };
    if (httpPort >= 0
        && !m_http.start(host, uint16_t(httpPort), serve(&IdServer::serveHttp, "http connected"), error))
        return false;
    if (directoryPort >= 0
        && !m_directory.start(host, uint16_t(directoryPort),
                              serve(&IdServer::serveDirectory, "directory connected"), error)) {
        // The HTTP server may already be running, so it is stopped too: a failed start here leaves
        // neither server up.
        stop();
        return false;
    }
    return true;
}

void IdServer::stop()
{
    m_http.stop();
    m_directory.stop();
    // The lock is taken only after both loops have been stopped. Serving threads need it in
    // fault(), find() and answer(), and would be blocked if it were held across the stop calls.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_held.clear();
}

void IdServer::setFault(IdFault f)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fault = f;
    // Clearing the vector destroys the parked sockets. It happens under the same lock as the
    // change of fault, so answer() cannot park one in between.
    if (f != IdFault::Silence)
        m_held.clear();
}

IdFault IdServer::fault()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fault;
}

bool IdServer::find(const std::string& id, Device& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(id);
    if (it == m_devices.end())
        return false;
    out = it->second;
    return true;
}

void IdServer::log(const char* event, const std::string& id)
{
    Json::Value e;
    e["conn"] = "idserver";
    e["event"] = event;
    if (!id.empty())
        e["id"] = id;
    m_log.add(e);
}

void IdServer::serveHttp(Socket c, int wakeFd)
{
    std::string request;
    if (!ReadUntil(c.fd(), wakeFd, "\r\n\r\n", kMaxRequest, kRequestTimeoutMs, request))
        return;
    const std::string line = request.substr(0, request.find("\r\n"));
    // The ID ends at the next parameter or at the space before the HTTP version:
    // "/queryinfo.php?DevID=AB%31&x=2 HTTP/1.1" gives "AB1".
    const std::string id = PercentDecode(After(line, "/queryinfo.php?DevID=", "?& "));
    // The fault is read once and passed on to answer(), so one answer is built and sent under the
    // same fault even if a test changes it meanwhile.
    const IdFault f = fault();
    Device d;
    std::string body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<response>";
    if (line.rfind("GET /queryinfo.php?", 0) != 0 || !find(id, d)) {
        body += "<Error>unknown device</Error>";
    } else {
        body += "<DevID>" + id + "</DevID><RemoteIP>" + d.host + "</RemoteIP>";
        if (f != IdFault::MissingElement)
            body += "<MediaPort>" + std::string(f == IdFault::BadPort ? "99999" : std::to_string(d.port))
                    + "</MediaPort>";
    }
    // The Content-Length below is taken from the body as built, so without the end marker the HTTP
    // message is still complete and only the XML is cut short.
    if (f != IdFault::NoEndMarker)
        body += "</response>";
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: "
                             + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    answer(std::move(c), "http", id, head, body, f, wakeFd);
}

void IdServer::serveDirectory(Socket c, int wakeFd)
{
    std::string request;
    if (!ReadUntil(c.fd(), wakeFd, "\r\n\r\n", kMaxRequest, kRequestTimeoutMs,
                   request))
        return;
    // The key begins with a line break, so "ID:" matches only at the start of a line after the
    // first. The value is used without percent decoding.
    const std::string id = After(request, "\r\nID:", "\r\n");
    const IdFault f = fault();
    Device d;
    if (request.rfind("DIRGETSVRINFO ", 0) != 0 || !find(id, d)) {
        answer(std::move(c), "directory", id, "ERROR: unknown device\r\n", std::string(), f, wakeFd);
        return;
    }
    const std::string first = "IP: " + d.host + "\r\n";
    std::string rest;
    if (f != IdFault::MissingElement && f != IdFault::NoEndMarker)
        rest = "STREAM_PORT: " + std::string(f == IdFault::BadPort ? "99999" : std::to_string(d.port))
               + "\r\n";
    answer(std::move(c), "directory", id, first, rest, f, wakeFd);
}

void IdServer::answer(Socket c, const char* event, const std::string& id, const std::string& first,
                      const std::string& rest, IdFault f, int wakeFd)
{
    if (f == IdFault::Silence) {
        // A test that saw the request logged may clear the fault at once and
        // expects the connection let go: it is held before the log says so,
        // and only while the fault still holds (cleared since, it goes now,
        // unanswered, as clearing lets the held ones go).
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_fault == IdFault::Silence)
                m_held.push_back(std::move(c));
        }
        log(event, id);
        return;
    }
    log(event, id);
    if (f == IdFault::Split) {
        c.sendAll(first.data(), first.size());
        // No socket is watched here: the call serves as the pause between the two parts, and
        // wakeFd can cut it short.
        WaitReadable(-1, wakeFd, kSplitPauseMs);
        c.sendAll(rest.data(), rest.size());
    } else {
        const std::string all = first + rest;
        c.sendAll(all.data(), all.size());
    }
    ::shutdown(c.fd(), SHUT_WR);
}

} // namespace devsim
