/*
 * Runs one simulated device on a TCP listener and a UDP socket that share a port number. The
 * accept loop gives each TCP connection its own thread, and the type of the first message decides
 * whether that thread runs a command session, a live stream, a talk or another side service. Login
 * issues a user key, which side connections must present; a UDP stream also needs a token obtained
 * by datagram. m_mutex guards sessions, keys, streams and profile, m_workersMutex the connections
 * and talks, m_listenMutex the listener. Threads are joined with none of these locks held, because
 * ending threads take them.
 */
#include "SimDevice.h"

#include <cstdio>

#include "CommandSession.h"
#include "DownloadSession.h"
#include "FrameWriter.h"
#include "PackJoiner.h"
#include "Packer.h"
#include "PlaybackSession.h"
#include "PresetSeeds.h"
#include "RecordingFrames.h"
#include "RequestDescriber.h"
#include "SnapshotResponder.h"
#include "LogResponder.h"
#include "UpgradeSession.h"
#include "UserList.h"

#include <cstdio>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

namespace devsim {

namespace {

// Side connections whose user key belongs to no logged-in session are
// refused like a client without the right to open them.
constexpr uint16_t kAckBadUserKey = 408;
constexpr uint16_t kAckRefused = 1;
// The reboot schedule (parameter 525): the chosen restart user (slot + 1),
// the slots in use and their names, 32 bytes each.
constexpr uint16_t kMaintainParam = 525;
// Name i starts at 16 + 32 * i, so slot 2 is at byte 80 and the eight names end at byte 272, the
// shortest block takeUserList() will edit.
constexpr size_t kMaintainChosen = 11, kMaintainSlots = 12, kMaintainNames = 16;
constexpr uint16_t kAckTooManyStreams = 65;

// The first-message types that turn a connection into a command session; serve() tests them before
// anything else.
bool IsLoginType(uint16_t t)
{
    return t == 31 || t == 617 || t == 619;
}

// Adds one to an eventfd counter, which makes the descriptor readable. The accept loop reads
// m_controlFd to reset it but leaves m_wakeFd unread, so one signal from stop() stays visible to
// every thread waiting on it.
void Signal(int fd)
{
    const uint64_t one = 1;
    if (::write(fd, &one, sizeof one) < 0) {
        // The counter is already non-zero; the reader wakes anyway.
    }
}

// Zero is skipped because it means "no key": isUserKeyValid() rejects it and registerSession()
// returns it for a refused login. The generator is shared by all devices of the process, hence its
// own lock.
uint32_t RandomKey()
{
    static std::mutex m;
    static std::mt19937 gen{std::random_device{}()};
    std::lock_guard<std::mutex> lock(m);
    uint32_t k;
    do
        k = gen();
    while (k == 0);
    return k;
}

// Whether the payload of a talk audio frame is whole packets of its packet
// length (byte 38), each opened by the audio packet head: 00 01 and the
// number of 16-bit words after it.
bool TalkPacketHeadsOk(const Bytes& frame)
{
    // The frame must hold at least the 40 header bytes, or the subtraction below wraps around;
    // serveTalk() checks that before calling.
    const size_t packet = GetU16(frame.data() + 38);
    const size_t payload = frame.size() - 40;
    if (packet < 4 || payload == 0 || payload % packet != 0)
        return false;
    // With a packet length of 164, a 368-byte frame carries 328 payload bytes, which is two
    // packets, and each head must announce (164 - 4) / 2 = 80 words.
    for (size_t at = 40; at < frame.size(); at += packet) {
        const uint8_t* p = frame.data() + at;
        if (p[0] != 0 || p[1] != 1 || GetU16(p + 2) != (packet - 4) / 2)
            return false;
    }
    return true;
}

} // namespace

// Sends the answer to a request on its connection, after applying the faults configured for the
// request's type: a sequence number or subtype one too high, or a delay.
bool SimDevice::replyOn(Connection& c, const Message& req, uint16_t ack, Bytes body)
{
    // One copy of the settings serves the whole reply, so a change made meanwhile cannot apply to
    // only part of it.
    const FaultSettings f = m_faults.settings();
    Message r = MakeReply(req, ack, std::move(body), req.head.scrambled());
    if (f.wrongSeq.count(req.head.type))
        r.head.seq += 1;
    if (f.wrongSubtype.count(req.head.type))
        r.head.subtype += 1;
    // Waiting on the wake descriptor instead of sleeping lets stop() cut a long delay short.
    if (auto it = f.replyDelayMs.find(req.head.type); it != f.replyDelayMs.end())
        WaitReadable(-1, m_wakeFd, it->second);
    return c.send(r);
}

// Returns the ack for a side connection's request, 0 meaning accepted. The order decides which
// reason the client sees: a configured refusal wins over everything, then a malformed request,
// then an unknown user key, and last a channel beyond the profile's count.
uint16_t SimDevice::sideRefusal(const Message& request, bool wellFormed, uint32_t userKey,
                                uint32_t channel) const
{
    const FaultSettings f = m_faults.settings();
    if (auto it = f.refuse.find(request.head.type); it != f.refuse.end())
        return it->second;
    if (!wellFormed)
        return kAckRefused;
    if (!isUserKeyValid(userKey))
        return kAckBadUserKey;
    return channel < profile().channels ? 0 : kAckRefused;
}

SimDevice::SimDevice(DeviceConfig config, int index, RequestLog& log, ClipLibrary& clips)
    : m_config(std::move(config)), m_index(index), m_log(log), m_clips(clips),
      m_faults(m_config.faults), m_profile(m_config.profile)
{
    m_zero.configure(m_config.zeroChannel);
}

// Replaces the profile that later calls of profile() return. Channels added by a larger count
// start with state 2 and no video loss, and surplus ones are dropped. The user and stream limits
// are read from m_config.profile and so do not follow this change.
void SimDevice::setProfile(const DeviceProfile& profile)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_profile = profile;
    m_channelStates.resize(profile.channels, {uint8_t(2), false});
}

