/*
 * Starts a media session's own TCP connection, leaving the connect under way, and maps the
 * device's refusal codes to statuses.
 */
#include "MediaSocket.h"

#include <string>

namespace tqnet {

bool StartMediaSocket(DevConnection& conn, SyncSocket& sock, tq_mutex& lock, tq_event& stop,
                      const MediaSocketOptions& options)
{
    std::string host;
    uint16_t port;
    conn.Address(host, port);
    tq_lock_guard<tq_mutex> guard(lock);
    if (stop.Wait(0) == 1 || !conn.IsLoggedIn() || !sock.Socket(true, host.c_str(), port))
        return false;
    // The receive buffer is set before the connect, since TCP settles its window scale in the
    // handshake.
    if (sock.SetTimeouts(options.sendTimeoutSec, options.recvTimeoutSec)
        && (options.recvBuffer == 0 || sock.SetSockOpt(SO_RCVBUF, options.recvBuffer))
        && sock.StartConnect())
        return true;
    // Closed while still under the lock, so a stop cannot meet a half-made socket.
    sock.Close();
    return false;
}

uint32_t RecordRefusalStatus(uint16_t ack)
{
    switch (ack) {
    case 68: return TQNetMsgNoBandWidth;
    case 322: return TQNetMsgRecordPlayDevicePlayback;
    case 325: return TQNetMsgRecordPlayHDDFormat;
    case 360: return TQNetMsgIsModifyHdd;
    case 407: return TQNetMsgNoPlaybackAuth;
    default: return 0;
    }
}

} // namespace tqnet
