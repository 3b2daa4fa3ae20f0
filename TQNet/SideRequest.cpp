/*
 * Runs single requests to the device on a socket separate from the main connection. The static
 * methods check arguments and login, build a body that starts with the user key and call Exchange,
 * which connects, sends and reads one reply. Again does the send, receive and match on the
 * connected socket, so it needs a successful Exchange before it. Log and backup replies go to the
 * caller's callback before the static method returns.
 */
#include "SideRequest.h"

#include "MsgCodec.h"

#include <cstring>
#include <memory>

namespace {

enum : uint16_t {
    kMsgQueryLog = 328,
    kMsgExportBackup = 348,
    kMsgExportBackupNew = 415,
    kMsgImportBackup = 353,
    kMsgImportBackupNew = 414,
};
constexpr unsigned kSendTimeoutSec = 5;
constexpr unsigned kRecvTimeoutSec = 15;
constexpr unsigned kConnectTimeoutMs = 5000;
// Used for the log and the export; the import passes 0 and keeps the system's size.
constexpr int kLargeRecvBuffer = 1048576;
constexpr uint32_t kLogQuery = 24;

// u32 user key and four zero bytes: the body of the backup requests.
struct KeyBody {
    uint32_t userKey;
    uint32_t zero;
};

} // namespace

SideRequest::SideRequest(DevConnection& conn, int recvBuffer)
    : m_conn(conn), m_recvBuffer(recvBuffer)
{
}

bool SideRequest::Matches(const MsgHeadWrap& head, const MsgBuf& reply) const
{
    const MsgHeadWrap& r = reply.Head();
    return r.MsgType == head.MsgType && r.MsgSubType == head.MsgSubType && r.Seq == head.Seq
           && r.AckFlag == 0;
}

bool SideRequest::Exchange(const MsgHeadWrap& head, const void* body, MsgBuf& reply)
{
    // Checked here and again after the connect, which can take up to 5 s, so a logout in the
    // meantime stops the request before it is sent.
    if (!m_conn.IsLoggedIn())
        return false;
    std::string host;
    uint16_t port;
    m_conn.Address(host, port);
    // The order matters: options need an existing socket, and the receive buffer is set before the
    // connect because TCP settles its window scaling in the handshake.
    if (!m_sock.Socket(true, host.c_str(), port)
        || !m_sock.SetTimeouts(kSendTimeoutSec, kRecvTimeoutSec)
        || (m_recvBuffer && !m_sock.SetSockOpt(SO_RCVBUF, m_recvBuffer))
        || !m_sock.Connect(host.c_str(), port, kConnectTimeoutMs) || !m_conn.IsLoggedIn())
        return false;
    return Again(head, body, reply);
}

bool SideRequest::Again(const MsgHeadWrap& head, const void* body, MsgBuf& reply)
{
    return SendMsg(m_sock, head, body) && RecvMsg(m_sock, reply) && Matches(head, reply);
}

bool SideRequest::QueryLog(DevConnection& conn, const TQNetQueryLogParam* param)
{
    if (!param || !param->query || !param->callback || !conn.IsLoggedIn())
        return false;
    // Key at offset 0, four zero bytes at 4 and the 24 query bytes at 8, 32 in all.
    uint8_t body[8 + kLogQuery] = {};
    const uint32_t key = conn.UserKey();
    memcpy(body, &key, 4);
    memcpy(body + 8, param->query, kLogQuery);
    SideRequest r(conn, kLargeRecvBuffer);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!r.Exchange(conn.MakeHead(kMsgQueryLog, 0, sizeof body), body, *reply))
        return false;
    // An empty reply still counts as success and reaches the callback as null with size 0. The
    // reply is freed on return, so the callback must copy what it wants to keep.
    param->callback(reply->BodySize() ? reply->Body() : nullptr, reply->BodySize(),
                    param->userParam);
    return true;
}

bool SideRequest::ExportBackup(DevConnection& conn, const TQNetExportBackupParam* param, bool newer)
{
    if (!param || !param->callback || !conn.IsLoggedIn())
        return false;
    const KeyBody body{conn.UserKey(), 0};
    SideRequest r(conn, kLargeRecvBuffer);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    if (!r.Exchange(conn.MakeHead(newer ? kMsgExportBackupNew : kMsgExportBackup, 0, sizeof body),
                    &body, *reply))
        return false;
    param->callback(reply->BodySize() ? reply->Body() : nullptr, reply->BodySize(),
                    param->userParam);
    return true;
}

bool SideRequest::ParamImport(DevConnection& conn, const void* backup, uint32_t size, bool newer)
{
    if (!backup || !conn.IsLoggedIn())
        return false;
    const KeyBody body{conn.UserKey(), 0};
    MsgHeadWrap head = conn.MakeHead(newer ? kMsgImportBackupNew : kMsgImportBackup, 0, sizeof body);
    SideRequest r(conn, 0);
    std::unique_ptr<MsgBuf> reply(new MsgBuf);
    // The first exchange carries only the key; the backup is sent once the device has answered it.
    if (!r.Exchange(head, &body, *reply))
        return false;
    // The backup follows under the same header: type, subtype and number.
    head.MsgSize = size;
    // Matches does not compare sizes, so the changed MsgSize does not matter and the second reply
    // is held to the same sequence number.
    return r.Again(head, backup, *reply);
}
