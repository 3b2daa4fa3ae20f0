// A media session that runs tasks of its own against one connection:
// playback, download, talk or firmware upgrade. Its tasks read the
// connection (login, user key, address, scramble mode), so a connection that
// is freed while its owner still holds some of its sessions first stops them
// and waits for their tasks; the owner stops and frees them later as usual,
// and they no longer touch the connection.
#pragma once

#include "Threadpool/tq_sync.h"

#include <list>
#include <memory>

class DevSessionList;

class DevSession {
public:
    DevSession(const DevSession&) = delete;
    DevSession& operator=(const DevSession&) = delete;

    // Ends the session's tasks and waits for them; a second call does nothing.
    virtual void Stop() = 0;

    // Joins the list of the connection; false when the connection is going.
    bool Attach(const std::shared_ptr<DevSessionList>& list);
    // The owner's stop: stops the session and leaves the list, so that a
    // connection going at the same time waits for the stop to end.
    void Leave();

protected:
    DevSession() = default;
    ~DevSession() = default;

private:
    std::shared_ptr<DevSessionList> m_list;
};

// The sessions of one connection. Shared by the connection and its sessions,
// so that whichever goes last frees it.
class DevSessionList {
public:
    bool Add(DevSession* s);
    // Stops s under the list's lock whether or not the connection stopped it
    // before, and forgets it.
    void StopAndRemove(DevSession* s);
    // Stops every session still listed, waiting for each; later additions
    // are refused. Sessions' callbacks must not start or stop sessions of
    // the same connection (they run on the tasks being waited for).
    void StopAll();
    size_t Count();

private:
    tq_mutex m_mutex;
    std::list<DevSession*> m_sessions;
    bool m_closed = false;
};
