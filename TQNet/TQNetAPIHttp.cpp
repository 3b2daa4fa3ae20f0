// The HTTP requests of the C interface: a single request on a pool task, and
// the repeated requester CIDConnection.
#include "TQNet.h"

#include "IDConnection.h"
#include "SyncSocket.h"
#include "Threadpool/sl_task.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Holds copies of the request texts, since the task may run after the caller's buffers are gone.
// The user pointer is kept as given and must stay valid until the callback.
struct OneRequest {
    std::string request;
    std::string host;
    std::string endMarker;
    uint16_t port = 0;
    uint32_t timeoutMs = 15000;
    TQNetHttpReqCallback callback = nullptr;
    void* user = nullptr;
};

long OneRequestFun(void* p)
{
    // Takes ownership of the record, so that it is freed when the task ends, on failure too.
    std::unique_ptr<OneRequest> r(static_cast<OneRequest*>(p));
    std::vector<char> buf(CIDConnection::kReplyBuffer);
    // Splits milliseconds into seconds and microseconds: 2500 becomes 2 s and 500000 us.
    const timeval limit{time_t(r->timeoutMs / 1000), suseconds_t(r->timeoutMs % 1000) * 1000};
    SyncSocket s;
    int n = -1;
    // The first step to fail skips the rest and leaves n at -1, which is reported as a failed
    // request.
    if (s.Socket(true, r->host.c_str(), r->port) && s.SetSockOpt(SO_SNDTIMEO, limit)
        && s.SetSockOpt(SO_RCVBUF, CIDConnection::kReplyBuffer)
        && s.Connect(r->host.c_str(), r->port, r->timeoutMs)
        && s.Send(r->request.data(), r->request.size()))
        n = s.readHeadFlag(buf.data(), CIDConnection::kReplyBuffer - 1, r->endMarker.c_str(), &limit);
    s.Close();
    const bool ok = n > 0;
    if (ok)
        buf[size_t(n)] = '\0'; // the text ends at its marker
    // The text lives in this task's buffer, so the callback must copy what it wants to keep. A
    // failed request calls it with null and 0.
    if (r->callback)
        r->callback(ok ? buf.data() : nullptr, ok ? CIDConnection::kReplyBuffer : 0, r->user);
    return 0;
}

} // namespace

void TQNetHttpReqDev(const TQNetHttpReq* req)
{
    if (!req || !req->request || !req->host)
        return;
    auto* r = new OneRequest;
    // A length of 0 means zero-terminated text; a given length lets the request contain zero
    // bytes.
    r->request.assign(req->request, req->length ? req->length : strlen(req->request));
    r->host = req->host;
    // The marker may fill its whole array without a terminator, so the search for its end is
    // bounded.
    r->endMarker.assign(req->endMarker, strnlen(req->endMarker, sizeof req->endMarker));
    r->port = req->port;
    r->timeoutMs = req->timeoutMs ? req->timeoutMs : 15000;
    r->callback = req->callback;
    r->user = req->userParam;
    // Once queued, the record belongs to the task; only a refused one is freed here.
    if (sl_task_add(&OneRequestFun, r) != 0)
        delete r;
}

CIDConnection* TQNetHttpReqDevStart(const TQNetHttpReqEx* req)
{
    if (!req)
        return nullptr;
    auto* c = new CIDConnection;
    if (!c->Start(req)) {
        delete c;
        return nullptr;
    }
    return c;
}

void TQNetHttpReqDevStop(CIDConnection** handle)
{
    if (!handle || !*handle)
        return;
    (*handle)->Stop();
    delete *handle;
    *handle = nullptr;
}
