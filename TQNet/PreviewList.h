// The live streams of one device connection: one stream per stream identity,
// shared by the clients that asked for it (the handles of
// TQNetStartPreview). The list's mutex is taken before a stream's client
// mutex.
#pragma once

#include "DevConnection.h"
#include "Threadpool/tq_sync.h"

#include <cstdint>
#include <list>

class DevConnection::PreviewList {
public:
    explicit PreviewList(DevConnection& conn) : m_conn(conn) {}
    ~PreviewList() { StopAll(); }
    PreviewList(const PreviewList&) = delete;
    PreviewList& operator=(const PreviewList&) = delete;

    // A new client of the stream with param's identity, which starts when
    // it is new; joined tells whether it ran already. Null when the pool
    // cannot run a new stream's task.
    PreviewClient* Join(const TQNetPreviewParam* param, bool& joined);
    // The client leaves once its callbacks under way have returned; the last
    // to leave ends the stream and waits for its task. No lock is held while
    // it waits: a callback may call into the connection.
    void Leave(PreviewClient* client);
    // Every stream ends, whatever clients it has: the connection goes.
    void StopAll();
    // The device session was lost: each stream closes its socket. The
    // streams stay listed and open again after the next login.
    void SessionLost();

    size_t StreamCount();
    uint32_t ClientCount();

private:
    DevConnection& m_conn;
    tq_mutex m_mutex;
    std::list<DevPreview*> m_streams;
    uint32_t m_clients = 0;
};
