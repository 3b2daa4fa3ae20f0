// What the media sessions of a device connection (playback, download,
// upgrade) share: a TCP connection of their own to the device, started so
// that a stop can always wake it, and the device's refusals of its
// recordings.
#pragma once

#include "DevConnection.h"
#include "SyncSocket.h"
#include "Threadpool/tq_sync.h"

#include <cstdint>

namespace tqnet {

struct MediaSocketOptions {
    unsigned sendTimeoutSec;
    unsigned recvTimeoutSec;
    int recvBuffer; // 0: the system's
};

// Creates the socket for the connection's device and starts the connect,
// under `lock`, the lock the session's stop takes to kill the socket: a
// stop either comes first and is seen here through `stop`, or finds the
// socket and wakes the connect. False, with nothing open, when the session
// is stopping, the connection not logged in, or the socket cannot be made.
bool StartMediaSocket(DevConnection& conn, SyncSocket& sock, tq_mutex& lock, tq_event& stop,
                      const MediaSocketOptions& options);

// The status a refusal of a recording's playback or download reports
// (AckFlag 68, 322, 325, 360, 407); 0 for any other AckFlag.
uint32_t RecordRefusalStatus(uint16_t ack);

} // namespace tqnet
