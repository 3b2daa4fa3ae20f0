// The session with one device: one command connection that a task of the SDK
// pool owns for the object's whole life. The task resolves the address,
// connects, logs in, keeps the session alive with heartbeats, serves replies
// and reports, and reconnects after every loss while auto-reconnect is on.
// Other threads send requests and wait for their replies through it.
#pragma once

#include "MsgBuf.h"
#include "MsgHeadWrap.h"
#include "MsgTransactionQueue.h"
#include "SyncSocket.h"
#include "TQNet.h"
#include "TQNetLog.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <cstdint>
#include <string>

class DevConnection {
public:
    static constexpr uint32_t kLoginRspMax = 3280;  // the most a device may send
    static constexpr unsigned kHeartbeatMs = 5000;
    static constexpr unsigned kMissedHeartbeats = 4; // the fifth silent tick ends a session
    static constexpr unsigned kFailuresBeforeResolve = 5;

    DevConnection();
    ~DevConnection();
    DevConnection(const DevConnection&) = delete;
    DevConnection& operator=(const DevConnection&) = delete;

    // Check and copy the parameters, then start the connection task. False
    // (nothing started) for a bad parameter or when the pool refuses the task.
    bool Start(const TQNetConnectionParam* param);
    bool StartEx(const TQNetConnectionParamEx* param);
    // Ends the connection task and waits for it; no status follows.
    void Stop();

    // Address and port for the next connect.
    bool SetIPAndPort(const char* host, unsigned port);

    // Sends a request and, when ms is not 0, waits up to ms for the reply with
    // its type, subtype and sequence number. The result is whether it was
    // answered (with ms 0: whether it was sent). The caller checks AckFlag.
    bool Transaction(const MsgHeadWrap& head, const void* body, MsgBuf& reply, unsigned ms);
    // Sends a request without waiting; false while not logged in.
    bool SendReq(const MsgHeadWrap& head, const void* body);
    // A request header with a new sequence number and the session's mode.
    MsgHeadWrap MakeHead(uint16_t type, uint16_t subType, uint32_t size) const
    {
        return MsgHeadWrap::Make(type, subType, size, m_scrambleMode.load());
    }

    bool GetDevInfo(LoginRsp* out, unsigned len);
    bool GetDevInfoEx(void* out, unsigned len);
    bool AlarmSubscribe(bool on);

    // Facts that the media sessions take from the connection.
    bool IsLoggedIn() { return m_loggedIn.Wait(0) == 1; }
    // Waits up to ms for a login; true when logged in.
    bool WaitLoggedIn(unsigned ms) { return m_loggedIn.Wait(ms) == 1; }
    uint32_t UserKey();
    uint8_t ScrambleMode() const { return m_scrambleMode.load(); }
    void Address(std::string& host, uint16_t& port);
    bool Reconnecting() const { return m_reconnecting.load() != 0; }

    // Address resolutions started so far (each one before a first connect,
    // after five failures in a row, or after a failed resolution).
    unsigned ResolutionCount() const { return m_resolutions.load(); }

    static long ConnectionFun(void* self);

private:
    bool CopyCommon(const char* host, uint32_t port, const char* user, const char* password,
                    uint64_t reserved1, uint64_t reserved2, void* userParam, uint8_t autoReconnect,
                    TQNetAlarmCallback alarmCb, uint8_t alarmSubscribe,
                    TQNetStatusCallback statusCb);
    bool Launch();

    void Connection();
    bool GetIPAndPortFromID();
    bool Connect();
    bool Login();
    void ServeSession();
    void EndTransaction();
    void Dispatch(MsgBuf& msg);
    void ProcessAlarmReport(MsgBuf& msg);
    void CloseCommandSocket();
    void ReportStatus(uint32_t code);
    void TraceStatus(tqnet::TraceCategory category, uint32_t code);
    bool Stopping() { return m_stopEvent.Wait(0) == 1; }

    std::atomic<uint8_t> m_scrambleMode{0};

    // Guarded by m_connMutex: where to connect, and the kept login reply.
    tq_mutex m_connMutex;
    std::string m_host;
    uint16_t m_port = 0;
    uint8_t m_loginRsp[kLoginRspMax];
    uint32_t m_loginRspLen = TQNET_LOGINRSP_SIZE;

    uint8_t m_tunnelKind = 0;
    std::string m_user;
    std::string m_password;
    std::atomic<uint8_t> m_reconnecting{0};
    uint8_t m_loginFlag = 0;
    uint64_t m_reserved1 = 0;
    uint64_t m_reserved2 = 0;
    void* m_userParam = nullptr;
    std::atomic<bool> m_autoReconnect{false};
    TQNetAlarmCallback m_alarmCb = nullptr;
    std::atomic<bool> m_alarmWish{false};
    bool m_loginWishSent = false; // connection task only
    TQNetStatusCallback m_statusCb = nullptr;

    // The command socket. Senders hold m_sendMutex; m_sockMutex orders the
    // creation, kill and close of the descriptor (taken after m_sendMutex).
    SyncSocket m_sock;
    tq_mutex m_sendMutex;
    tq_mutex m_sockMutex;
    bool m_stopping = false; // under m_sockMutex

    tq_event m_loggedIn{1, 0};
    MsgTransactionQueue m_transactions;
    tq_event m_taskEnded{1, 0};
    tq_event m_stopEvent{1, 0};
    bool m_taskStarted = false;

    std::string m_deviceId;
    std::string m_idServer;
    uint32_t m_loginType = 0;
    uint16_t m_callerPort = 0;
    uint32_t m_loginOptionA = 0;
    uint32_t m_loginOptionB = 0;
    uint32_t m_hashedCredentials = 0;
    std::atomic<unsigned> m_resolutions{0};
};
