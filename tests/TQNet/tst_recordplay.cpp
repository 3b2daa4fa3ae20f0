// Remote playback against the simulator: the open and the data requests,
// the player's refusals, the end of the recordings, repositioning and
// resuming, a stream lost and reopened without frames twice or missing,
// refusals of the open, a device that never acknowledges, key-frame play,
// stops that return whatever the session waits for, and data paced by the
// device.
#include "DevRecordPlay.h"
#include "DevSim.h"
#include "StatusRecorder.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>

struct _TQ_PREVIEW_ {
    void* handle;
};

namespace {

const char* kDay = "2024-06-03";

TQNetRecordTime At(int h, int m, int s)
{
    return TQNetRecordTime{2024, 6, 3, uint8_t(h), uint8_t(m), uint8_t(s), 0};
}

// Microseconds since 1970 of a time on the test day.
uint64_t Us(int h, int m, int s, int frame = 0)
{
    QDateTime t(QDate(2024, 6, 3), QTime(h, m, s), Qt::UTC);
    return uint64_t(t.toSecsSinceEpoch()) * 1000000u + uint64_t(frame) * 40000u;
}

struct Frame {
    char type;
    uint32_t seq;
    uint64_t time;
};

// The player: records every frame and the end notices; statuses arrive
// through the connection's callback with this as the user pointer.
class Player : public StatusRecorder {
public:
    static bool OnData(void* data, uint32_t length, void* user)
    {
        auto* self = static_cast<Player*>(static_cast<StatusRecorder*>(user));
        std::lock_guard<std::mutex> lock(self->m_mutex);
        if (!data) {
            ++self->m_ends;
            self->m_cond.notify_all();
            return true;
        }
        const auto* f = static_cast<const uint8_t*>(data);
        Frame fr{char(f[4]), 0, 0};
        memcpy(&fr.seq, f + 8, 4);
        memcpy(&fr.time, f + 16, 8);
        uint32_t payload;
        memcpy(&payload, f + 12, 4);
        if (length != 40 + payload)
            ++self->m_badLengths;
        self->m_frames.push_back(fr);
        self->m_cond.notify_all();
        return self->m_accept;
    }
    void SetAccept(bool accept)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_accept = accept;
    }
    std::vector<Frame> Frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    size_t FrameCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames.size();
    }
    int Ends()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ends;
    }
    int BadLengths()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_badLengths;
    }
    // The end notice follows its status.
    bool WaitEnds(int n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_ends >= n; });
    }
    bool WaitFrames(size_t n, int ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return m_frames.size() >= n; });
    }

private:
    std::vector<Frame> m_frames;
    int m_ends = 0;
    int m_badLengths = 0;
    bool m_accept = true;
};

devsim::DeviceConfig Device(bool audio = true)
{
    devsim::DeviceConfig c = devsim::MakeTestDevice();
    c.streams[0].clip = "h264_cif.264";
    if (audio)
        c.streams[0].audio = "sine_alaw.raw";
    c.recordings = {{0, std::string(kDay) + " 08:00:00", std::string(kDay) + " 08:00:20", 1, 0},
                    {0, std::string(kDay) + " 09:00:00", std::string(kDay) + " 09:00:02", 2, 0},
                    {1, std::string(kDay) + " 08:00:00", std::string(kDay) + " 08:00:10", 1, 0},
                    {2, std::string(kDay) + " 08:00:00", std::string(kDay) + " 09:00:00", 1, 0}};
    return c;
}

