// Devices reached by a tunnel of the stand-in kit against the device
// simulator: every tunnel login type logs in through a forwarded local port
// and a live stream arrives unchanged through it; the relay mark; the tunnel
// ends with the connection; without a settings file, or with an ID the kits
// cannot take, no tunnel opens and the connection says so every time.
#include "AnnexB.h"
#include "DevConnection.h"
#include "DevSim.h"
#include "FrameSource.h"
#include "PreviewRecorder.h"
#include "TestSession.h"
#include "TQNet.h"
#include "p2p/P2PSettings.h"
#include "p2p/P2PStandIn.h"

#include <QtTest>

#include <arpa/inet.h>
#include <fstream>
#include <sys/socket.h>
#include <unistd.h>

struct _TQ_PREVIEW_ {
    void* handle;
};

namespace {

using Statuses = std::vector<uint32_t>;

const char kId[] = "TUN-0001";

// Connects to address:port; true when something listens there.
bool Reachable(const char* address, uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    inet_pton(AF_INET, address, &a.sin_addr);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

} // namespace

class TestTunnels : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void login_data();
    void login();
    void withoutSettings_failsEveryTime();
    void otherLoginTypes_neverConnect_data();
    void otherLoginTypes_neverConnect();
    void longId_refusedNotCut_data();
    void longId_refusedNotCut();

private:
    void WriteSettings(const std::string& text);
    bool StartById(TestSession& s, const char* id, uint32_t type, uint16_t port, bool autoReconnect);

    QTemporaryDir m_dir;
    std::string m_id;
};

void TestTunnels::init()
{
    TQNetSetEncription(0);
    QVERIFY(m_dir.isValid());
}

void TestTunnels::cleanup()
{
    tqnet::p2p::P2PSettings::SetPath(std::string());
}

void TestTunnels::WriteSettings(const std::string& text)
{
    const std::string path = m_dir.filePath("tqnet_p2p.ini").toStdString();
    std::ofstream(path) << text;
    tqnet::p2p::P2PSettings::SetPath(path);
}

bool TestTunnels::StartById(TestSession& s, const char* id, uint32_t type, uint16_t port,
                            bool autoReconnect)
{
    m_id = id;
    return s.Start(port, "sim-pass", autoReconnect, [&](TQNetConnectionParamEx& p) {
        p.host = &m_id[0];
        p.loginType = type;
    });
}

void TestTunnels::login_data()
{
    QTest::addColumn<uint>("type");
    QTest::addColumn<bool>("givePort");
    QTest::addColumn<bool>("relay");
    QTest::newRow("first kit") << uint(TQNetLoginTunnelA) << true << false;
    QTest::newRow("second kit, media port asked of the device") << uint(TQNetLoginTunnelB) << false << false;
    QTest::newRow("second kit, other service, port given") << uint(TQNetLoginTunnelB2) << true << false;
    QTest::newRow("third kit, direct") << uint(TQNetLoginTunnelC) << true << false;
    QTest::newRow("third kit, relayed") << uint(TQNetLoginTunnelC) << true << true;
}

void TestTunnels::login()
{
    QFETCH(uint, type);
    QFETCH(bool, givePort);
    QFETCH(bool, relay);

    const std::string clip = "h264_d1.264";
    const std::string path = tqtest::FixturePath(clip);
    const auto units = tqtest::SplitAccessUnits(tqtest::ReadFile(path), tqtest::CodecOfFile(path));
    QVERIFY2(units.size() == 50, path.c_str());

    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass");
    cfg.profile.deviceId = kId;
    cfg.probePort = 0;
    cfg.streams[0].clip = clip;
    cfg.streams[0].fps = 100; // the test is about bytes
    sim.addDevice(cfg);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    const uint16_t devicePort = sim.device(0).port();
    // The device is known by the port it would have behind the tunnel (6001);
    // its probe port 50000 is the simulator's probe.
    WriteSettings(std::string("[device]\nid = ") + kId + "\nhost = 127.0.0.1\nport.6001 = "
                  + std::to_string(devicePort) + "\nport.50000 = "
                  + std::to_string(sim.device(0).probePort()) + "\nrelay = " + (relay ? "true" : "false")
                  + "\n");

    TestSession s;
    QVERIFY(StartById(s, kId, type, givePort ? 6001 : 0, true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 15000));
    QCOMPARE(s.rec.Statuses(), (Statuses{relay ? uint32_t(TQNetTypeP2PRelay) : uint32_t(TQNetTypeP2P),
                                         TQNetMsgConnectStart, TQNetMsgConnectSuccess,
                                         TQNetMsgLoginRequest, TQNetMsgLoginSuccess}));
    if (!givePort)
        QCOMPARE(sim.log().count([](const Json::Value& e) { return e["event"] == "probe"; }), size_t(1));

    std::string host;
    uint16_t local = 0;
    s.conn->Address(host, local);
    QCOMPARE(host, std::string("127.0.0.1"));
    QVERIFY(local != devicePort && local != 6001);
    // The tunnel is this machine's own: its port listens on 127.0.0.1 only.
    QVERIFY(Reachable("127.0.0.1", local));
    QVERIFY(!Reachable("127.0.0.2", local));

    // A live stream opens its own connection through the same tunnel.
    PreviewRecorder a;
    a.keepPayload = true;
    const TQNetPreviewParam param = a.Param(0, 0, 0, true);
    _TQ_PREVIEW_ preview{TQNetStartPreview(s.conn, &param)};
    QVERIFY(preview.handle);
    QVERIFY(a.WaitFrames(60, 20000));
    TQNetStopPreview(s.conn, &preview);
    for (const ReceivedFrame& f : a.Frames()) {
        const auto& au = units[(f.seq - 1) % units.size()];
        QCOMPARE(f.type, au.key ? 'I' : 'P');
        QVERIFY2(f.payload == au.bytes, qPrintable(QString("frame %1 differs").arg(f.seq)));
    }

    // The tunnel ends with the connection.
    QVERIFY(tqnet::p2p::StandInOpenMappings() > 0);
    TQNetConnectionStop(&s.conn);
    QTRY_COMPARE(tqnet::p2p::StandInOpenMappings(), 0);
    QTRY_VERIFY(!Reachable("127.0.0.1", local));
}

