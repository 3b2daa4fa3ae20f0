// Heartbeats against the device simulator: any message from the device keeps
// a session alive; a silent device ends it within the heartbeat window and
// the connection comes back by itself.
#include "DevConnection.h"
#include "DevSim.h"
#include "StatusRecorder.h"
#include "TQNet.h"

#include <QtTest>

class TestDevSimHeartbeat : public QObject {
    Q_OBJECT

private slots:
    void silentDevice_sessionEndsAndReconnects();
};

void TestDevSimHeartbeat::silentDevice_sessionEndsAndReconnects()
{
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    devsim::SimDevice& dev = sim.device(0);

    StatusRecorder rec;
    static char host[] = "127.0.0.1";
    static char user[] = "admin";
    static char password[] = "sim-pass";
    TQNetConnectionParam p{};
    p.host = host;
    p.port = dev.port();
    p.user = user;
    p.password = password;
    p.userParam = &rec;
    p.autoReconnect = 1;
    p.statusCallback = &StatusRecorder::OnStatus;
    DevConnection* conn = TQNetConnectionStart(&p);
    QVERIFY(conn);
    QVERIFY(rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    // Heartbeats go unanswered but reports keep coming: the session lives
    // past the 25 s a silent one would.
    dev.faults().update([](devsim::FaultSettings& f) { f.noHeartbeatReply = true; });
    const uint64_t t0 = tq::monotonic_ms();
    uint64_t lastReport = t0;
    while (tq::monotonic_ms() - t0 < 28000) {
        QCOMPARE(dev.sendReport(191, {}), 1);
        lastReport = tq::monotonic_ms();
        QVERIFY(!rec.WaitFor(TQNetMsgConnectClosed, 4000));
    }
    QVERIFY(sim.log().count(devsim::RequestLog::ofType(32)) >= 5);

    // Now nothing at all: the session ends 20 to 25 s after the last message.
    dev.faults().setSilent(true);
    QVERIFY(rec.WaitFor(TQNetMsgConnectClosed, 30000));
    const uint64_t silentFor = rec.TimeOf(TQNetMsgConnectClosed) - lastReport;
    QVERIFY2(silentFor >= 19500 && silentFor <= 26000, qPrintable(QString::number(silentFor)));

    // The device talks again: the connection comes back without a new resolution.
    dev.faults().reset();
    QVERIFY(rec.WaitFor(TQNetMsgLoginSuccess, 25000, 2));
    QCOMPARE(conn->ResolutionCount(), 1u);
    TQNetConnectionStop(&conn);
}

QTEST_GUILESS_MAIN(TestDevSimHeartbeat)
#include "tst_devsim_heartbeat.moc"