bool LoggedIn(devsim::DevSim& sim, TestSession& s, devsim::DeviceConfig cfg)
{
    sim.addDevice(std::move(cfg));
    std::string error;
    return sim.start(&error) && s.Start(sim.device(0).port(), "sim-pass", true)
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

TQNetRecordPlayParamEx Request(Player& p, uint32_t channel, TQNetRecordTime from, TQNetRecordTime to)
{
    TQNetRecordPlayParamEx r{};
    r.channel = channel;
    r.recordType = 0xFF;
    r.start = from;
    r.end = to;
    r.dataCallback = &Player::OnData;
    // Statuses reach the player through the connection's callback.
    r.userParam = static_cast<StatusRecorder*>(&p);
    r.option = 7;
    return r;
}

struct Playback {
    _TQ_PREVIEW_ rec{nullptr};
    ~Playback() { TQNetStopRecordPlay(&rec); }
    DevRecordPlay* session() { return static_cast<DevRecordPlay*>(rec.handle); }
};

// A logged-in simulated device and a playback of it, stopped in this order
// at the end.
struct Rig {
    devsim::DevSim sim;
    TestSession s;
    Player p;
    Playback play;

    bool Connect(devsim::DeviceConfig cfg = Device()) { return LoggedIn(sim, s, std::move(cfg)); }
    bool Play(uint32_t channel, TQNetRecordTime from, TQNetRecordTime to)
    {
        TQNetRecordPlayParamEx r = Request(p, channel, from, to);
        play.rec.handle = TQNetStartRecordPlayEx(s.conn, &r);
        return play.rec.handle != nullptr;
    }
};

devsim::RequestLog::Predicate OnPlayback(int type, int subtype = -1)
{
    return [=](const Json::Value& e) {
        return e["conn"].asString() == "playback" && e.isMember("type") && e["type"].asInt() == type
               && (subtype < 0 || e["subtype"].asInt() == subtype);
    };
}

// Frames of one type in order, as (seq, time).
std::vector<std::pair<uint32_t, uint64_t>> OfType(const std::vector<Frame>& frames, bool video)
{
    std::vector<std::pair<uint32_t, uint64_t>> out;
    for (const Frame& f : frames)
        if ((f.type != 'A') == video)
            out.emplace_back(f.seq, f.time);
    return out;
}

// The frames of a recording that starts at `start`, from sequence first on
// to its end at n, each once and in order.
bool Consecutive(const std::vector<std::pair<uint32_t, uint64_t>>& got, uint32_t n, uint64_t start,
                 uint32_t first = 1)
{
    if (got.size() != n - first + 1)
        return false;
    for (uint32_t i = 0; i < got.size(); ++i)
        if (got[i].first != first + i || got[i].second != start + uint64_t(first - 1 + i) * 40000u)
            return false;
    return true;
}

} // namespace

class TestRecordPlay : public QObject {
    Q_OBJECT

private slots:
    void init() { TQNetSetEncription(0); }

    void opensThenAsksForData();
    void ownStatusCallback();
    void oneStopPerRefusal();
    void endOfData_noFurtherRequests();
    void repositionThenReplay();
    void lostStreamResumesWithoutRepeats();
    void refusedOpen_data();
    void refusedOpen();
    void unaskedAcknowledgement();
    void neverAcknowledged_reopensAtNewPlace_data();
    void neverAcknowledged_reopensAtNewPlace();
    void stopReturnsAWaitingReposition();
    void keyFrameSession();
    void stopWhileHeld();
    void stopWhileWaitingForLogin();
    void pacedByTheDevice_data();
    void pacedByTheDevice();
    void startArguments();
};

void TestRecordPlay::opensThenAsksForData()
{
    Rig t;
    QVERIFY(t.Connect());
    QVERIFY(t.Play(0, At(8, 0, 0), At(8, 0, 20)));
    QVERIFY(t.p.WaitFor(TQNetMsgRecordPlayNoData, 10000));

    const auto log = t.sim.log().find([](const Json::Value& e) {
        return e["conn"].asString() == "playback" && e.isMember("type");
    });
    QVERIFY(log.size() >= 2);
    const Json::Value& open = log[0];
    QCOMPARE(open["type"].asInt(), 121);
    QCOMPARE(open["size"].asUInt(), 68u);
    QCOMPARE(open["fields"]["userKey"].asUInt(), t.sim.device(0).lastUserKey());
    QCOMPARE(open["fields"]["channel"].asUInt(), 0u);
    QCOMPARE(open["fields"]["recordType"].asUInt(), 0xFFu);
    QCOMPARE(open["fields"]["start"].asString(), std::string("2024-06-03 08:00:00"));
    QCOMPARE(open["fields"]["end"].asString(), std::string("2024-06-03 08:00:20"));
    QCOMPARE(open["fields"]["option"].asUInt(), 7u);
    QCOMPARE(log[1]["type"].asInt(), 122);
    QCOMPARE(log[1]["subtype"].asInt(), 121);

    const std::vector<uint32_t> expected = {TQNetMsgRecordPlayOpenStream, TQNetMsgRecordPlayOpenStreamSuccess,
                                            TQNetMsgRecordPlayNoData};
    QCOMPARE(t.p.Statuses(), expected);
    const auto frames = t.p.Frames();
    QCOMPARE(frames.front().type, 'I');
    QVERIFY(Consecutive(OfType(frames, true), 500, Us(8, 0, 0)));
    QVERIFY(Consecutive(OfType(frames, false), 500, Us(8, 0, 0)));
    QCOMPARE(t.p.BadLengths(), 0);
    QVERIFY(t.p.WaitEnds(1, 5000));
    QCOMPARE(t.p.Ends(), 1);
}