DeviceProfile SimDevice::profile() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_profile;
}

SimDevice::~SimDevice()
{
    // The threads wait on both descriptors, so they must have ended before these are closed.
    stop();
    if (m_wakeFd >= 0)
        ::close(m_wakeFd);
    if (m_controlFd >= 0)
        ::close(m_controlFd);
}

// Brings the device up in dependency order: wake descriptors, recordings, web pages, parameters,
// channel states, sockets, and last the accept thread. Returns false when a listener, socket or
// responder cannot be opened.
bool SimDevice::start(std::string* error)
{
    m_wakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_controlFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Recordings that fail to load are logged one by one and do not keep the device from starting.
    std::vector<std::string> bad;
    m_catalogue.load(m_config.recordings, &bad);
    for (const std::string& b : bad)
        logEvent("device", "bad recording", Json::Value(b));
    // Recording sizes are computed from the same source that supplies a channel's frames, so the
    // size follows from the clip configured for that channel.
    m_catalogue.fillSizes([this](uint32_t channel, int64_t seconds) {
        return RecordingFrames::bytesOf(RecordingFrames::sourceFor(m_config, m_clips, channel), seconds);
    });
    uint16_t httpPort = m_config.profile.webPort;
    const std::string httpHost = m_config.httpHost.empty() ? m_config.host : m_config.httpHost;
    // The web responder runs only if there is a page to serve. It has to start before the
    // parameters are built, because the system chooses its port and the preset records need the
    // real number.
    if (!m_config.mediaPortXml.empty() || !m_config.deviceInfoJson.empty()) {
        m_http = std::make_unique<HttpResponder>(m_index, m_log);
        if (!m_config.mediaPortXml.empty())
            m_http->setPage("/cgi-bin/mediaport.cgi", "text/xml", m_config.mediaPortXml);
        if (!m_config.deviceInfoJson.empty())
            m_http->setPage("/action/getDeviceInfo", "application/json", m_config.deviceInfoJson);
        if (!m_http->start(httpHost, 0, error))
            return false;
        httpPort = m_http->port();
    }
    // The preset's records, then the configuration's own in their place.
    std::vector<ParamSeed> seeds, factory;
    PresetSeeds::build(m_config, SeedPlace{httpHost, httpPort}, seeds, factory);
    m_params.seed(seeds);
    m_params.seedFactory(factory);
    m_params.seed(m_config.params);
    m_params.seedFactory(m_config.factoryParams);
    for (const ParamScript& script : m_config.paramScripts)
        m_params.script(script.paramType, script.answers);
    m_ipChannels = m_config.ipChannels;
    // One entry per channel of the profile: missing ones are default-made and extra ones cut off,
    // so the channel states built below match the channel count.
    m_ipChannels.resize(m_config.profile.channels);
    m_channelStates.clear();
    for (const IpChannelInfo& c : m_ipChannels)
        m_channelStates.push_back({c.state, false});

    // The UDP socket must share the TCP port number: with port 0, retry
    // until a port free for both comes up.
    for (int attempt = 0; attempt < 20; ++attempt) {
        m_listen = Socket::listenTcp(m_config.host, m_config.port, error);
        if (!m_listen.valid())
            return false;
        m_port = m_listen.localPort();
        m_udp = Socket::bindUdp(m_config.host, m_port, error);
        if (m_udp.valid())
            break;
        m_listen.close();
        // With a fixed port another attempt would ask for the same number again, so the first UDP
        // failure is final. With port 0 the TCP listener is closed and the next attempt gets a new
        // number.
        if (m_config.port != 0)
            return false;
    }
    if (!m_udp.valid())
        return false;
    if (m_config.probePort >= 0) {
        m_probe = std::make_unique<ProbeResponder>(m_index, m_log, m_port);
        if (!m_probe->start(m_config.host, uint16_t(m_config.probePort), error)) {
            m_listen.close();
            m_udp.close();
            return false;
        }
    }
    // Set before the thread starts, because stop() does nothing while this is false.
    m_running = true;
    m_acceptThread = std::thread([this] { acceptLoop(); });
    logEvent("device", "started", Json::Value(m_port));
    return true;
}

