// The command socket of a device connection and its two locks. Senders hold
// the send lock for a whole message; the socket lock orders the creation,
// kill and close of the descriptor against a Stop, and is taken after the
// send lock. Only the connection task opens, reads and closes; any thread
// may send, kill or stop.
#pragma once

#include "SyncSocket.h"
#include "Threadpool/tq_sync.h"

struct MsgHeadWrap;

class CommandSocket {
public:
    struct Timeouts {
        unsigned connectMs;
        unsigned sendSec;
        unsigned recvSec;
    };

    // Lets a new start open the socket again after a Stop.
    void Rearm();
    // Refuses every open from now on: sets stop and kills the socket under
    // the socket lock, so that an open sees the stop or is woken by the kill.
    void Stop(tq_event& stop);
    // Opens the socket to host:port and connects within the time-out; a
    // Stop wakes it.
    bool Open(const char* host, uint16_t port, const Timeouts& timeouts);
    // Wakes a sender or reader blocked on the socket; the descriptor stays
    // until Close.
    void Kill();
    // Closes the descriptor under both locks, so no sender is using it.
    void Close();
    // Sends one message under the send lock.
    bool Send(const MsgHeadWrap& head, const void* body);
    // The same, only while gate is set; gate is looked at under the send lock.
    bool SendWhileSet(const tq_event& gate, const MsgHeadWrap& head, const void* body);
    // The socket itself, for the connection task's reads and its own exchanges.
    SyncSocket& Socket() { return m_sock; }

private:
    SyncSocket m_sock;
    tq_mutex m_sendMutex;
    tq_mutex m_sockMutex;
    bool m_stopping = false; // under m_sockMutex
};