void TestRecordPlay::ownStatusCallback()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, Device()));
    Player p;
    StatusRecorder own;
    TQNetRecordPlayParamEx r = Request(p, 0, At(9, 0, 0), At(9, 0, 2));
    r.statusCallback = &StatusRecorder::OnStatus;
    r.userParam = &own;
    r.dataCallback = nullptr;
    Playback play;
    play.rec.handle = TQNetStartRecordPlayEx(s.conn, &r);
    QVERIFY(play.rec.handle);
    // The session's own callback and the connection's both hear it.
    QVERIFY(own.WaitFor(TQNetMsgRecordPlayNoData, 10000, 2));
    QCOMPARE(own.Count(TQNetMsgRecordPlayOpenStreamSuccess), 2);
    QCOMPARE(s.rec.Count(TQNetMsgRecordPlayOpenStreamSuccess), 0);
}

void TestRecordPlay::oneStopPerRefusal()
{
    Rig t;
    QVERIFY(t.Connect());
    t.p.SetAccept(false);
    // An hour: far more than the sockets between player and device hold.
    QVERIFY(t.Play(2, At(8, 0, 0), At(9, 0, 0)));

    for (int round = 1; round <= 3; ++round) {
        Json::Value stop;
        QVERIFY(t.sim.log().waitForCount(OnPlayback(122, 122), size_t(round), 5000));
        stop = t.sim.log().find(OnPlayback(122, 122)).back();
        // Everything the device queued before it stopped has reached the
        // player: no further stop came of it.
        QVERIFY(t.p.WaitFrames(size_t(stop["framesQueued"].asUInt64()), 5000));
        QCOMPARE(t.sim.log().count(OnPlayback(122, 122)), size_t(round));
        QCOMPARE(t.sim.log().count(OnPlayback(122, 121)), size_t(round));
        TQNetReqRecordData(t.play.rec.handle);
        QVERIFY(t.sim.log().waitForCount(OnPlayback(122, 121), size_t(round + 1), 5000));
    }
}

void TestRecordPlay::endOfData_noFurtherRequests()
{
    Rig t;
    QVERIFY(t.Connect());
    QVERIFY(t.Play(0, At(9, 0, 0), At(9, 0, 2)));
    QVERIFY(t.p.WaitEnds(1, 10000));
    QCOMPARE(t.p.Count(TQNetMsgRecordPlayNoData), 1);
    QCOMPARE(t.p.FrameCount(), size_t(100));
    const size_t requests = t.sim.log().count(OnPlayback(122, 121));

    // A request now goes nowhere: the play control queued after it is the
    // next thing the device hears.
    TQNetReqRecordData(t.play.rec.handle);
    TQNetReqRecordPlayCtrol(t.play.rec.handle, 0);
    QVERIFY(t.sim.log().waitFor(OnPlayback(124, 0), 5000));
    QCOMPARE(t.sim.log().count(OnPlayback(122, 121)), requests);
    QCOMPARE(t.p.Count(TQNetMsgRecordPlayClosed), 0);
}