// Ends all threads and then closes what they used. The accept thread goes first so that no new
// worker can appear while the workers are being collected, and the UDP socket is closed only after
// the stream threads that send through it have been joined.
void SimDevice::stop()
{
    // The exchange lets one caller do the work; a second call, such as the destructor's after an
    // explicit stop(), returns at once.
    if (!m_running.exchange(false))
        return;
    Signal(m_wakeFd);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    reapWorkers(true);
    // The streams are moved out under the lock and joined without it, because each stream thread
    // takes m_mutex in closeStream() before it ends.
    std::map<uint32_t, std::unique_ptr<UdpStream>> udp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        udp.swap(m_udpStreams);
    }
    for (auto& [id, s] : udp) {
        s->stream->stop();
        if (s->thread.joinable())
            s->thread.join();
    }
    m_listen.close();
    m_udp.close();
    if (m_http)
        m_http->stop();
    if (m_probe)
        m_probe->stop();
}

// Adds one event of this device to the shared log; a null extra leaves the "detail" member out.
void SimDevice::logEvent(const char* conn, const char* event, Json::Value extra)
{
    Json::Value e;
    e["device"] = m_index;
    e["conn"] = conn;
    e["event"] = event;
    if (!extra.isNull())
        e["detail"] = extra;
    m_log.add(e);
}

// The only thread that accepts connections, reads datagrams and opens or closes the listener while
// the device runs. It sleeps in poll() without a timeout, so every request to it must come through
// a descriptor.
void SimDevice::acceptLoop()
{
    for (;;) {
        // While the device is unreachable this is the descriptor of a closed socket; the test for
        // a negative value further down keeps it from being accepted on, and poll() skips negative
        // entries.
        int listenFd;
        {
            std::lock_guard<std::mutex> lock(m_listenMutex);
            listenFd = m_listen.fd();
        }
        pollfd p[4] = {{m_wakeFd, POLLIN, 0},
                       {m_controlFd, POLLIN, 0},
                       {m_udp.fd(), POLLIN, 0},
                       {listenFd, POLLIN, 0}};
        // An interrupted poll() leaves the revents at the zeros set above, so the pass does
        // nothing but reap finished workers.
        if (::poll(p, 4, -1) < 0 && errno != EINTR)
            break;
        if (p[0].revents & POLLIN)
            break;
        if (p[1].revents & POLLIN) {
            // Reading resets the counter, so several signals collapse into one pass. Only the
            // latest m_wantListen counts.
            uint64_t v;
            if (::read(m_controlFd, &v, sizeof v) < 0) {
                // Nothing pending: the state below is applied anyway.
            }
            std::lock_guard<std::mutex> lock(m_listenMutex);
            if (!m_wantListen && m_listen.valid()) {
                m_listen.close();
            } else if (m_wantListen && !m_listen.valid()) {
                std::string error;
                // Listens on m_port, the number actually in use, and not on the configured one,
                // which may be 0. Clients thus find the device again where it was, and the UDP
                // socket, which stays open throughout, still matches.
                m_listen = Socket::listenTcp(m_config.host, m_port, &error);
                if (!m_listen.valid())
                    logEvent("device", "listen failed", Json::Value(error));
            }
            // The poll results may refer to a listener that was just closed or replaced, so they
            // are dropped and the loop polls again.
            continue;
        }
        if (p[2].revents & POLLIN)
            onDatagram();
        if (listenFd >= 0 && (p[3].revents & POLLIN)) {
            sockaddr_in peer{};
            socklen_t len = sizeof peer;
            const int fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
            if (fd >= 0) {
                Socket s(fd);
                s.setTimeouts(5000, 15000);
                auto c = std::make_shared<Connection>(std::move(s), peer);
                // Set as the thread's last step, so that reapWorkers(false) joins only threads
                // that are about to exit and does not hold up the accept loop.
                auto done = std::make_shared<std::atomic<bool>>(false);
                // Held while the thread is created and listed, so dropConnections() cannot run
                // between the two. The Worker shares ownership of the connection, which keeps it
                // valid for a shutdown() from outside even after serve() has returned.
                std::lock_guard<std::mutex> lock(m_workersMutex);
                m_workers.push_back(Worker{std::thread([this, c, done] {
                                               serve(c);
                                               c->shutdown();
                                               *done = true;
                                           }),
                                           c, done});
            }
        }
        reapWorkers(false);
    }
}

