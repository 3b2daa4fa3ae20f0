// Live streams against the device simulator: one device stream per stream
// identity shared by its clients, a joining client starting at a key frame,
// UDP streams and their close, refusals, reopening after a lost session or a
// device gone silent, and the simulator's clips arriving whole and unchanged
// over TCP and UDP.
#include "AnnexB.h"
#include "DevConnection.h"
#include "DevSim.h"
#include "FrameSource.h"
#include "PreviewRecorder.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

struct _TQ_PREVIEW_ {
    void* handle;
};

namespace {

constexpr uint32_t kTcp = 0;
constexpr uint32_t kUdp = 1;

struct Preview {
    DevConnection* conn = nullptr;
    _TQ_PREVIEW_ record{nullptr};
    ~Preview() { Stop(); }
    bool Start(DevConnection* c, const TQNetPreviewParam& p)
    {
        conn = c;
        record.handle = TQNetStartPreview(c, &p);
        return record.handle != nullptr;
    }
    void Stop() { TQNetStopPreview(conn, &record); }
};

// A simulated device with a logged-in session.
bool LoggedIn(devsim::DevSim& sim, const devsim::DeviceConfig& cfg, TestSession& s)
{
    sim.addDevice(cfg);
    std::string error;
    return sim.start(&error) && s.Start(sim.device(0).port(), "sim-pass", true)
           && s.rec.WaitFor(TQNetMsgLoginSuccess, 5000);
}

bool Contiguous(const std::vector<ReceivedFrame>& f)
{
    for (size_t i = 1; i < f.size(); ++i)
        if (f[i].seq != f[i - 1].seq + 1)
            return false;
    return true;
}

// A client whose data callback, from its first frame on, stays inside until
// the test lets it go: a play instance stuck behind a busy pool.
struct BlockingClient {
    tq_event entered{1, 0};
    tq_event release{1, 0};
    std::atomic<int> calls{0};
    std::atomic<bool> inside{false};

    static bool OnData(void*, uint32_t, void* user)
    {
        auto* self = static_cast<BlockingClient*>(user);
        self->inside = true;
        ++self->calls;
        self->entered.Set();
        self->release.Wait(tq::kWaitForever);
        self->inside = false;
        return true;
    }
    static void OnStatus(uint32_t, void*) {}

