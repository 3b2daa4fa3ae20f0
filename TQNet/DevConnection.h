// The session with one device: one command connection that a task of the SDK
// pool owns for the object's whole life. The task resolves the address,
// connects, logs in, keeps the session alive with heartbeats, serves replies
// and reports, and reconnects after every loss while auto-reconnect is on.
// Other threads send requests and wait for their replies through it.
#pragma once

#include "CommandSocket.h"
#include "DevSession.h"
#include "MsgBuf.h"
#include "MsgHeadWrap.h"
#include "MsgTransactionQueue.h"
#include "RemoteTest.h"
#include "TQNet.h"
#include "TQNetLog.h"
#include "TunnelAnswer.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <mutex>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class MsgTransaction;
class CP2PTunnel;
struct _P2P_INFO_;

class DevConnection {
public:
    static constexpr uint32_t kLoginRspMax = 3280;  // the most a device may send
    static constexpr unsigned kHeartbeatMs = 5000;
    static constexpr unsigned kMissedHeartbeats = 4; // the fifth silent tick ends a session
    static constexpr unsigned kFailuresBeforeResolve = 5;

    // One live stream of the connection and one consumer of it (the handle
    // of TQNetStartPreview); see DevPreview.h. The connection's streams:
    // PreviewList.h.
    class DevPreview;
    struct PreviewClient;
    class PreviewList;

    // Where the connection task is: one state, set in one place (SetState)
    // and traced. BackOff is a pause before another attempt; Stopping lasts
    // from Stop until the task has ended.
    enum class State { Idle, Resolving, Connecting, LoggingIn, Online, BackOff, Stopping };
    static const char* StateName(State s);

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
    // The same with a transaction the caller owns, so that another thread
    // can wake its wait (MsgTransaction::Wake) before the reply comes.
    bool Transaction(MsgTransaction& t, const void* body, unsigned ms);
    // What the calling thread's last Transaction came to; clears it.
    static TQNetRequestResult TakeLastRequest();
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

    // Live streams: one stream per distinct identity, shared by its clients.
    PreviewClient* StartPreview(const TQNetPreviewParam* param);
    // StartPreview's two halves: the join, which sends nothing (joined: the
    // stream was running), and the key-frame request of a client that joined
    // (message 87 with the stream's bytes), sent while logged in.
    PreviewClient* JoinPreview(const TQNetPreviewParam* param, bool& joined);
    bool AskJoinKeyFrame(const TQNetPreviewParam* param);
    void StopPreview(PreviewClient* client);
    uint64_t PreviewBitRate(PreviewClient* client);
    size_t PreviewStreamCount();
    uint32_t PreviewClientCount();
    bool ForceIFrame(uint32_t channel, uint8_t stream);
    bool PTZControl(uint32_t command, PTZControlReq* req);
    // A stream status for a client without a status callback of its own:
    // the connection's callback with the client's user pointer.
    void ReportClientStatus(uint32_t code, void* user);

    // Parameters (message 211, 216, 217 and free types).
    bool QueryParam(const TQNetQueryParamParam* param, unsigned msgType);
    bool QueryParamEx(const TQNetQueryParamParamEx* param, unsigned msgType);
    bool QueryTemporaryParam(const TQNetQueryTemporaryParamParam* param);
    bool SetParam(const TQNetSetParamParam* param);
    bool SetParamEx(const TQNetSetParamParamEx* param);
    bool ReqControl(const TQNetReqParam* param);

    // Commands, remote tests and record searches.
    int SimpleCmd(const TQNetCmdParam* param);
    uint32_t RemoteTest(const TQNetRemoteTestParam* param);
    bool RemoteTestStopEx(uint32_t handle, const TQNetRemoteTestParam* param);
    bool QueryRecord(const TQNetQueryRecordParam* param);
    bool QueryRecordEx(const TQNetQueryRecordParamEx* param);
    uint32_t AsyncQueryRecord(const TQNetQueryRecordParam* param);
    uint32_t AsyncQueryRecordEx(const TQNetQueryRecordParamEx* param);
    uint32_t QueryOrDelPicture(const TQNetQueryOrDelPictureParam* param);
    // Forgets an asynchronous search or picture request without a callback.
    void AsyncQueryStop(uint32_t handle);
    size_t PendingAnswers() { return m_remoteTests.Count(); }