// Joins finished workers, or with all set every worker, after shutting its connection down so that
// a blocked read or send returns.
void SimDevice::reapWorkers(bool all)
{
    // Workers are moved to a local list and joined after the lock is released: a talk takes
    // m_workersMutex when it ends, so joining under the lock would never finish.
    std::list<Worker> finished;
    {
        std::lock_guard<std::mutex> lock(m_workersMutex);
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (all)
                it->connection->shutdown();
            if (all || *it->done) {
                finished.push_back(std::move(*it));
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Worker& w : finished)
        if (w.thread.joinable())
            w.thread.join();
}

// Opens or closes the TCP listener by asking the accept loop and waiting for the result.
// Connections already accepted carry on. Must not be called from the accept thread, which could
// then never apply the change.
bool SimDevice::setReachable(bool reachable, std::string* error)
{
    {
        std::lock_guard<std::mutex> lock(m_listenMutex);
        m_wantListen = reachable;
    }
    Signal(m_controlFd);
    // Wait until the accept loop applied it, so that the caller's next
    // connect sees the new state.
    for (int i = 0; i < 200; ++i) {
        {
            std::lock_guard<std::mutex> lock(m_listenMutex);
            if (m_listen.valid() == reachable)
                return true;
        }
        WaitReadable(-1, m_wakeFd, 10);
    }
    if (error)
        *error = "listener did not change state";
    return false;
}

// Reads the first message and runs the matching service on the worker's own thread until it ends.
// Returning from here closes the connection, since the worker shuts it down next.
void SimDevice::serve(const std::shared_ptr<Connection>& c)
{
    Message first;
    std::string error;
    const auto r = c->read(first, 15000, m_wakeFd, &error);
    // Only a read error is logged; any other outcome without a message ends the connection
    // quietly.
    if (r != Connection::ReadResult::Message) {
        if (r == Connection::ReadResult::Error)
            logEvent("unknown", "bad first message", Json::Value(error));
        return;
    }
    const uint16_t type = first.head.type;
    if (IsLoginType(type)) {
        CommandSession session(*this, *c);
        session.run(first);
        logEvent("command", "closed", Json::Value(session.user()));
        return;
    }
    if (type == 71)
        return serveLiveTcp(*c, first);
    if (type == 141)
        return serveTalk(*c, first);
    // An installed handler takes precedence over the built-in services below, but not over login,
    // live streams or talk, which are decided above. It is copied so that it runs without m_mutex
    // and may call methods of the device that lock it.
    ConnectionHandler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (auto it = m_connectionHandlers.find(type); it != m_connectionHandlers.end())
            handler = it->second;
    }
    if (handler) {
        m_log.add(RequestDescriber::describe(first, m_index, "side"));
        handler(*this, *c, first);
        return;
    }
    if (type == 5139 || type == 5140) {
        m_log.add(RequestDescriber::describe(first, m_index, "upgrade"));
        UpgradeSession(*this, *c).run(first);
        logEvent("upgrade", "closed");
        return;
    }
    if (type == 121 || type == 404) {
        m_log.add(RequestDescriber::describe(first, m_index, "playback"));
        PlaybackSession(*this, *c).run(first);
        logEvent("playback", "closed");
        return;
    }
    if (type == 131 || type == 406) {
        m_log.add(RequestDescriber::describe(first, m_index, "download"));
        DownloadSession(*this, *c).run(first);
        logEvent("download", "closed");
        return;
    }
    if (type == LogResponder::MessageType) {
        m_log.add(RequestDescriber::describe(first, m_index, "log"));
        LogResponder::serve(*this, *c, first);
        return;
    }
    if (type == 306) {
        m_log.add(RequestDescriber::describe(first, m_index, "snapshot"));
        SnapshotResponder::serve(*this, *c, first);
        return;
    }
    // Nobody serves this type: the request is logged with a mark and the connection closes without
    // an answer.
    Json::Value e = RequestDescriber::describe(first, m_index, "side");
    e["unhandled"] = true;
    m_log.add(e);
}

// Serves a live stream on its own connection. The request body holds the channel at byte 0, the
// stream type at byte 4 and the user key at byte 8, hence the minimum of 12 bytes.
void SimDevice::serveLiveTcp(Connection& c, const Message& open)
{
    Json::Value entry = RequestDescriber::describe(open, m_index, "stream");
    const FaultSettings f = m_faults.settings();
    uint16_t ack = 0;
    std::string error;
    std::shared_ptr<MediaStream> stream;
    if (auto it = f.refuse.find(71); it != f.refuse.end())
        ack = it->second;
    else if (open.body.size() < 12)
        ack = kAckRefused;
    else if (!isUserKeyValid(GetU32(open.body.data() + 8)))
        ack = kAckBadUserKey;
    else
        stream = openStream(GetU32(open.body.data()), open.body[4], &ack, &error);
    if (ack) {
        entry["refused"] = ack;
        if (!error.empty())
            entry["error"] = error;
    }
    m_log.add(entry);
    // The answer goes out before the stream runs, because both use this socket and the client has
    // to read the ack ahead of the first frame.
    replyOn(c, open, ack);
    if (!stream)
        return;
    MediaStream::Sink sink;
    sink.tcp = &c.socket();
    runStream(stream, sink, "stream");
}

// Runs a stream on the calling thread until it ends, then removes and logs it. Removal comes
// first, so whoever sees "closed" in the log finds the stream no longer counted by streamCount().
void SimDevice::runStream(const std::shared_ptr<MediaStream>& stream, const MediaStream::Sink& sink,
                          const char* conn)
{
    stream->run(sink);
    Json::Value d;
    d["channel"] = stream->channel();
    d["stream"] = stream->streamType();
    d["frames"] = Json::UInt64(stream->videoFramesSent());
    d["reason"] = stream->endReason();
    closeStream(stream);
    logEvent(conn, "closed", d);
}

