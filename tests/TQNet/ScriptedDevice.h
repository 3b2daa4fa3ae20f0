// A scripted device on 127.0.0.1 for the connection tests: it answers logins
// the way a test asks (accepted, refused, too long, another family, a report
// first, hung up), answers or ignores heartbeats, records what it received,
// and lets the test push messages into the session or drop it.
#pragma once

#include "MsgHeadWrap.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class ScriptedDevice {
public:
    struct Behaviour {
        uint16_t ack = 0;             // AckFlag of the login reply
        uint32_t replySize = 1232;    // body bytes of the login reply
        uint16_t tag = 0;             // family tag; 0 = the protocol's
        uint32_t userKey = 0x1234ABCD;
        uint16_t trailing = 0;        // u16 at offset 182
        bool replyScrambled = false;  // mode bits of the reply
        bool reportFirst = false;     // an alarm report before the reply
        bool hangUpOnLogin = false;   // close instead of replying
        // Both hold for the whole session they were set for at its login.
        bool answerHeartbeats = true;
        bool silentAfterLogin = false; // nothing at all once logged in
        int trickleLoginMs = 0;        // the login reply one byte every that many ms
    };

    struct Received {
        MsgHeadWrap head;
        std::vector<uint8_t> body;
    };

    ScriptedDevice();
    ~ScriptedDevice();

    uint16_t Port() const { return m_port; }
    void SetBehaviour(const Behaviour& b);

    std::vector<Received> Logins();
    int Heartbeats();
    // Monotonic times (tq::monotonic_ms) at which the heartbeats arrived.
    std::vector<uint64_t> HeartbeatTimes();
    int Connections();
    // Waits up to ms for a request other than a login or heartbeat.
    bool WaitRequest(Received& out, int ms);
    // Pushes one message into the current session (scrambled when asked).
    bool Send(const MsgHeadWrap& head, const std::vector<uint8_t>& body, bool scrambled = false);
    // Pushes one plain message into the current session slowly: its first
    // atOnce bytes together, then one byte every intervalMs. Returns when
    // all is sent or the session is gone (false).
    bool Trickle(const MsgHeadWrap& head, const std::vector<uint8_t>& body, size_t atOnce,
                 int intervalMs);
    // Closes the current session's connection.
    void DropSession();

    // The login reply body the device would send.
    static std::vector<uint8_t> LoginReplyBody(const Behaviour& b);

private:
    void Run();
    void Serve(int fd);
    bool ReadMsg(int fd, Received& out);
    bool WriteMsg(int fd, MsgHeadWrap head, const std::vector<uint8_t>& body, bool scrambled);
    static std::vector<uint8_t> Wire(MsgHeadWrap head, const std::vector<uint8_t>& body, bool scrambled);
    // Sends wire from atOnce on byte by byte; false once the peer is gone.
    bool TrickleBytes(int fd, const std::vector<uint8_t>& wire, size_t atOnce, int intervalMs);

    int m_listener = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    bool m_quit = false;
    int m_session = -1;
    Behaviour m_behaviour;
    std::vector<Received> m_logins;
    std::deque<Received> m_requests;
    int m_heartbeats = 0;
    std::vector<uint64_t> m_heartbeatTimes;
    int m_connections = 0;
};
