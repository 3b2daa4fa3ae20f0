// Two-way talk end to end on the PulseAudio null sink: the simulated
// device's 1 kHz tone comes in through the network talk session, plays
// through the talk instance and is heard on the sink; the microphone's
// frames reach the device whole, with their packet heads.
#include "DevSim.h"
#include "PulseMonitor.h"
#include "TQNet.h"
#include "TQPlay.h"
#include "TestSession.h"
#include "ToneMeter.h"

#include <QtTest>

#include <algorithm>

struct _TQ_DUALTALk_ {
    void* handle;
};

namespace {

// The glue the application's adapter makes: device audio into the talk
// instance, microphone frames into the talk session.
bool IntoTalkInstance(void* data, uint32_t length, void* instance)
{
    if (data)
        TQPlayInputNetFrame(instance, static_cast<__TQ_FRAME_S__*>(data), int(length));
    return true;
}

int IntoTalkSession(int length, const char* frame, void* session)
{
    TQNetSendDualtalkData(session, frame, uint32_t(length));
    return 0;
}

bool IsMicrophoneFrame(const Json::Value& e)
{
    return e["conn"].asString() == "talk" && e["event"].asString() == "frame" &&
           e["frameType"].asString() == "A" && e["codec"].asUInt() == 1 && e["payload"].asUInt() == 968 &&
           e["packetLength"].asUInt() == 484 && e["sampleRate"].asUInt() == 8000 &&
           e["packetHeads"].asBool();
}

} // namespace

class TestTalkAudio : public QObject {
    Q_OBJECT

private slots:
    void deviceHeardAndMicrophoneSent();
};

void TestTalkAudio::deviceHeardAndMicrophoneSent()
{
    tqtest::PulseMonitor monitor;
    if (!monitor.ok())
        QSKIP(qPrintable("no PulseAudio server with the null sink tq_null: " + QString::fromStdString(monitor.error())));
    TQNetSetEncription(0);
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass"));
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    TestSession s;
    QVERIFY(s.Start(sim.device(0).port(), "sim-pass", false));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    void* talk = TQPlayCreatePlayInstance(TQPLAY_DUAL_TALK);
    TQNetDualtalkParam p{};
    p.dataCallback = &IntoTalkInstance;
    p.userParam = talk;
    _TQ_DUALTALk_ session{TQNetStartDualtalk(s.conn, &p)};
    QVERIFY(session.handle);
    AudioTalkConfig_t config{8000, 16, 3};
    QCOMPARE(TQPlayStartDualTalk(talk, &config), 0);
    QCOMPARE(TQPlayRegisterSetDualCallback(talk, &IntoTalkSession, session.handle), 0);

    monitor.Flush();
    const std::vector<int16_t> heard = monitor.Read(1500);
    const auto tones = tqtest::LoudBlockTones(heard, 800, tqtest::PulseMonitor::kRate, {500, 1000, 2000}, 300);
    QVERIFY2(std::count(tones.begin(), tones.end(), 1000.0) >= 8, qPrintable(QString("%1 blocks of sound").arg(tones.size())));
    QCOMPARE(std::count(tones.begin(), tones.end(), 500.0) + std::count(tones.begin(), tones.end(), 2000.0), 0L);

    QVERIFY(sim.log().waitForCount(&IsMicrophoneFrame, 3, 5000));
    // Every frame that reached the device is a whole microphone frame.
    QCOMPARE(sim.log().count([](const Json::Value& e) {
                 return e["conn"].asString() == "talk" && e["event"].asString() == "frame" && !IsMicrophoneFrame(e);
             }),
             size_t(0));

    TQNetStopDualtalk(&session);
    QCOMPARE(TQPlayStopDualTalk(talk), 0);
    TQPlayDestroyPlayInstance(talk);
}

QTEST_GUILESS_MAIN(TestTalkAudio)
#include "tst_talk_audio.moc"
