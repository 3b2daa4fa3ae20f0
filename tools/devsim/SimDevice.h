// One simulated device on loopback: a TCP port for the command connection
// and every side connection (told apart by their first message), and a UDP
// socket on the same port number for UDP live streams.
#pragma once

#include "ClipLibrary.h"
#include "Connection.h"
#include "DeviceConfig.h"
#include "Faults.h"
#include "HttpResponder.h"
#include "MediaStream.h"
#include "ProbeResponder.h"
#include "PtzState.h"
#include "ParamStore.h"
#include "RecordCatalogue.h"
#include "RequestLog.h"
#include "ZeroChannel.h"

#include <atomic>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace devsim {

class CommandSession;

class SimDevice {
public:
    // A request on a logged-in command connection; installed handlers take
    // precedence over the built-in ones.
    using CommandHandler = std::function<void(CommandSession&, const Message&)>;
    // A new connection whose first message has this type (playback,
    // download, upgrade...). The connection closes when the handler returns.
    using ConnectionHandler = std::function<void(SimDevice&, Connection&, const Message&)>;

    SimDevice(DeviceConfig config, int index, RequestLog& log, ClipLibrary& clips);
    ~SimDevice();
    SimDevice(const SimDevice&) = delete;
    SimDevice& operator=(const SimDevice&) = delete;

    bool start(std::string* error);
    void stop();

    int index() const { return m_index; }
    uint16_t port() const { return m_port; }
    // The web server's port, 0 when the device has none.
    uint16_t httpPort() const { return m_http ? m_http->port() : 0; }
    // The media-port probe's port, 0 when the device has none.
    uint16_t probePort() const { return m_probe ? m_probe->port() : 0; }
    const std::string& host() const { return m_config.host; }
    const DeviceConfig& config() const { return m_config; }
    Faults& faults() { return m_faults; }
    ParamStore& params() { return m_params; }
    // The PTZ heads as the commands of message 101 left them.
    PtzState& ptz() { return m_ptz; }
    // How the zero channel composes its picture, as message 336 left it.
    ZeroChannel& zeroChannel() { return m_zero; }
    RequestLog& log() { return m_log; }
    ClipLibrary& clips() { return m_clips; }
    const RecordCatalogue& catalogue() const { return m_catalogue; }
    int wakeFd() const { return m_wakeFd; }

    // --- state, for tests
    size_t sessionCount() const;
    uint32_t lastUserKey() const { return m_lastUserKey; }
    bool isUserKeyValid(uint32_t key) const;
    bool alarmSubscribed() const; // any logged-in session subscribed
    size_t streamCount() const;
    uint64_t framesSent(uint32_t channel, uint8_t streamType) const; // of running streams

    // --- actions
    // An alarm or state report (type 890 or 891, kind as subtype) to every
    // logged-in session; the number it went to.
    int sendReport(uint16_t kind, const Bytes& body, uint16_t type = 890);
    void dropConnections(); // command, stream and talk connections all close
    void endTalk();         // only the talk connections close, as a device ending the talk
    void dropStreams();     // only the live streams
    // Closes the listening socket, so that connects fail, or opens it again
    // on the same port.
    bool setReachable(bool reachable, std::string* error = nullptr);
    void setChannelState(uint32_t channel, uint8_t state, bool videoLoss);
    // The camera fields of a channel's record in report 611.
    void setIpChannel(uint32_t channel, const IpChannelInfo& info);
    // What the device says of itself from the next login on (channel count,
    // zero channel, ...), as after a firmware change or a recorder
    // reconfigured; sessions already logged in keep what they were told.
    // Channels past the new count refuse streams and side connections.
    void setProfile(const DeviceProfile& profile);
    DeviceProfile profile() const;

    // The network settings search answers report: the profile's until a
    // network-settings request (message 12) changes them. The device keeps
    // listening where it is; only what it says of itself moves.
    struct FoundNetwork {
        std::string address, netmask, gateway;
        uint16_t mediaPort = 0;
        uint32_t webPort = 0;
    };
    FoundNetwork foundNetwork() const;
    void setFoundNetwork(const FoundNetwork& network);
    // An account's password: the configured one until a write of the user
    // list (parameter 505) changes it.
    std::string passwordOf(const Account& account) const;
    void setAccountPassword(size_t index, const std::string& password);
    // A user list write the store took: accounts whose record's password
    // changed log in with the new one.
    void takeUserList(const ParamSeed& before, const ParamSeed& after);
    // A written zero-channel record: on or off in later login replies
    // (byte 247 bit 1), its layout and positions in the composite.
    void takeZeroChannel(const ParamSeed& written);