    TQNetPreviewParam Param()
    {
        TQNetPreviewParam p{};
        p.channel = 1;
        p.autoreconnect = 1;
        p.dataCallback = &OnData;
        p.statusCallback = &OnStatus;
        p.userParam = this;
        return p;
    }
};

// Runs f on a thread of its own; true when it returned within ms.
bool ReturnsWithin(int ms, const std::function<void()>& f)
{
    auto done = std::make_shared<tq_event>(1, 0);
    std::thread([f, done] {
        f();
        done->Set();
    }).detach();
    return done->Wait(unsigned(ms)) == 1;
}

devsim::RequestLog::Predicate StreamClosed()
{
    return [](const Json::Value& e) {
        return e["event"].asString() == "closed"
               && (e["conn"].asString() == "stream" || e["conn"].asString() == "udp");
    };
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT

private slots:
    void init() { TQNetSetEncription(0); }

    void sharedStream_data();
    void sharedStream();
    void otherIdentity_opensSecondStream_data();
    void otherIdentity_opensSecondStream();
    void stopLastUdpClient_sends83AndWaits();
    void refusal_data();
    void refusal();
    void lostSession_reopensStream();
    void brokenStream_reopensWithBackOff();
    void silentStream_endsAfterItsReceiveTimeOut();
    void callbackUnderWay_holdsOnlyItsOwnClient();
    void clipFrames_data();
    void clipFrames();
    void bitRateAndKeyFrameRequest();
};

void TestPreview::sharedStream_data()
{
    QTest::addColumn<uint>("protocol");
    QTest::newRow("tcp") << uint(kTcp);
    QTest::newRow("udp") << uint(kUdp);
}

void TestPreview::sharedStream()
{
    QFETCH(uint, protocol);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));

    PreviewRecorder a, b;
    Preview pa, pb;
    QVERIFY(pa.Start(s.conn, a.Param(1, 0, protocol, true)));
    // Join in the middle of a group of pictures, so that the newcomer has
    // to wait for the key frame it asks for.
    QVERIFY(a.WaitFrames(6, 5000));
    const size_t from = sim.log().size();
    TQNetPreviewParam joinParam = b.Param(1, 0, protocol, true);
    joinParam.reserved = 0x5A;
    QVERIFY(pb.Start(s.conn, joinParam));
    QCOMPARE(pb.record.handle == pa.record.handle, false);

    Json::Value join;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(87), 3000, from, &join));
    QCOMPARE(join["fields"]["form"].asString(), std::string("join"));
    QCOMPARE(join["fields"]["channel"].asUInt(), 1u);
    QCOMPARE(join["size"].asUInt(), 8u);
    QVERIFY(b.WaitFrames(10, 5000));

    const auto fa = a.Frames();
    const auto fb = b.Frames();
    QCOMPARE(fb.front().type, 'I');
    QVERIFY(Contiguous(fb));
    QVERIFY2(Contiguous(fa), "the first client saw a gap when the second joined");
    QCOMPARE(fa.front().type, 'I');
    // The key frame came on request, well before the clip's next one.
    QVERIFY(fb.front().seq < fa.front().seq + 25);
    // One stream at the device, one open request for it.
    QCOMPARE(sim.device(0).streamCount(), size_t(1));
    QCOMPARE(s.conn->PreviewStreamCount(), size_t(1));
    QCOMPARE(sim.log().count(devsim::RequestLog::ofType(protocol == kUdp ? 82 : 71)), size_t(1));

    // The first client leaving keeps the stream for the second.
    pa.Stop();
    QVERIFY(!pa.record.handle);
    const size_t had = b.Frames().size();
    QVERIFY(b.WaitFrames(had + 5, 3000));
    QCOMPARE(sim.device(0).streamCount(), size_t(1));
    QCOMPARE(s.conn->PreviewClientCount(), 1u);
}

void TestPreview::otherIdentity_opensSecondStream_data()
{
    QTest::addColumn<uint>("protocol2");
    QTest::addColumn<bool>("autoreconnect2");
    QTest::addColumn<int>("type2");
    QTest::newRow("other protocol") << uint(kUdp) << true << 0;
    QTest::newRow("other auto-reconnect") << uint(kTcp) << false << 0;
    QTest::newRow("other stream type") << uint(kTcp) << true << 1;
}

void TestPreview::otherIdentity_opensSecondStream()
{
    QFETCH(uint, protocol2);
    QFETCH(bool, autoreconnect2);
    QFETCH(int, type2);
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));

    PreviewRecorder a, b;
    Preview pa, pb;
    QVERIFY(pa.Start(s.conn, a.Param(0, 0, kTcp, true)));
    QVERIFY(pb.Start(s.conn, b.Param(0, uint8_t(type2), protocol2, autoreconnect2)));
    QVERIFY(a.WaitFrames(3, 5000));
    QVERIFY(b.WaitFrames(3, 5000));
    QCOMPARE(s.conn->PreviewStreamCount(), size_t(2));
    QTRY_COMPARE_WITH_TIMEOUT(sim.device(0).streamCount(), size_t(2), 3000);
    QCOMPARE(sim.log().count(devsim::RequestLog::ofType(87)), size_t(0));
}

void TestPreview::stopLastUdpClient_sends83AndWaits()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));

    auto a = std::make_unique<PreviewRecorder>();
    Preview pa;
    QVERIFY(pa.Start(s.conn, a->Param(2, 1, kUdp, true)));
    QVERIFY(a->WaitFrames(5, 5000));
    Json::Value open;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(82), 1000, 0, &open));

    pa.Stop();
    // The task has ended: nothing reaches the client any more, so it can go.
    a.reset();
    QCOMPARE(s.conn->PreviewStreamCount(), size_t(0));
    Json::Value close;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(83), 3000, 0, &close));
    QCOMPARE(close["size"].asUInt(), 4u);
    QVERIFY(sim.log().waitFor(StreamClosed(), 3000));
    QTRY_COMPARE_WITH_TIMEOUT(sim.device(0).streamCount(), size_t(0), 3000);
}