// Carries a two-way talk: sends the configured audio clip in a loop and logs each frame the client
// sends. One thread does both, sending whenever a frame is due and waiting for input in between.
void SimDevice::serveTalk(Connection& c, const Message& open)
{
    Json::Value entry = RequestDescriber::describe(open, m_index, "talk");
    const FaultSettings f = m_faults.settings();
    uint16_t ack = 0;
    if (auto it = f.refuse.find(141); it != f.refuse.end())
        ack = it->second;
    else if (open.body.size() < 4 || !isUserKeyValid(GetU32(open.body.data())))
        ack = kAckBadUserKey;
    if (ack) {
        entry["refused"] = ack;
        m_log.add(entry);
        replyOn(c, open, ack);
        return;
    }

    // Counted as a talk and answered before the open is logged, so that
    // endTalk() after a test has seen the open always finds this connection
    // and ends a talk the client has been told is open.
    {
        std::lock_guard<std::mutex> lock(m_workersMutex);
        m_talks.insert(&c);
    }
    // Takes the connection out of m_talks on every way out of the function. The set holds plain
    // pointers, so an entry left behind would make a later endTalk() use a destroyed connection.
    struct Forget {
        SimDevice* device;
        Connection* c;
        ~Forget()
        {
            std::lock_guard<std::mutex> lock(device->m_workersMutex);
            device->m_talks.erase(c);
        }
    } forget{this, &c};
    replyOn(c, open, ack);
    m_log.add(entry);
    std::string error;
    const auto audio = m_clips.audio(m_config.talkAudio, &error);
    if (!audio)
        logEvent("talk", "no audio", Json::Value(error));
    // 40 ms of 8 kHz A-law per frame, in 1400-byte pack units.
    constexpr size_t kFrameBytes = 320;
    const auto period = std::chrono::milliseconds(40);
    PackJoiner joiner;
    size_t at = 0;
    uint32_t seq = 1;
    auto next = std::chrono::steady_clock::now();
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (audio && audio->size() >= kFrameBytes && now >= next) {
            // Starts the clip over when less than a full frame is left. A 1000-byte clip plays
            // from 0, 320 and 640, then begins again, and its last 40 bytes are not sent.
            if (at + kFrameBytes > audio->size())
                at = 0;
            tqtest::FrameFields a;
            a.type = 'A';
            a.codec = 1;
            a.seq = seq;
            a.time = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                  std::chrono::system_clock::now().time_since_epoch())
                                  .count());
            a.timestamp = a.time;
            a.packetLength = 160;
            const Bytes frame = tqtest::MakeFrame(
                a, Bytes(audio->begin() + long(at), audio->begin() + long(at + kFrameBytes)));
            at += kFrameBytes;
            Bytes wire;
            for (const Bytes& p : Packer::pack(frame, seq++, 0))
                wire.insert(wire.end(), p.begin(), p.end());
            if (!c.sendBytes(wire))
                break;
            // Advancing from the planned time and not from now keeps the average rate exact: a
            // frame sent late is followed by a shorter wait.
            next += period;
            continue;
        }
        // The conversion cuts off fractions, so one is added: with 0.4 ms left the wait is 1 ms
        // and not 0, which would spin until the frame is due. Without audio there is no due time,
        // and a plain one-second wait is used.
        const int wait = int(std::chrono::duration_cast<std::chrono::milliseconds>(next - now).count()) + 1;
        const int w = WaitReadable(c.socket().fd(), m_wakeFd, audio ? std::max(wait, 0) : 1000);
        if (w < 0)
            break;
        if (w == 0)
            continue;
        uint8_t buf[16384];
        const ssize_t n = ::recv(c.socket().fd(), buf, sizeof buf, 0);
        if (n <= 0)
            break;
        // A read may end in the middle of a frame or contain several. The joiner keeps the
        // remainder between reads, and the inner loop takes out every frame that is complete.
        joiner.feed(buf, size_t(n));
        Bytes frame;
        PackJoiner::Status s;
        while ((s = joiner.next(frame, &error)) == PackJoiner::Status::Frame) {
            Json::Value fe;
            fe["device"] = m_index;
            fe["conn"] = "talk";
            fe["event"] = "frame";
            fe["length"] = Json::UInt(frame.size());
            // The fields below lie in the 40-byte frame header; a shorter frame is logged with its
            // length only.
            if (frame.size() >= 40) {
                fe["frameType"] = std::string(1, char(frame[4]));
                fe["codec"] = frame[5];
                fe["seq"] = Json::UInt(GetU32(frame.data() + 8));
                fe["payload"] = Json::UInt(GetU32(frame.data() + 12));
                fe["sampleRate"] = Json::UInt(GetU32(frame.data() + 32));
                fe["packetLength"] = GetU16(frame.data() + 38);
                fe["packetHeads"] = TalkPacketHeadsOk(frame);
            }
            m_log.add(fe);
        }
        if (s == PackJoiner::Status::Error) {
            logEvent("talk", "bad pack", Json::Value(error));
            break;
        }
    }
    logEvent("talk", "closed");
}