    void setCommandHandler(uint16_t type, CommandHandler h);
    void setConnectionHandler(uint16_t type, ConnectionHandler h);

    // --- used by the sessions
    uint32_t registerSession(CommandSession* s, uint16_t* refuseAck);
    void unregisterSession(CommandSession* s);
    const CommandHandler* commandHandler(uint16_t type) const;
    const Account* findAccount(const std::string& user) const;
    Bytes channelStateReport() const; // the body of report 611
    uint32_t nextSeq() { return m_seq.fetch_add(1) + 1; }
    // Answers the first message of a side connection with the reply faults
    // of its type (a delay blocks only this connection's thread).
    bool replyOn(Connection& c, const Message& request, uint16_t ack, Bytes body = {});
    // The AckFlag the first message of a side connection is refused with:
    // its type's refusal fault, a malformed request, a user key of no
    // logged-in session, a channel the device does not have; 0 to serve it.
    uint16_t sideRefusal(const Message& request, bool wellFormed, uint32_t userKey,
                         uint32_t channel) const;

    // Live streams: checks and registers; null with the refusal's AckFlag.
    std::shared_ptr<MediaStream> openStream(uint32_t channel, uint8_t type, uint16_t* ack,
                                            std::string* error);
    void closeStream(const std::shared_ptr<MediaStream>& s);
    void forceKeyFrame(uint32_t channel, uint8_t type);
    // UDP streams: a token handed out for message 81, redeemed by 82.
    uint32_t startUdpStream(uint32_t token, uint32_t channel, uint8_t type, CommandSession* owner,
                            uint16_t* ack);
    bool stopUdpStream(uint32_t id);
    void stopUdpStreamsOf(CommandSession* owner);

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<Connection> connection;
        std::shared_ptr<std::atomic<bool>> done;
    };
    struct UdpStream {
        std::shared_ptr<MediaStream> stream;
        CommandSession* owner = nullptr;
        std::thread thread;
    };

    void acceptLoop();
    void serve(const std::shared_ptr<Connection>& c);
    void serveLiveTcp(Connection& c, const Message& open);
    void serveTalk(Connection& c, const Message& open);
    // Sends until the stream ends, then unregisters and logs it.
    void runStream(const std::shared_ptr<MediaStream>& stream, const MediaStream::Sink& sink,
                   const char* conn);
    void onDatagram();
    void reapWorkers(bool all);
    void logEvent(const char* conn, const char* event, Json::Value extra = {});

    DeviceConfig m_config;
    int m_index;
    RequestLog& m_log;
    ClipLibrary& m_clips;
    Faults m_faults;
    ParamStore m_params;
    RecordCatalogue m_catalogue;
    PtzState m_ptz;
    ZeroChannel m_zero;

    int m_wakeFd = -1;    // set once: every thread of the device ends
    int m_controlFd = -1; // wakes the accept loop to reopen or close the listener
    uint16_t m_port = 0;
    std::mutex m_listenMutex;
    Socket m_listen;
    bool m_wantListen = true;
    Socket m_udp;
    std::thread m_acceptThread;
    std::atomic<bool> m_running{false};

    std::mutex m_workersMutex;
    std::list<Worker> m_workers;
    std::set<Connection*> m_talks; // under m_workersMutex

    mutable std::mutex m_mutex; // sessions, keys, streams, handlers, channel states
    std::set<CommandSession*> m_sessions;
    std::set<uint32_t> m_validKeys;
    std::atomic<uint32_t> m_lastUserKey{0};
    std::atomic<uint32_t> m_seq{0};
    std::set<std::shared_ptr<MediaStream>> m_streams;
    struct UdpToken {
        sockaddr_in client;
        std::chrono::steady_clock::time_point issued;
    };
    std::map<uint32_t, UdpToken> m_udpTokens;
    std::map<uint32_t, std::unique_ptr<UdpStream>> m_udpStreams;
    uint32_t m_nextUdpId = 1;
    std::map<uint16_t, CommandHandler> m_commandHandlers;
    std::map<uint16_t, ConnectionHandler> m_connectionHandlers;
    std::vector<std::pair<uint8_t, bool>> m_channelStates; // state byte, video loss
    DeviceProfile m_profile; // under m_mutex; the configured one until setProfile
    std::optional<FoundNetwork> m_found;             // under m_mutex
    std::map<std::string, std::string> m_passwords;  // by user, under m_mutex
    std::vector<IpChannelInfo> m_ipChannels;
    std::unique_ptr<HttpResponder> m_http;
    std::unique_ptr<ProbeResponder> m_probe;
};

} // namespace devsim