void TestTunnels::withoutSettings_failsEveryTime()
{
    tqnet::p2p::P2PSettings::SetPath(m_dir.filePath("missing.ini").toStdString());
    TestSession a, b, c;
    QVERIFY(StartById(a, kId, TQNetLoginTunnelA, 6001, true));
    QVERIFY(StartById(b, kId, TQNetLoginTunnelB, 0, true));
    QVERIFY(StartById(c, kId, TQNetLoginTunnelC, 6001, true));
    for (TestSession* s : {&a, &b, &c}) {
        // A failed resolution is tried again after its pause, and again fails.
        QVERIFY(s->rec.WaitFor(TQNetMsgConnectFail, 12000, 2));
        QCOMPARE(s->rec.Count(TQNetMsgConnectStart), 0);
        QVERIFY(s->conn->ResolutionCount() >= 2);
    }
    for (TestSession* s : {&a, &b, &c}) {
        const uint64_t t0 = tq::monotonic_ms();
        TQNetConnectionStop(&s->conn);
        const uint64_t took = tq::monotonic_ms() - t0;
        QVERIFY2(took < 100, qPrintable(QString("the stop took %1 ms").arg(took)));
    }
    QCOMPARE(tqnet::p2p::StandInOpenMappings(), 0);
}

void TestTunnels::otherLoginTypes_neverConnect_data()
{
    QTest::addColumn<uint>("type");
    for (uint t : {3u, 4u, 6u, 8u, 11u})
        QTest::newRow(qPrintable(QString("type %1").arg(t))) << t;
}

void TestTunnels::otherLoginTypes_neverConnect()
{
    QFETCH(uint, type);
    TestSession s;
    QVERIFY(StartById(s, kId, type, 6001, false));
    QVERIFY(s.rec.WaitFor(TQNetMsgConnectFail, 5000));
    TQNetConnectionStop(&s.conn); // waits for the task, which ends after the failure
    QCOMPARE(s.rec.Statuses(), Statuses{TQNetMsgConnectFail});
}

void TestTunnels::longId_refusedNotCut_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("63 characters") << 63;
    QTest::newRow("64 characters") << 64;
}

void TestTunnels::longId_refusedNotCut()
{
    QFETCH(int, length);
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    // Only the 63-character ID names a device: a 64-character ID cut to 63
    // would reach it.
    const std::string id63(63, 'L');
    WriteSettings("[device]\nid = " + id63 + "\nhost = 127.0.0.1\n");
    const std::string id(size_t(length), 'L');
    TestSession s;
    QVERIFY(StartById(s, id.c_str(), TQNetLoginTunnelA, sim.device(0).port(), false));
    if (length == 63) {
        QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 10000));
    } else {
        QVERIFY(s.rec.WaitFor(TQNetMsgConnectFail, 5000));
        TQNetConnectionStop(&s.conn);
        QCOMPARE(s.rec.Statuses(), Statuses{TQNetMsgConnectFail});
        QCOMPARE(sim.log().count(devsim::RequestLog::ofType(31)), size_t(0));
    }
}

QTEST_GUILESS_MAIN(TestTunnels)
#include "tst_tunnels.moc"
