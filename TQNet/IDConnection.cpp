/*
 * Sends an HTTP request from a pool task until a reply arrives, the attempts run out or Stop is
 * called. Start copies the request and queues the task, GetIPAndPort loops over Attempt and
 * reports through the callback, and Stop clears m_run, wakes the pause, kills the socket and waits
 * for the task's last step.
 */
#include "IDConnection.h"

#include "Threadpool/sl_task.h"

#include <cstring>
#include <vector>

CIDConnection::~CIDConnection()
{
    Stop();
}

bool CIDConnection::Start(const TQNetHttpReqEx* req)
{
    // m_started outlasts a task that ended by itself, so another Start needs a Stop first.
    if (!req || !req->request || !req->host || m_started || req->port == 0 || req->port > 65535)
        return false;
    m_request.assign(req->request, req->length ? req->length : strlen(req->request));
    m_host = req->host;
    m_endMarker.assign(req->endMarker, strnlen(req->endMarker, sizeof req->endMarker));
    m_port = uint16_t(req->port);
    m_readTimeoutMs = req->readTimeoutMs ? req->readTimeoutMs : 15000;
    m_socketTimeoutSec = req->socketTimeoutSec ? req->socketTimeoutSec : 5;
    // A number of attempts, or without one either no limit (the retry
    // switch) or a single attempt.
    m_unlimited = req->attempts == 0 && req->retryForever != 0;
    m_attempts = req->attempts ? req->attempts : 1;
    m_pauseSec = req->pauseSec;
    m_user = req->userParam;
    m_callback = req->callback;
    // Set up before the task is added, since it may run at once: a later reset could wipe its end
    // signal and leave Stop waiting.
    m_run = true;
    m_stopEvent.Reset();
    m_taskEnded.Reset();
    if (sl_task_add(&CIDConnection::GetIPAndPortFun, this) != 0) {
        m_run = false;
        return false;
    }
    m_started = true;
    return true;
}

void CIDConnection::Stop()
{
    if (!m_started)
        return;
    m_run = false;
    m_stopEvent.Set();
    {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        m_sock.KillSocket();
    }
    // The callback runs on the task, so a Stop called from it would wait for itself.
    m_taskEnded.Wait(tq::kWaitForever);
    m_started = false;
}

long CIDConnection::GetIPAndPortFun(void* self)
{
    static_cast<CIDConnection*>(self)->GetIPAndPort();
    return 0;
}

bool CIDConnection::Attempt(char* buf)
{
    const timeval send{time_t(m_socketTimeoutSec), 0};
    bool ok = m_sock.Socket(true, m_host.c_str(), m_port) && m_sock.SetSockOpt(SO_SNDTIMEO, send)
              && m_sock.SetSockOpt(SO_RCVBUF, kReplyBuffer);
    if (ok) {
        // Under the lock, either this sees m_run cleared or Stop's kill comes after the connect
        // has begun.
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        ok = m_run.load() && m_sock.StartConnect();
    }
    if (!ok || !m_sock.FinishConnect(m_socketTimeoutSec * 1000u)
        || !m_sock.Send(m_request.data(), m_request.size()))
        return false;
    const timeval limit{time_t(m_readTimeoutMs / 1000), suseconds_t(m_readTimeoutMs % 1000) * 1000};
    // One byte short of the buffer, so that a full reply keeps its NUL; the
    // text ends at its marker, whatever came behind it.
    const int n = m_sock.readHeadFlag(buf, kReplyBuffer - 1, m_endMarker.c_str(), &limit);
    if (n <= 0)
        return false;
    buf[n] = '\0';
    return true;
}

void CIDConnection::GetIPAndPort()
{
    std::vector<char> buf(kReplyBuffer);
    uint32_t left = m_attempts;
    while (m_run.load()) {
        // The callback is given the buffer's full size, not the reply's length, so no older bytes
        // may remain.
        memset(buf.data(), 0, buf.size());
        const bool ok = Attempt(buf.data());
        {
            tq_lock_guard<tq_mutex> lock(m_sockMutex);
            m_sock.Close();
        }
        if (m_run.load() && m_callback)
            m_callback(ok ? buf.data() : nullptr, ok ? kReplyBuffer : 0, m_user);
        // With 3 attempts, the third failure ends the loop without a pause.
        if (ok || (!m_unlimited && --left == 0))
            break;
        if (m_pauseSec != 0)
            m_stopEvent.Wait(m_pauseSec * 1000u);
    }
    // Must stay last: Stop may now return and the object be destroyed.
    m_taskEnded.Set();
}