void TestRecordPlay::repositionThenReplay()
{
    Rig t;
    QVERIFY(t.Connect());
    // A full player: the device stops sending.
    t.p.SetAccept(false);
    QVERIFY(t.Play(0, At(8, 0, 0), At(8, 0, 20)));
    QVERIFY(t.sim.log().waitFor(OnPlayback(122, 122), 5000));

    const ReposRecordDataReq to{At(8, 0, 12), At(8, 0, 20)};
    TQNetReposRecordData(t.play.rec.handle, &to);
    // Acknowledged: what came before is all there is until the replay.
    QVERIFY(t.sim.log().waitFor(OnPlayback(123), 1000));
    const Json::Value repos = t.sim.log().find(OnPlayback(123)).front();
    QCOMPARE(repos["size"].asUInt(), 16u);
    QCOMPARE(repos["fields"]["start"].asString(), std::string("2024-06-03 08:00:12"));
    const size_t before = t.p.FrameCount();
    // The sockets may have held all the recording: its end may have come
    // before the reposition.
    const int ends = t.p.Count(TQNetMsgRecordPlayNoData);

    // The device sends from the new place without a new request.
    t.p.SetAccept(true);
    TQNetReplayRecordData(t.play.rec.handle);
    QVERIFY(t.p.WaitFor(TQNetMsgRecordPlayNoData, 10000, ends + 1));
    const auto frames = t.p.Frames();
    const std::vector<Frame> after(frames.begin() + long(before), frames.end());
    QVERIFY(!after.empty());
    QCOMPARE(after.front().type, 'I');
    QCOMPARE(after.front().time, Us(8, 0, 12));
    QVERIFY(Consecutive(OfType(after, true), 500, Us(8, 0, 0), 301));
    QVERIFY(Consecutive(OfType(after, false), 500, Us(8, 0, 0), 301));
    for (const Frame& f : after)
        QVERIFY(f.time >= Us(8, 0, 12));
    QCOMPARE(t.sim.log().count(OnPlayback(121)), size_t(1));
}

void TestRecordPlay::lostStreamResumesWithoutRepeats()
{
    Rig t;
    QVERIFY(t.Connect());
    t.sim.device(0).faults().armCloseAfter(100);
    QVERIFY(t.Play(0, At(8, 0, 0), At(8, 0, 20)));
    QVERIFY(t.p.WaitFor(TQNetMsgRecordPlayNoData, 15000));

    // The 100th video frame was at 3.96 s; the key frame before it at 3 s.
    const auto opens = t.sim.log().find(OnPlayback(121));
    QCOMPARE(opens.size(), size_t(2));
    QCOMPARE(opens[1]["fields"]["start"].asString(), std::string("2024-06-03 08:00:03"));
    QCOMPARE(t.p.Count(TQNetMsgRecordPlayClosed), 1);
    QCOMPARE(t.p.Count(TQNetMsgRecordPlayOpenStreamSuccess), 2);
    const auto frames = t.p.Frames();
    QVERIFY(Consecutive(OfType(frames, true), 500, Us(8, 0, 0)));
    QVERIFY(Consecutive(OfType(frames, false), 500, Us(8, 0, 0)));
}

void TestRecordPlay::refusedOpen_data()
{
    QTest::addColumn<int>("ack");
    QTest::addColumn<uint32_t>("status");
    QTest::newRow("no playback right") << 407 << uint32_t(TQNetMsgNoPlaybackAuth);
    QTest::newRow("disk being formatted") << 325 << uint32_t(TQNetMsgRecordPlayHDDFormat);
    QTest::newRow("no bandwidth") << 68 << uint32_t(TQNetMsgNoBandWidth);
    QTest::newRow("device busy playing back") << 322 << uint32_t(TQNetMsgRecordPlayDevicePlayback);
    QTest::newRow("disks changed") << 360 << uint32_t(TQNetMsgIsModifyHdd);
}

void TestRecordPlay::refusedOpen()
{
    QFETCH(int, ack);
    QFETCH(uint32_t, status);
    devsim::DeviceConfig cfg = Device();
    cfg.faults.refuse[121] = uint16_t(ack);
    Rig t;
    QVERIFY(t.Connect(cfg));
    QVERIFY(t.Play(0, At(8, 0, 0), At(8, 0, 20)));
    // Refused for good: the session makes no further attempt.
    QVERIFY(t.play.session()->WaitEnded(10000));
    const std::vector<uint32_t> expected = {TQNetMsgRecordPlayOpenStream, status,
                                            TQNetMsgRecordPlayOpenStreamFail};
    QCOMPARE(t.p.Statuses(), expected);
    QCOMPARE(t.sim.log().count(OnPlayback(121)), size_t(1));
}