void TestPreview::refusal_data()
{
    QTest::addColumn<uint>("protocol");
    QTest::addColumn<bool>("autoreconnect");
    QTest::newRow("tcp, retried") << uint(kTcp) << true;
    QTest::newRow("tcp, once") << uint(kTcp) << false;
    QTest::newRow("udp, retried") << uint(kUdp) << true;
}

void TestPreview::refusal()
{
    QFETCH(uint, protocol);
    QFETCH(bool, autoreconnect);
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.profile.maxStreams = 1;
    TestSession s;
    QVERIFY(LoggedIn(sim, cfg, s));

    PreviewRecorder a, b;
    Preview pa, pb;
    QVERIFY(pa.Start(s.conn, a.Param(0, 0, kTcp, true)));
    QVERIFY(a.WaitFrames(1, 5000));
    QVERIFY(pb.Start(s.conn, b.Param(1, 0, protocol, autoreconnect)));
    QVERIFY(b.WaitFor(TQNetMsgPreviewOpenStreamFail, 8000));
    const std::vector<uint32_t> once = {TQNetMsgPreviewOpenStream, TQNetMsgPreviewMaxPrevNumErr,
                                        TQNetMsgPreviewOpenStreamFail};
    auto got = b.Statuses();
    QCOMPARE(std::vector<uint32_t>(got.begin(), got.begin() + 3), once);
    if (!autoreconnect) {
        // The task ended; stopping the client still works and sends nothing.
        QVERIFY(!b.WaitFor(TQNetMsgPreviewOpenStream, 3500, 2));
        return;
    }
    // The device answered with a refusal: 2000 ms, then the pass's own
    // 1000 ms, before the next attempt.
    QVERIFY(b.WaitFor(TQNetMsgPreviewOpenStream, 6000, 2));
    const uint64_t pause = b.TimeOf(TQNetMsgPreviewOpenStream, 2) - b.TimeOf(TQNetMsgPreviewMaxPrevNumErr);
    QVERIFY2(pause >= 2900 && pause < 4500, qPrintable(QString("pause %1 ms").arg(pause)));

    // Once the device has room the retry succeeds.
    pa.Stop();
    QVERIFY(b.WaitFrames(3, 10000));
    QCOMPARE(b.Frames().front().type, 'I');
}

void TestPreview::lostSession_reopensStream()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    PreviewRecorder a;
    Preview pa;
    QVERIFY(pa.Start(s.conn, a.Param(0, 1, kTcp, true)));
    QVERIFY(a.WaitFor(TQNetMsgPreviewOpenStreamSuccess, 5000));
    QVERIFY(a.WaitFrames(2, 5000));

    sim.device(0).dropConnections();
    QVERIFY(a.WaitFor(TQNetMsgPreviewStreamClosed, 5000));
    // The stream may try once more before its connection notices the loss;
    // after the next login it is open again and frames flow.
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 10000, 2));
    QTRY_VERIFY_WITH_TIMEOUT(sim.device(0).streamCount() == 1, 5000);
    const size_t had = a.Frames().size();
    QVERIFY(a.WaitFrames(had + 3, 5000));
    QVERIFY(sim.log().count(devsim::RequestLog::ofType(71)) >= 2);
}