// Handles one datagram on the accept thread. Type 81 asks for a token, which startUdpStream()
// later exchanges for the sender's address. There is no Connection here, so replyOn() is not used,
// and of the faults only the refusal and the wrong sequence number are applied.
void SimDevice::onDatagram()
{
    uint8_t buf[102400];
    sockaddr_in from{};
    socklen_t len = sizeof from;
    const ssize_t n = ::recvfrom(m_udp.fd(), buf, sizeof buf, 0, reinterpret_cast<sockaddr*>(&from), &len);
    if (n <= 0)
        return;
    Message m;
    if (!Message::decodeDatagram(buf, size_t(n), m)) {
        logEvent("udp", "invalid datagram", Json::Value(Json::UInt(n)));
        return;
    }
    Json::Value entry = RequestDescriber::describe(m, m_index, "udp");
    if (m.head.type != 81) {
        entry["unhandled"] = true;
        m_log.add(entry);
        return;
    }
    const FaultSettings f = m_faults.settings();
    Message r;
    if (auto it = f.refuse.find(81); it != f.refuse.end()) {
        entry["refused"] = it->second;
        r = MakeReply(m, it->second, {}, m.head.scrambled());
    } else {
        // 64 bytes the client hands back in message 82: they name this
        // client's address to the device.
        const uint32_t token = RandomKey();
        Bytes body(64, 0);
        PutU32(body.data(), m_port);
        PutU32(body.data() + 4, token);
        // Fills the rest with values that depend on token and position: byte 8 is the token's
        // lowest byte XOR 8, byte 9 the next one XOR 9, and byte 12 starts again at the lowest.
        for (size_t i = 8; i < 64; ++i)
            body[i] = uint8_t(token >> (i % 4 * 8)) ^ uint8_t(i);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            const auto now = std::chrono::steady_clock::now();
            // Tokens older than a minute are dropped here, when a new one is issued, so the table
            // cannot grow without end while clients keep asking.
            for (auto it = m_udpTokens.begin(); it != m_udpTokens.end();)
                it = now - it->second.issued > std::chrono::minutes(1) ? m_udpTokens.erase(it) : ++it;
            m_udpTokens[token] = UdpToken{from, now};
        }
        entry["token"] = Json::UInt(token);
        r = MakeReply(m, 0, body, m.head.scrambled());
    }
    if (f.wrongSeq.count(81))
        r.head.seq += 1;
    m_log.add(entry);
    const Bytes wire = r.encode();
    m_udp.sendTo(wire.data(), wire.size(), from);
}

size_t SimDevice::sessionCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_sessions.size();
}

bool SimDevice::isUserKeyValid(uint32_t key) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return key != 0 && m_validKeys.count(key) > 0;
}

// The sessions are plain pointers, valid only because unregisterSession() needs the same lock to
// remove them. A session must therefore unregister before it is destroyed.
bool SimDevice::alarmSubscribed() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (CommandSession* s : m_sessions)
        if (s->subscribed())
            return true;
    return false;
}

size_t SimDevice::streamCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_streams.size();
}

// Sums over the streams open now; closeStream() removes a stream together with its count, so the
// total can fall.
uint64_t SimDevice::framesSent(uint32_t channel, uint8_t type) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    uint64_t n = 0;
    for (const auto& s : m_streams)
        if (s->channel() == channel && s->streamType() == type)
            n += s->videoFramesSent();
    return n;
}

// Sends a report to every logged-in session and returns how many took it. m_mutex is held during
// the sends so that no session can vanish, which means a session's sendReport() must not call a
// device method that locks it again.
int SimDevice::sendReport(uint16_t kind, const Bytes& body, uint16_t type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    int sent = 0;
    for (CommandSession* s : m_sessions)
        sent += s->sendReport(type, kind, body) ? 1 : 0;
    Json::Value d;
    d["kind"] = kind;
    d["type"] = type;
    d["sessions"] = sent;
    d["size"] = Json::UInt(body.size());
    logEvent("command", "report", d);
    return sent;
}

// Cuts every connection and stream but leaves the listener open, so clients can reconnect at once.
// The workers are not joined here; they notice the shutdown and are reaped by the accept loop.
void SimDevice::dropConnections()
{
    {
        std::lock_guard<std::mutex> lock(m_workersMutex);
        for (Worker& w : m_workers)
            w.connection->shutdown();
    }
    dropStreams();
    logEvent("device", "connections dropped");
}

void SimDevice::endTalk()
{
    {
        std::lock_guard<std::mutex> lock(m_workersMutex);
        for (Connection* c : m_talks)
            c->shutdown();
    }
    logEvent("device", "talk ended");
}

void SimDevice::dropStreams()
{
    // UDP ids are only collected under the lock. stopUdpStream() locks m_mutex itself and joins a
    // thread that needs it too.
    std::vector<uint32_t> udp;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& s : m_streams)
            s->stop();
        for (const auto& [id, s] : m_udpStreams)
            udp.push_back(id);
    }
    for (uint32_t id : udp)
        stopUdpStream(id);
}

void SimDevice::setChannelState(uint32_t channel, uint8_t state, bool videoLoss)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel < m_channelStates.size())
        m_channelStates[channel] = {state, videoLoss};
}

void SimDevice::setIpChannel(uint32_t channel, const IpChannelInfo& info)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (channel < m_ipChannels.size())
        m_ipChannels[channel] = info;
}

void SimDevice::setCommandHandler(uint16_t type, CommandHandler h)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_commandHandlers[type] = std::move(h);
}

void SimDevice::setConnectionHandler(uint16_t type, ConnectionHandler h)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_connectionHandlers[type] = std::move(h);
}

// Returns null when no handler is installed for the type.
const SimDevice::CommandHandler* SimDevice::commandHandler(uint16_t type) const
{
    // Handlers are installed before clients connect and never removed, so
    // the pointer stays valid after the lock.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_commandHandlers.find(type);
    return it == m_commandHandlers.end() ? nullptr : &it->second;
}