    // Push mode: delivers the push data once in place of a login.
    bool StartPush(const TQNetPushParam* param);

    // The playback, download, talk and upgrade sessions running on the
    // connection; freeing the connection stops those still running.
    const std::shared_ptr<DevSessionList>& Sessions() const { return m_sessions; }

    // Facts that the media sessions take from the connection.
    bool IsLoggedIn() const { return m_loggedIn.IsSet(); }
    // Waits up to ms for a login; true when logged in.
    bool WaitLoggedIn(unsigned ms) { return m_loggedIn.Wait(ms) == 1; }
    uint32_t UserKey();
    uint8_t ScrambleMode() const { return m_scrambleMode.load(); }
    void Address(std::string& host, uint16_t& port);
    bool Reconnecting() const { return m_reconnecting.load() != 0; }
    State GetState() const { return m_state.load(); }

    // Address resolutions started so far (each one before a first connect,
    // after five failures in a row, or after a failed resolution).
    unsigned ResolutionCount() const { return m_resolutions.load(); }

    static long ConnectionFun(void* self);
    bool Stopping() { return m_stopEvent.Wait(0) == 1; }

    // A tunnel kit's result for the address resolution: port 0 is failure.
    static void P2PTunnelCallbackFunc(uint16_t port, _P2P_INFO_* info);
    // Whether server is one of the built-in directory servers.
    static bool isSpecialDomainName(std::string& server);

private:
    // Starting, stopping, the state and the status (DevConnection.cpp).
    bool CopyCommon(const char* host, uint32_t port, const char* user, const char* password,
                    uint64_t reserved1, uint64_t reserved2, void* userParam, uint8_t autoReconnect,
                    TQNetAlarmCallback alarmCb, uint8_t alarmSubscribe,
                    TQNetStatusCallback statusCb);
    bool Launch();
    void ReportStatus(uint32_t code);
    void SetState(State s);
    void TraceStatus(tqnet::TraceCategory category, uint32_t code);

    // The connection task and the command socket (DevConnectionTask.cpp).
    void Connection();
    // Opens the command socket to host:port within the connect time-out; a
    // Stop wakes it.
    bool OpenSocket(const char* host, uint16_t port);
    bool Connect();
    void EndTransaction();

    // Address resolution (DevConnectionResolve.cpp).
    bool GetIPAndPortFromID();
    bool ResolveByDdns();
    bool ResolveByDirectory();
    bool ResolveByTunnel();
    void SetResolvedAddress(const std::string& host, uint16_t port);
    // The wrapper of the connection's tunnel kit, null for other login types.
    CP2PTunnel* Tunnel() const;

    // The login and the push exchange in its place (DevConnectionLogin.cpp).
    bool Login();
    void SendPushParam();

    // The online session: heartbeats, replies and reports
    // (DevConnectionSession.cpp).
    void ServeSession();
    void Dispatch(MsgBuf& msg);
    void ProcessAlarmReport(MsgBuf& msg);

    // Record searches (DevConnectionRequests.cpp).
    bool QueryRecordCommon(uint32_t kind, const uint8_t* body, TQNetRecordDetailCallback detail,
                           TQNetRecordOutlineCallback outline, void* user, const char* name);
    uint32_t AsyncRecordRequest(uint32_t kind, const uint8_t* body,
                                TQNetRecordDetailCallback first, TQNetRecordOutlineCallback second,
                                void* user);

    std::atomic<uint8_t> m_scrambleMode{0};
    std::atomic<State> m_state{State::Idle};
    // Held across a change of state and its trace line, so that a stop on
    // another thread never traces its change ahead of the one it followed.
    std::mutex m_stateTrace;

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

    // The command socket with its send lock and its socket lock (taken
    // after the send lock); see CommandSocket.h.
    CommandSocket m_command;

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

    // The tunnel lookup: the connection task starts it and waits for its
    // answer; the kit's callback or a Stop ends the wait. The id is the
    // task's while it runs and Stop's after it has ended.
    long m_pendingTunnel = 0;
    TunnelAnswer m_tunnelAnswer;

    const std::unique_ptr<PreviewList> m_previews;

    CRemoteTest m_remoteTests;

    std::shared_ptr<DevSessionList> m_sessions = std::make_shared<DevSessionList>();

    std::vector<uint8_t> m_pushData;
    bool m_pushMode = false;
    unsigned m_lookupFailures = 0;
};
