// A one-shot request on a TCP connection of its own to the device: the
// device log, the configuration backup export and import, and the opening
// of a device snapshot. Lives for one call on the caller's thread.
#pragma once

#include "DevConnection.h"
#include "MsgBuf.h"
#include "SyncSocket.h"

#include <cstdint>

class SideRequest {
public:
    // recvBuffer 0 keeps the system's receive buffer size.
    SideRequest(DevConnection& conn, int recvBuffer);
    SideRequest(const SideRequest&) = delete;
    SideRequest& operator=(const SideRequest&) = delete;

    // Connects (the connection must be logged in before and after), sends
    // the request and reads one reply into reply: true when its type,
    // subtype and sequence number are the request's and AckFlag is 0.
    bool Exchange(const MsgHeadWrap& head, const void* body, MsgBuf& reply);
    // A further message and its reply on the same socket.
    bool Again(const MsgHeadWrap& head, const void* body, MsgBuf& reply);

    SyncSocket& Socket() { return m_sock; }

    // The side requests of the interface.
    static bool QueryLog(DevConnection& conn, const TQNetQueryLogParam* param);
    static bool ExportBackup(DevConnection& conn, const TQNetExportBackupParam* param, bool newer);
    static bool ParamImport(DevConnection& conn, const void* backup, uint32_t size, bool newer);

private:
    bool Matches(const MsgHeadWrap& head, const MsgBuf& reply) const;

    DevConnection& m_conn;
    int m_recvBuffer;
    SyncSocket m_sock;
};