// The network data this device reports in a search. Values set by setFoundNetwork() replace all of
// the derived ones; they change the report only, not the sockets.
SimDevice::FoundNetwork SimDevice::foundNetwork() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_found)
        return *m_found;
    FoundNetwork n;
    n.address = !m_profile.searchAddress.empty() ? m_profile.searchAddress
                : m_config.host == "0.0.0.0"     ? "127.0.0.1"
                                                 : m_config.host;
    n.netmask = m_profile.netmask;
    n.gateway = m_profile.gateway.empty() ? n.address : m_profile.gateway;
    n.mediaPort = m_port;
    n.webPort = m_profile.webPort;
    return n;
}

void SimDevice::setFoundNetwork(const FoundNetwork& network)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_found = network;
}

// A password changed at run time is kept by user name in m_passwords and hides the configured one;
// the account list itself stays as it was.
std::string SimDevice::passwordOf(const Account& account) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_passwords.find(account.user);
    return it != m_passwords.end() ? it->second : account.password;
}

// Applies a written user list to the accounts and the reboot schedule. Call it without m_mutex,
// which profile() and setAccountPassword() lock.
void SimDevice::takeUserList(const ParamSeed& before, const ParamSeed& after)
{
    // Records by position, the administrator's first; only a password the
    // write changed is taken, so a list written back unchanged keeps every
    // password, even one longer than the record's field.
    const bool longPasswords = profile().capability & UserList::LongPasswords;
    for (size_t i = 0; i < after.items.size() && i < m_config.accounts.size(); ++i) {
        const std::string now = UserList::password(after.items[i], longPasswords);
        if (i < before.items.size() && UserList::password(before.items[i], longPasswords) == now)
            continue;
        setAccountPassword(i, now);
    }
    // The reboot schedule offers the accounts in use as its restart users.
    const uint8_t inUse = UserList::inUse(after.items);
    m_params.update(kMaintainParam, [&](ParamSeed& maintain) {
        Bytes& r = maintain.block;
        if (r.size() < kMaintainNames + 32 * 8)
            return;
        r[kMaintainSlots] = inUse;
        for (size_t i = 0; i < 8; ++i) {
            const std::string name = inUse & (1u << i) ? UserList::name(after.items[i]) : std::string();
            PutText(r.data() + kMaintainNames + 32 * i, 32, name);
        }
        // The value is slot + 1, with 0 for no choice. If 3 is chosen, bit 2 is tested; with only
        // slots 0 and 1 in use (mask 3) that bit is clear and the choice goes back to 0.
        const uint8_t chosen = r[kMaintainChosen];
        if (chosen > 0 && !(inUse & (1u << (chosen - 1))))
            r[kMaintainChosen] = 0;
    });
}

// Takes over a written zero-channel record; one shorter than 96 bytes is ignored. Byte 43 switches
// bit 0x02 of the profile's byte247 and leaves its other bits alone: 0x05 becomes 0x07 when it is
// 1, and returns to 0x05 for any other value.
void SimDevice::takeZeroChannel(const ParamSeed& written)
{
    if (written.block.size() < 96)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (written.block[43] == 1)
            m_profile.byte247 |= 0x02;
        else
            m_profile.byte247 &= uint8_t(~0x02);
    }
    m_zero.configure(ZeroChannel::fromRecord(written.block));
}

void SimDevice::setAccountPassword(size_t index, const std::string& password)
{
    if (index >= m_config.accounts.size())
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_passwords[m_config.accounts[index].user] = password;
}

// Returns a pointer into the configured account list, or null for an unknown user. The password in
// it may be outdated; passwordOf() gives the current one.
const Account* SimDevice::findAccount(const std::string& user) const
{
    for (const Account& a : m_config.accounts)
        if (a.user == user)
            return &a;
    return nullptr;
}

// Admits a session and returns its user key, or 0 with the reason in refuseAck when the user limit
// is reached. A limit of 0 means unlimited.
uint32_t SimDevice::registerSession(CommandSession* s, uint16_t* refuseAck)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint16_t max = m_config.profile.maxUsers;
    if (max && m_sessions.size() >= max) {
        *refuseAck = 66;
        return 0;
    }
    // Apart from the keys in use, the last one issued is avoided too, so a client that logs out
    // and in again gets a different key and its old one stays invalid.
    uint32_t key;
    do
        key = RandomKey();
    while (m_validKeys.count(key) || key == m_lastUserKey);
    m_sessions.insert(s);
    m_validKeys.insert(key);
    m_lastUserKey = key;
    return key;
}

// Withdraws the key first, so no further side connection can use it, and then stops the session's
// UDP streams. That second step runs outside the lock because it joins their threads.
void SimDevice::unregisterSession(CommandSession* s)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_sessions.erase(s);
        m_validKeys.erase(s->userKey());
    }
    stopUdpStreamsOf(s);
}

