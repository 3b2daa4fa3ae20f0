/*
 * Runs one connect-and-send socket that other threads can interrupt. After a Stop, Open fails
 * until Rearm clears the flag. Kill and Stop take only the socket lock, because a blocked sender
 * keeps the send lock and waiting for that would defeat the wake-up.
 */
#include "CommandSocket.h"

#include "MsgCodec.h"

void CommandSocket::Rearm()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_stopping = false;
}

void CommandSocket::Stop(tq_event& stop)
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_stopping = true;
    stop.Set();
    m_sock.KillSocket();
}

bool CommandSocket::Open(const char* host, uint16_t port, const Timeouts& timeouts)
{
    bool ok = m_sock.Socket(true, host, port)
              && m_sock.SetTimeouts(timeouts.sendSec, timeouts.recvSec);
    if (ok) {
        // Started under the socket lock: a Stop either comes first and is seen
        // here, or finds a connect under way that its kill aborts.
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        ok = !m_stopping && m_sock.StartConnect();
    }
    // Waits without the socket lock; holding it would keep Stop and Kill out for the whole connect
    // time-out.
    ok = ok && m_sock.FinishConnect(timeouts.connectMs);
    // Catches a Stop that arrived while the connect was finishing, so a connected socket is still
    // reported as failed.
    if (ok) {
        tq_lock_guard<tq_mutex> lock(m_sockMutex);
        ok = !m_stopping;
    }
    return ok;
}

void CommandSocket::Kill()
{
    tq_lock_guard<tq_mutex> lock(m_sockMutex);
    m_sock.KillSocket();
}

void CommandSocket::Close()
{
    tq_lock_guard<tq_mutex> send(m_sendMutex);
    tq_lock_guard<tq_mutex> sock(m_sockMutex);
    m_sock.Close();
}

bool CommandSocket::Send(const MsgHeadWrap& head, const void* body)
{
    tq_lock_guard<tq_mutex> lock(m_sendMutex);
    return SendMsg(m_sock, head, body);
}

bool CommandSocket::SendWhileSet(const tq_event& gate, const MsgHeadWrap& head, const void* body)
{
    tq_lock_guard<tq_mutex> lock(m_sendMutex);
    if (!gate.IsSet())
        return false;
    return SendMsg(m_sock, head, body);
}
