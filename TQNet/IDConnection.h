// A repeated HTTP request to a server, on a task of its own: each attempt
// connects, sends the request and reads the reply up to its end marker; the
// callback gets the reply, or null for a failed attempt. Behind
// TQNetHttpReqDevStart and TQNetHttpReqDevStop.
#pragma once

#include "SyncSocket.h"
#include "TQNet.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <string>

class CIDConnection {
public:
    // The reply buffer; a reply stays NUL-terminated within it.
    static constexpr int kReplyBuffer = 262144;

    CIDConnection() = default;
    ~CIDConnection();
    CIDConnection(const CIDConnection&) = delete;
    CIDConnection& operator=(const CIDConnection&) = delete;

    // Copies the request and starts the task; false for a request without
    // text or host, or when the pool refuses the task.
    bool Start(const TQNetHttpReqEx* req);
    // Ends the attempts and waits for the task; no callback follows.
    void Stop();

    static long GetIPAndPortFun(void* self);
    void GetIPAndPort();

private:
    bool Attempt(char* buf);

    std::string m_request;
    std::string m_host;
    std::string m_endMarker;
    uint16_t m_port = 0;
    uint32_t m_readTimeoutMs = 15000;
    uint32_t m_socketTimeoutSec = 5;
    bool m_unlimited = false;
    uint32_t m_attempts = 1;
    uint32_t m_pauseSec = 0;
    void* m_user = nullptr;
    TQNetHttpReqCallback m_callback = nullptr;

    SyncSocket m_sock;
    tq_mutex m_sockMutex; // orders the start of a connect against Stop's kill
    std::atomic<bool> m_run{false};
    tq_event m_stopEvent{1, 0};
    tq_event m_taskEnded{1, 0};
    bool m_started = false;
};
