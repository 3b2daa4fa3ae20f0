// tqadapter_demo logs in to a simulated device through the adapter and shows
// its live stream (headless: the pictures are decoded, not drawn).
#include "DevSim.h"

#include <QProcess>
#include <QtTest>

// Starts the demo as a child process against a simulator living in this process, then judges it by
// exit code and printed lines. While waitForFinished blocks, this thread runs no event loop, so
// the simulator has to serve the demo without it.
class TestAdapterDemo : public QObject {
    Q_OBJECT

private slots:
    void demo_logsInAndShowsTheStream();
};

void TestAdapterDemo::demo_logsInAndShowsTheStream()
{
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "demo-pass"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());

    QProcess demo;
    demo.setProcessChannelMode(QProcess::MergedChannels);
    demo.start(qEnvironmentVariable("TQ_BUILD_DIR") + "/bin/tqadapter_demo",
               {"--port", QString::number(sim.device(0).port()), "--password", "demo-pass",
                "--channel", "2", "--stream", "sub", "--until-shown", "--seconds", "60"});
    // The 90 seconds outlast the 60 passed to the demo, so its output can still be read below.
    QVERIFY2(demo.waitForFinished(90000), "the demo did not end");
    const QByteArray out = demo.readAll();
    QVERIFY2(demo.exitStatus() == QProcess::NormalExit && demo.exitCode() == 0, out.constData());
    QVERIFY2(out.contains("status 101 logged in"), out.constData());
    QVERIFY2(out.contains("device \"test device\", 4 channels"), out.constData());
    QVERIFY2(out.contains("live preview of channel 2 started"), out.constData());
    QVERIFY2(out.contains("showing 352x288"), out.constData());
    QVERIFY2(out.contains("stopped: pictures were shown"), out.constData());
    // Checked after the demo has exited: a stream still counted here was left open on the device.
    QCOMPARE(sim.device(0).streamCount(), size_t(0));
}

QTEST_GUILESS_MAIN(TestAdapterDemo)
#include "tst_adapter_demo.moc"