void TestPreview::silentStream_endsAfterItsReceiveTimeOut()
{
    // The device stops sending on its open streams: each ends once it has
    // received nothing for 15 s, over TCP and UDP alike, and opens again by
    // itself when the device sends again.
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    PreviewRecorder tcp, udp;
    Preview pt, pu;
    QVERIFY(pt.Start(s.conn, tcp.Param(0, 0, kTcp, true)));
    QVERIFY(pu.Start(s.conn, udp.Param(1, 0, kUdp, true)));
    QVERIFY(tcp.WaitFrames(3, 5000));
    QVERIFY(udp.WaitFrames(3, 5000));

    sim.device(0).faults().stall(-1);
    const uint64_t stalled = tq::monotonic_ms();
    for (PreviewRecorder* r : {&tcp, &udp}) {
        QVERIFY(r->WaitFor(TQNetMsgPreviewStreamClosed, 25000));
        // The last bytes came at most a frame before the stall.
        const int64_t after = int64_t(r->TimeOf(TQNetMsgPreviewStreamClosed)) - int64_t(stalled);
        QVERIFY2(after >= 14900 && after <= 17000, qPrintable(QString::number(after)));
    }

    sim.device(0).faults().stall(0);
    const size_t tcpHad = tcp.Frames().size();
    const size_t udpHad = udp.Frames().size();
    QVERIFY(tcp.WaitFrames(tcpHad + 3, 10000));
    QVERIFY(udp.WaitFrames(udpHad + 3, 10000));
}

void TestPreview::brokenStream_reopensWithBackOff()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    auto& faults = sim.device(0).faults();
    // Every frame of the device goes out as an invalid pack: each stream
    // ends before its first frame.
    faults.arm(devsim::PackFault::InvalidPack, 1 << 30);
    const size_t from = sim.log().size();
    const auto opens = [&](size_t after) {
        std::vector<int64_t> t;
        for (const Json::Value& e : sim.log().find(devsim::RequestLog::ofType(71), after))
            t.push_back(e["t"].asInt64());
        return t;
    };
    PreviewRecorder a;
    Preview pa;
    QVERIFY(pa.Start(s.conn, a.Param(1, 0, kTcp, true)));
    QVERIFY(sim.log().waitForCount(devsim::RequestLog::ofType(71), 4, 20000, from));
    std::vector<int64_t> t = opens(from);
    // The pauses grow: 1 s, 2 s, 4 s (the device clock may round a little).
    const int64_t pauses[] = {1000, 2000, 4000};
    for (size_t i = 0; i < 3; ++i)
        QVERIFY2(t[i + 1] - t[i] >= pauses[i] - 20,
                 qPrintable(QStringLiteral("pause %1: %2 ms").arg(i).arg(t[i + 1] - t[i])));
    QVERIFY(std::count_if(t.begin(), t.end(), [&](int64_t x) { return x < t[0] + 3000; }) <= 3);

    // A stream that delivered a few frames and broke again keeps the
    // longest pause (only a pass that stayed healthy for a while starts the
    // pauses over).
    faults.reset();
    QVERIFY(a.WaitFrames(3, 15000));
    const size_t again = sim.log().size();
    faults.arm(devsim::PackFault::InvalidPack, 1 << 30);
    QVERIFY(sim.log().waitForCount(devsim::RequestLog::ofType(71), 2, 20000, again));
    t = opens(again);
    const int64_t pause = t[1] - t[0];
    QVERIFY2(pause >= 4980, qPrintable(QString::number(pause)));
}

void TestPreview::callbackUnderWay_holdsOnlyItsOwnClient()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    BlockingClient stuck;
    Preview ps;
    QVERIFY(ps.Start(s.conn, stuck.Param()));
    QVERIFY(stuck.entered.Wait(5000));

    // While one client's callback is inside, others join and leave the same
    // stream, and the connection answers.
    PreviewRecorder other;
    auto po = std::make_shared<Preview>();
    const bool joined = ReturnsWithin(5000, [&] { po->Start(s.conn, other.Param(1, 0, kTcp, true)); });
    const bool left = joined && ReturnsWithin(5000, [po] { po->Stop(); });
    const bool counted = ReturnsWithin(5000, [&] { s.conn->PreviewStreamCount(); });
    if (!joined || !left || !counted)
        stuck.release.Set(); // lets the test end; the failure stands
    QVERIFY2(joined, "a new client waited for another client's callback");
    QVERIFY2(left, "a leaving client waited for another client's callback");
    QVERIFY(counted);

    // The stuck client's own stop waits for its callback.
    std::atomic<bool> insideWhenStopped{true};
    tq_event stopped(1, 0);
    std::thread stopper([&] {
        ps.Stop();
        insideWhenStopped = stuck.inside.load();
        stopped.Set();
    });
    QCOMPARE(stopped.Wait(300), 0); // still inside: the stop cannot be over
    stuck.release.Set();
    QVERIFY(stopped.Wait(5000));
    stopper.join();
    QVERIFY(!insideWhenStopped.load());
}