void TestRecordPlay::unaskedAcknowledgement()
{
    Rig t;
    QVERIFY(t.Connect());
    t.sim.device(0).faults().armUnaskedReposAck();
    QVERIFY(t.Play(0, At(9, 0, 0), At(9, 0, 2)));
    // Nothing holds the session: the data run to their end.
    QVERIFY(t.p.WaitFor(TQNetMsgRecordPlayNoData, 10000));
    const auto video = OfType(t.p.Frames(), true);
    QVERIFY(!video.empty());
    QCOMPARE(video.back().first, 50u);
}

void TestRecordPlay::neverAcknowledged_reopensAtNewPlace_data()
{
    QTest::addColumn<bool>("streaming");
    QTest::newRow("the device went quiet") << false;
    QTest::newRow("the device streams on") << true;
}

void TestRecordPlay::neverAcknowledged_reopensAtNewPlace()
{
    QFETCH(bool, streaming);
    devsim::DeviceConfig cfg = Device();
    cfg.faults.neverAcknowledge = true;
    Rig t;
    QVERIFY(t.Connect(cfg));
    if (streaming) {
        // At the recording's own rate: data keep coming all the while.
        t.sim.device(0).faults().setPlaybackPace(1);
        QVERIFY(t.Play(2, At(8, 0, 0), At(9, 0, 0)));
        QVERIFY(t.p.WaitFrames(10, 5000));
    } else {
        t.p.SetAccept(false);
        QVERIFY(t.Play(0, At(8, 0, 0), At(8, 0, 20)));
        QVERIFY(t.sim.log().waitFor(OnPlayback(122, 122), 5000));
    }

    const ReposRecordDataReq to{At(8, 0, 15), At(8, 0, 20)};
    const uint64_t began = tq::monotonic_ms();
    TQNetReposRecordData(t.play.rec.handle, &to);
    const uint64_t waited = tq::monotonic_ms() - began;
    // Given up within the receive time-out (by the caller or by the session,
    // whose clock started at the last pack).
    QVERIFY2(waited < DevRecordPlay::kRecvTimeoutMs + 5000, qPrintable(QString::number(waited)));
    // The stream was closed; the next one opens at the new place.
    QVERIFY(t.sim.log().waitForCount(OnPlayback(121), 2, 10000));
    QCOMPARE(t.sim.log().find(OnPlayback(121))[1]["fields"]["start"].asString(),
             std::string("2024-06-03 08:00:15"));
}

void TestRecordPlay::stopReturnsAWaitingReposition()
{
    devsim::DeviceConfig cfg = Device();
    cfg.faults.neverAcknowledge = true;
    Rig t;
    QVERIFY(t.Connect(cfg));
    t.sim.device(0).faults().setPlaybackPace(1);
    QVERIFY(t.Play(2, At(8, 0, 0), At(9, 0, 0)));
    QVERIFY(t.p.WaitFrames(10, 5000));
    // A reposition waits on another thread; the stop returns it at once
    // and goes only once it has left the session.
    const ReposRecordDataReq to{At(8, 30, 0), At(9, 0, 0)};
    tq_event returned(1, 0);
    std::thread caller([&] {
        TQNetReposRecordData(t.play.rec.handle, &to);
        returned.Set();
    });
    QVERIFY(t.sim.log().waitFor(OnPlayback(123), 5000));
    QVERIFY(returned.Wait(0) == 0);
    const uint64_t began = tq::monotonic_ms();
    TQNetStopRecordPlay(&t.play.rec);
    const uint64_t took = tq::monotonic_ms() - began;
    QVERIFY2(took < 3000, qPrintable(QString::number(took)));
    // The call leaves the session before the stop frees it; it may take a
    // moment more to get back to its thread.
    QVERIFY(returned.Wait(5000) == 1);
    caller.join();
    QVERIFY(!t.play.rec.handle);
}

