// Both SDKs joined the way the application's adapter joins them, with a
// decoder that takes 40 ms a picture and a simulator that sends as fast as
// it is let: a live stream keeps playing for half a minute of its time and
// stops at once; a remote playback goes round after round of "pause" when
// its queue is full and "go on" when decoding has drained it, and stops in
// the middle of a round at once.
#include "Audio/AudioOutputFactory.h"
#include "Audio/FakePcmDevice.h"
#include "DevSim.h"
#include "SlowDecoder.h"
#include "TQNet.h"
#include "TQPlay.h"
#include "TestSession.h"

#include <QtTest>

#include <atomic>

struct _TQ_PREVIEW_ {
    void* handle;
};

namespace {

devsim::DeviceConfig Device()
{
    devsim::DeviceConfig c = devsim::MakeTestDevice();
    c.streams[0].clip = "h264_cif.264";
    c.streams[0].audio = "sine_alaw.raw";
    c.recordings = {{0, "2024-06-03 08:00:00", "2024-06-03 09:00:00", 1, 0}};
    return c;
}

// A play instance with a view that decodes slowly.
void* SlowInstance(int kind, void* view)
{
    TQSetDecoderFactory(&tqtest::MakeSlowDecoder);
    void* h = TQPlayCreatePlayInstance(kind);
    TQSetDecoderFactory(nullptr);
    if (h)
        TQPlaySetPlayWnd(h, view);
    return h;
}

// The sessions' statuses reach the connection's recorder with the
// session's user pointer: the glue records them too.
struct Live : StatusRecorder {
    void* instance = nullptr;

    static bool OnData(void* data, uint32_t length, void* user)
    {
        auto* self = static_cast<Live*>(static_cast<StatusRecorder*>(user));
        TQPlayInputNetFrame(self->instance, static_cast<__TQ_FRAME_S__*>(data), int(length));
        return true;
    }
};

// The playback glue: a refused frame holds the device back; message 1 asks
// the session for more.
struct Playback : StatusRecorder {
    void* instance = nullptr;
    std::atomic<void*> session{nullptr};

    static bool OnData(void* data, uint32_t length, void* user)
    {
        auto* self = static_cast<Playback*>(static_cast<StatusRecorder*>(user));
        return TQPlayInputNetFrame(self->instance, static_cast<__TQ_FRAME_S__*>(data), int(length)) != -1;
    }
    static void OnMessage(unsigned code, void* user)
    {
        auto* self = static_cast<Playback*>(user);
        if (code == 1)
            TQNetReqRecordData(self->session.load());
    }
};

devsim::RequestLog::Predicate OnPlayback(int type, int subtype)
{
    return [=](const Json::Value& e) {
        return e["conn"].asString() == "playback" && e.isMember("type") && e["type"].asInt() == type
               && e["subtype"].asInt() == subtype;
    };
}

} // namespace

class TestSlowDecoderStreams : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TQSetAudioOutputFactory(&fakepcm::MakeOutput);
        QCOMPARE(TQPlayInitPlayLib(nullptr, 0, nullptr), 0);
        TQNetSetEncription(0);
    }
    void init() { TQPlayClearFlag(1); }

    void liveKeepsPlayingAndStopsAtOnce();
    void playbackRoundsOfPauseAndGoOn();
};

void TestSlowDecoderStreams::liveKeepsPlayingAndStopsAtOnce()
{
    devsim::DevSim sim;
    sim.addDevice(Device());
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    sim.device(0).faults().setPace(0);
    TestSession s;
    QVERIFY(s.Start(sim.device(0).port(), "sim-pass", true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    int view = 0;
    Live glue;
    void* h = glue.instance = SlowInstance(TQPLAY_LIVE_STREAM, &view);
    QVERIFY(h);
    QCOMPARE(TQPlayStartPlay(h), 0);
    TQNetPreviewParam p{};
    p.channel = 0;
    p.dataCallback = &Live::OnData;
    p.userParam = static_cast<StatusRecorder*>(&glue);
    _TQ_PREVIEW_ live{TQNetStartPreview(s.conn, &p)};
    QVERIFY(live.handle);

    // Half a minute of the stream's time is shown, however far the sender
    // runs ahead of the decoder.
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayGetCurPlayedTime(h) != 0, 10000);
    const uint64_t first = TQPlayGetCurPlayedTime(h);
    QTRY_VERIFY_WITH_TIMEOUT(TQPlayGetCurPlayedTime(h) >= first + 30000000u, 60000);

    QElapsedTimer stopping;
    stopping.start();
    TQNetStopPreview(s.conn, &live);
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
    QVERIFY2(stopping.elapsed() < 2000, qPrintable(QString::number(stopping.elapsed())));
}

void TestSlowDecoderStreams::playbackRoundsOfPauseAndGoOn()
{
    devsim::DevSim sim;
    sim.addDevice(Device());
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    TestSession s;
    QVERIFY(s.Start(sim.device(0).port(), "sim-pass", true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    int view = 0;
    Playback play;
    play.instance = SlowInstance(TQPLAY_REMOTE_PLAYBACK, &view);
    QVERIFY(play.instance);
    QCOMPARE(TQPlayStartPlay(play.instance), 0);
    TQPlaySetCallbackMessageEx(play.instance, &Playback::OnMessage, &play);
    TQNetRecordPlayParamEx r{};
    r.channel = 0;
    r.recordType = 0xFFFFFFFFu;
    r.start = TQNetRecordTime{2024, 6, 3, 8, 0, 0, 0};
    r.end = TQNetRecordTime{2024, 6, 3, 9, 0, 0, 0};
    r.dataCallback = &Playback::OnData;
    r.userParam = static_cast<StatusRecorder*>(&play);
    _TQ_PREVIEW_ record{TQNetStartRecordPlayEx(s.conn, &r)};
    QVERIFY(record.handle);
    play.session = record.handle;

    // The opening request counts as the first "go on". A round lasts as long
    // as the pictures queued take to show (seconds, more on a busy machine);
    // the watchdog only catches a playback that stalls.
    const devsim::RequestLog& log = sim.log();
    for (size_t round = 1; round <= 5; ++round) {
        QVERIFY2(log.waitForCount(OnPlayback(122, 122), round, 60000),
                 qPrintable(QString("no pause in round %1").arg(round)));
        QVERIFY2(log.waitForCount(OnPlayback(122, 121), round + 1, 60000),
                 qPrintable(QString("no request for more in round %1").arg(round)));
    }

    // Stopped while the device sends again, in the adapter's order: the
    // instance first, so that no "go on" reaches a freed session.
    QElapsedTimer stopping;
    stopping.start();
    TQPlayStopPlay(play.instance);
    TQNetStopRecordPlay(&record);
    TQPlayDestroyPlayInstance(play.instance);
    QVERIFY2(stopping.elapsed() < 2000, qPrintable(QString::number(stopping.elapsed())));
}

QTEST_GUILESS_MAIN(TestSlowDecoderStreams)
#include "tst_slow_decoder_streams.moc"