void TestPreview::clipFrames_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<uint>("protocol");
    QTest::addColumn<int>("codec");
    QTest::newRow("H.264 D1, tcp") << "h264_d1.264" << uint(kTcp) << 1;
    QTest::newRow("H.264 D1, udp") << "h264_d1.264" << uint(kUdp) << 1;
    QTest::newRow("H.265 D1, tcp") << "h265_d1.265" << uint(kTcp) << 8;
    QTest::newRow("H.265 D1, udp") << "h265_d1.265" << uint(kUdp) << 8;
    QTest::newRow("H.265 1080p, tcp") << "h265_1080p.265" << uint(kTcp) << 8;
}

void TestPreview::clipFrames()
{
    QFETCH(QString, clip);
    QFETCH(uint, protocol);
    QFETCH(int, codec);
    const std::string name = clip.toStdString();
    const std::string path = tqtest::FixturePath(name);
    const auto units = tqtest::SplitAccessUnits(tqtest::ReadFile(path), tqtest::CodecOfFile(path));
    QVERIFY2(units.size() == 50, path.c_str());

    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.streams[0].clip = name;
    cfg.streams[0].fps = 100; // the clip four times faster: the test is about bytes
    TestSession s;
    QVERIFY(LoggedIn(sim, cfg, s));

    PreviewRecorder a;
    a.keepPayload = true;
    Preview pa;
    QVERIFY(pa.Start(s.conn, a.Param(0, 0, protocol, true)));
    // More than one pass of the clip, across its loop.
    QVERIFY(a.WaitFrames(70, 20000));
    pa.Stop();

    const auto frames = a.Frames();
    QVERIFY(Contiguous(frames));
    for (const ReceivedFrame& f : frames) {
        const auto& au = units[(f.seq - 1) % units.size()];
        QCOMPARE(f.type, au.key ? 'I' : 'P');
        QCOMPARE(int(f.codec), codec);
        QVERIFY2(f.payload == au.bytes,
                 qPrintable(QString("frame %1 differs from its access unit").arg(f.seq)));
    }
}

void TestPreview::bitRateAndKeyFrameRequest()
{
    devsim::DevSim sim;
    TestSession s;
    QVERIFY(LoggedIn(sim, devsim::MakeTestDevice("admin", "sim-pass"), s));
    PreviewRecorder a;
    Preview pa;
    QVERIFY(pa.Start(s.conn, a.Param(3, 0, kTcp, true)));
    QVERIFY(a.WaitFrames(30, 5000));
    // The D1 clip is about 1.1 Mbit/s; the rate is of the last period.
    const uint64_t rate = TQNetGetPreviewBitRate(s.conn, pa.record.handle);
    QVERIFY2(rate > 200000 && rate < 20000000, qPrintable(QString::number(rate)));
    QCOMPARE(TQNetGetPreviewBitRate(s.conn, nullptr), uint64_t(0));
    QCOMPARE(TQNetGetPreviewBitRate(nullptr, pa.record.handle), uint64_t(0));

    QVERIFY(TQNetForceIFrame(s.conn, 3, 0));
    Json::Value req;
    QVERIFY(sim.log().waitFor(devsim::RequestLog::ofType(87), 3000, 0, &req));
    QCOMPARE(req["fields"]["form"].asString(), std::string("iframe"));
    QCOMPARE(req["size"].asUInt(), 12u);

    // A record whose handle is null is left alone.
    _TQ_PREVIEW_ empty{nullptr};
    TQNetStopPreview(s.conn, &empty);
    TQNetStopPreview(s.conn, nullptr);
    QCOMPARE(s.conn->PreviewStreamCount(), size_t(1));
}

QTEST_GUILESS_MAIN(TestPreview)
#include "tst_preview.moc"