Bytes SimDevice::channelStateReport() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // One 56-byte record per channel: size, channel, then the 48 bytes the
    // application keeps (state at record byte 36, video loss at 41, camera
    // type at 46, camera kind at 48, ability mask at 52).
    constexpr size_t kRecord = 56;
    Bytes body(m_channelStates.size() * kRecord, 0);
    for (size_t i = 0; i < m_channelStates.size(); ++i) {
        // Records follow each other without gaps: channel 2 starts at byte 112, which puts its
        // state at byte 148.
        uint8_t* r = body.data() + i * kRecord;
        PutU32(r, kRecord);
        PutU32(r + 4, uint32_t(i));
        r[36] = m_channelStates[i].first;
        r[41] = m_channelStates[i].second ? 1 : 0;
        // The two lists can differ in length after setProfile(), which resizes only the states;
        // channels without camera data keep zeros there.
        if (i < m_ipChannels.size()) {
            r[8 + 38] = m_ipChannels[i].cameraType;
            PutU32(r + 8 + 40, m_ipChannels[i].kind);
            PutU32(r + 8 + 44, m_ipChannels[i].ability);
        }
    }
    return body;
}

// Creates and registers a stream for a TCP or UDP client, or returns null with the reason in ack.
// On success ack is left untouched, so the caller has to set it to 0 beforehand.
std::shared_ptr<MediaStream> SimDevice::openStream(uint32_t channel, uint8_t type, uint16_t* ack,
                                                   std::string* error)
{
    const StreamClip* sc = m_config.streamOf(channel, type);
    if (channel >= profile().channels || !sc) {
        *ack = kAckRefused;
        if (error)
            *error = "no stream " + std::to_string(type) + " on channel " + std::to_string(channel);
        return nullptr;
    }
    auto clip = m_clips.video(sc->clip, error);
    if (!clip) {
        *ack = kAckRefused;
        return nullptr;
    }
    // Audio is optional: if its clip cannot be loaded the stream still opens, without sound.
    std::shared_ptr<const Bytes> audio;
    if (!sc->audio.empty())
        audio = m_clips.audio(sc->audio, error);
    // Taken only now, because profile() above locks the same mutex. The limit check and the
    // insertion share one lock, so two clients cannot both get the last place.
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint16_t max = m_config.profile.maxStreams;
    if (max && m_streams.size() >= max) {
        *ack = kAckTooManyStreams;
        return nullptr;
    }
    auto s = std::make_shared<MediaStream>(clip, audio, *sc, channel, type, m_faults, m_wakeFd);
    s->setClockOffset(m_config.clockOffset);
    m_streams.insert(s);
    return s;
}

void SimDevice::closeStream(const std::shared_ptr<MediaStream>& s)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_streams.erase(s);
}

void SimDevice::forceKeyFrame(uint32_t channel, uint8_t type)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& s : m_streams)
        if (s->channel() == channel && s->streamType() == type)
            s->forceKeyFrame();
}

// Starts a stream to the address that requested the token and returns its id, or 0 with the reason
// in ack.
uint32_t SimDevice::startUdpStream(uint32_t token, uint32_t channel, uint8_t type,
                                   CommandSession* owner, uint16_t* ack)
{
    sockaddr_in client{};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_udpTokens.find(token);
        if (it == m_udpTokens.end()) {
            *ack = kAckRefused;
            return 0;
        }
        client = it->second.client;
        // A token works once, even if the stream is refused afterwards; the client then needs a
        // new one.
        m_udpTokens.erase(it);
    }
    std::string error;
    auto stream = openStream(channel, type, ack, &error);
    if (!stream)
        return 0;
    // Held until the entry is in the map. A stream that ends at once waits for this lock in
    // closeStream(), so its entry is listed before its thread can finish.
    std::lock_guard<std::mutex> lock(m_mutex);
    const uint32_t id = m_nextUdpId++;
    auto u = std::make_unique<UdpStream>();
    u->stream = stream;
    // Ties the stream to its command session, so that unregisterSession() can stop it when the
    // session ends.
    u->owner = owner;
    u->thread = std::thread([this, stream, client] {
        MediaStream::Sink sink;
        sink.udp = &m_udp;
        sink.to = client;
        runStream(stream, sink, "udp");
    });
    m_udpStreams[id] = std::move(u);
    return id;
}

// Stops a stream and waits for its thread. Must not be called with m_mutex held or from the
// stream's own thread, since neither join could ever finish.
bool SimDevice::stopUdpStream(uint32_t id)
{
    std::unique_ptr<UdpStream> u;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_udpStreams.find(id);
        if (it == m_udpStreams.end())
            return false;
        // Whoever takes the entry out of the map is the one to join the thread; a second caller
        // with the same id finds nothing and gets false. A stream that ended by itself keeps its
        // entry until this call or stop().
        u = std::move(it->second);
        m_udpStreams.erase(it);
    }
    u->stream->stop();
    if (u->thread.joinable())
        u->thread.join();
    return true;
}

void SimDevice::stopUdpStreamsOf(CommandSession* owner)
{
    // Ids are gathered first because stopUdpStream() locks m_mutex and erases from the map being
    // walked. An id that someone else stops in the meantime is simply not found.
    std::vector<uint32_t> ids;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const auto& [id, u] : m_udpStreams)
            if (u->owner == owner)
                ids.push_back(id);
    }
    for (uint32_t id : ids)
        stopUdpStream(id);
}

} // namespace devsim