void TestRecordPlay::keyFrameSession()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, Device()));
    Player p;
    TQNetRecordPlayParamEx ex = Request(p, 1, At(8, 0, 2), At(8, 0, 10));
    TQNetRecordPlayParam r{};
    memcpy(&r, &ex, sizeof r);
    void* play = TQNetStartCaptureIFrame(s.conn, &r);
    QVERIFY(play);
    QVERIFY(p.WaitFor(TQNetMsgRecordPlayIFrameEnd, 10000));
    TQNetStopCaptureIFrame(&play);
    QVERIFY(!play);

    const auto frames = p.Frames();
    QCOMPARE(frames.size(), size_t(8));
    for (const Frame& f : frames)
        QCOMPARE(f.type, 'I');
    QCOMPARE(frames.front().time, Us(8, 0, 2));
    QCOMPARE(sim.log().count(OnPlayback(404)), size_t(1));
    QCOMPARE(sim.log().count(OnPlayback(122)), size_t(0));
}

void TestRecordPlay::stopWhileHeld()
{
    Rig t;
    QVERIFY(t.Connect());
    QVERIFY(t.Play(0, At(8, 0, 0), At(8, 0, 20)));
    QVERIFY(t.p.WaitFrames(10, 5000));
    const ReposRecordDataReq to{At(8, 0, 5), At(8, 0, 20)};
    TQNetReposRecordData(t.play.rec.handle, &to);

    const uint64_t began = tq::monotonic_ms();
    TQNetStopRecordPlay(&t.play.rec);
    QVERIFY(!t.play.rec.handle);
    QVERIFY2(tq::monotonic_ms() - began < 100, qPrintable(QString::number(tq::monotonic_ms() - began)));
}

void TestRecordPlay::stopWhileWaitingForLogin()
{
    Rig t;
    QVERIFY(t.Connect());
    QVERIFY(t.sim.device(0).setReachable(false));
    t.sim.device(0).dropConnections();
    QVERIFY(t.s.rec.WaitFor(TQNetMsgConnectClosed, 5000));
    QVERIFY(t.Play(0, At(8, 0, 0), At(8, 0, 20)));
    QVERIFY(t.p.WaitFor(TQNetMsgRecordPlayWaitLogin, 5000));
    TQNetStopRecordPlay(&t.play.rec);
    QVERIFY(!t.play.rec.handle);
    QCOMPARE(t.p.Count(TQNetMsgRecordPlayOpenStream), 0);
}

void TestRecordPlay::pacedByTheDevice_data()
{
    QTest::addColumn<int>("pace");
    QTest::newRow("at the recording's rate") << 1;
    QTest::newRow("four times as fast") << 4;
}

void TestRecordPlay::pacedByTheDevice()
{
    // The two seconds at 09:00, 50 pictures 40 ms apart: the last one cannot
    // come before 49 steps of the paced rate.
    QFETCH(int, pace);
    Rig t;
    QVERIFY(t.Connect());
    t.sim.device(0).faults().setPlaybackPace(pace);
    QVERIFY(t.Play(0, At(9, 0, 0), At(9, 0, 2)));
    QVERIFY(t.p.WaitFor(TQNetMsgRecordPlayNoData, 10000));
    const uint64_t took = t.p.TimeOf(TQNetMsgRecordPlayNoData) - t.p.TimeOf(TQNetMsgRecordPlayOpenStreamSuccess);
    QVERIFY2(took >= uint64_t(49 * 40 / pace - 20), qPrintable(QString::number(took)));
    QVERIFY(Consecutive(OfType(t.p.Frames(), true), 50, Us(9, 0, 0)));
}

void TestRecordPlay::startArguments()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, s, Device()));
    TQNetRecordPlayParamEx r{};
    QVERIFY(!TQNetStartRecordPlayEx(nullptr, &r));
    QVERIFY(!TQNetStartRecordPlayEx(s.conn, nullptr));
    TQNetStopRecordPlay(nullptr);
    _TQ_PREVIEW_ none{nullptr};
    TQNetStopRecordPlay(&none);
    TQNetReqRecordData(nullptr);
    TQNetReposRecordData(nullptr, nullptr);
    TQNetReplayRecordData(nullptr);
    TQNetReqRecordPlayCtrol(nullptr, 1);
}

QTEST_GUILESS_MAIN(TestRecordPlay)
#include "tst_recordplay.moc"
