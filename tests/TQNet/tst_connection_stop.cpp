// A connection stopped and freed while its owner still holds playbacks,
// downloads, talks or upgrades of it: the stop ends every one of them and
// waits for their tasks before the connection's memory goes, and what the
// owner or its player does with them afterwards (asking for data, sending
// microphone frames, stopping them) touches nothing freed.
#include "DevDownloadRecord.h"
#include "DevDualtalk.h"
#include "DevRecordPlay.h"
#include "DevRemoteUpgrade.h"
#include "DevSim.h"
#include "FrameWriter.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <thread>

struct _TQ_PREVIEW_ {
    void* handle;
};
struct _TQ_DUALTALk_ {
    void* handle;
};

namespace {

TQNetRecordTime At(int h, int m, int s)
{
    return TQNetRecordTime{2024, 6, 3, uint8_t(h), uint8_t(m), uint8_t(s), 0};
}

devsim::DeviceConfig Device()
{
    devsim::DeviceConfig c = devsim::MakeTestDevice();
    c.streams[0].clip = "h264_cif.264";
    c.streams[0].audio = "sine_alaw.raw";
    c.recordings = {{0, "2024-06-03 08:00:00", "2024-06-03 09:00:00", 1, 0}};
    // Downloads and upgrades that last long enough to be cut.
    c.downloadSpeed = 1;
    c.upgrade.bytesPerSecond = 64 * 1024;
    return c;
}

// Takes every frame; statuses come through the connection's callback.
struct Player : StatusRecorder {
    std::atomic<int> frames{0};
    static bool OnData(void* data, uint32_t, void* user)
    {
        if (data)
            ++static_cast<Player*>(static_cast<StatusRecorder*>(user))->frames;
        return true;
    }
};

bool NoData(void*, uint32_t, void*)
{
    return true;
}

struct Reports : StatusRecorder {
    static void OnDownload(uint32_t status, uint32_t, uint32_t, void* user)
    {
        OnStatus(status, user);
    }
    static void OnUpgrade(uint32_t status, uintptr_t, void* user) { OnStatus(status, user); }
};

devsim::RequestLog::Predicate Logged(const char* conn, int type)
{
    return [=](const Json::Value& e) {
        return e["conn"].asString() == conn && e.isMember("type") && e["type"].asInt() == type;
    };
}

void* StartPlayback(DevConnection* conn, Player& p)
{
    TQNetRecordPlayParamEx r{};
    r.channel = 0;
    r.recordType = 0xFF;
    r.start = At(8, 0, 0);
    r.end = At(9, 0, 0);
    r.dataCallback = &Player::OnData;
    r.userParam = static_cast<StatusRecorder*>(&p);
    return TQNetStartRecordPlayEx(conn, &r);
}

enum class Kind { Playback, Download, Talk, Upgrade };

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestConnectionStop : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void init() { TQNetSetEncription(0); }

    void freedUnderRunningSessions_data();
    void freedUnderRunningSessions();
    void freedWhileTheOwnerStopsThem();

private:
    QTemporaryDir m_dir;
};

void TestConnectionStop::freedUnderRunningSessions_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("state");
    QTest::newRow("playback receiving") << Kind::Playback << "receiving";
    // The device closes each stream after a few frames: the session is
    // opening its stream again and again.
    QTest::newRow("playback reopening its stream") << Kind::Playback << "reopening";
    QTest::newRow("playback waiting for the login") << Kind::Playback << "logged out";
    QTest::newRow("download receiving") << Kind::Download << "receiving";
    QTest::newRow("talk open") << Kind::Talk << "receiving";
    QTest::newRow("camera upgrade sending") << Kind::Upgrade << "receiving";
}

void TestConnectionStop::freedUnderRunningSessions()
{
    QFETCH(Kind, kind);
    QFETCH(QString, state);

    devsim::DevSim sim;
    sim.addDevice(Device());
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    TestSession s;
    QVERIFY(s.Start(sim.device(0).port(), "sim-pass", true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));
    if (state == "reopening")
        sim.device(0).faults().armCloseAfter(5, 100000);
    if (state == "logged out") {
        QVERIFY(sim.device(0).setReachable(false));
        sim.device(0).dropConnections();
        QVERIFY(s.rec.WaitFor(TQNetMsgConnectClosed, 5000));
    }

    Player player;
    Reports reports;
    _TQ_PREVIEW_ play{nullptr};
    _TQ_DUALTALk_ talk{nullptr};
    void* download = nullptr;
    void* upgrade = nullptr;
    std::vector<char> paths(TQNET_PATH_SLOT, 0);
    RecordDetailRsp span{};
    QByteArray firmware;
    std::function<bool(unsigned)> ended;

    switch (kind) {
    case Kind::Playback:
        play.handle = StartPlayback(s.conn, player);
        QVERIFY(play.handle);
        ended = [&](unsigned ms) { return static_cast<DevRecordPlay*>(play.handle)->WaitEnded(ms); };
        if (state == "receiving")
            QVERIFY(sim.log().waitFor(Logged("playback", 122), 5000));
        else if (state == "reopening")
            QVERIFY(sim.log().waitForCount(Logged("playback", 121), 3, 10000));
        else
            QVERIFY(player.WaitFor(TQNetMsgRecordPlayWaitLogin, 5000));
        break;
    case Kind::Download: {
        const QByteArray file = m_dir.filePath("cut.mp4").toLocal8Bit();
        memcpy(paths.data(), file.constData(), size_t(file.size()));
        span.size = 28;
        span.start = At(8, 0, 0);
        span.end = At(9, 0, 0);
        span.info = 1;
        span.length = 1000000; // progress after the first few kilobytes
        TQNetDownloadRecordParamEx p{};
        p.records = &span;
        p.paths = paths.data();
        p.count = 1;
        p.spanOption = 1;
        p.callback = &Reports::OnDownload;
        p.userParam = static_cast<StatusRecorder*>(&reports);
        download = TQNetStartDownloadRecordEx(s.conn, &p);
        QVERIFY(download);
        ended = [&](unsigned ms) { return static_cast<DevDownloadRecord*>(download)->WaitEnded(ms); };
        QVERIFY(reports.WaitFor(TQNetMsgDownloadRecordPercent, 5000));
        break;
    }
    case Kind::Talk: {
        TQNetDualtalkParam p{};
        p.dataCallback = &NoData;
        talk.handle = TQNetStartDualtalk(s.conn, &p);
        QVERIFY(talk.handle);
        ended = [&](unsigned ms) { return static_cast<DevDualtalk*>(talk.handle)->WaitEnded(ms); };
        break;
    }
    case Kind::Upgrade: {
        // Files for the cameras behind a recorder go unchecked.
        QFile f(m_dir.filePath("camera.bin"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(400 * 1024, '\x5a'));
        f.close();
        firmware = f.fileName().toLocal8Bit();
        TQNetRemoteUpgradeParam p{};
        p.path = firmware.data();
        p.callback = &Reports::OnUpgrade;
        p.userParam = static_cast<StatusRecorder*>(&reports);
        p.kind = 4;
        p.channelMask = 1;
        upgrade = TQNetStartRemoteUpgrade(s.conn, &p);
        QVERIFY(upgrade);
        ended = [&](unsigned ms) { return static_cast<DevRemoteUpgrade*>(upgrade)->WaitEnded(ms); };
        QVERIFY(sim.log().waitFor(Logged("upgrade", 5140), 5000));
        break;
    }
    }
    QVERIFY(!ended(0));

    TQNetConnectionStop(&s.conn);
    QVERIFY(!s.conn);
    // The sessions' tasks ended before the connection went.
    QVERIFY(ended(0));

    // What a player or microphone may still do before its owner stops the
    // session, then the owner's stop.
    switch (kind) {
    case Kind::Playback: {
        TQNetReqRecordData(play.handle);
        TQNetReqRecordPlayCtrol(play.handle, 1);
        const ReposRecordDataReq to{At(8, 30, 0), At(9, 0, 0)};
        TQNetReposRecordData(play.handle, &to);
        TQNetReplayRecordData(play.handle);
        TQNetStopRecordPlay(&play);
        QVERIFY(!play.handle);
        break;
    }
    case Kind::Download:
        TQNetStopDownloadRecord(&download);
        QVERIFY(!download);
        break;
    case Kind::Talk: {
        tqtest::FrameFields ff;
        ff.type = 'A';
        const std::vector<uint8_t> frame = tqtest::MakeFrame(ff, std::vector<uint8_t>(320, 0xD5));
        TQNetSendDualtalkData(talk.handle, frame.data(), uint32_t(frame.size()));
        TQNetStopDualtalk(&talk);
        QVERIFY(!talk.handle);
        break;
    }
    case Kind::Upgrade:
        TQNetStopRemoteUpgrade(&upgrade);
        QVERIFY(!upgrade);
        break;
    }
}

void TestConnectionStop::freedWhileTheOwnerStopsThem()
{
    // The owner's thread stops playbacks one by one while another frees the
    // connection: each session is stopped once, by one of them, and neither
    // returns while a session's task may still read the connection.
    devsim::DevSim sim;
    sim.addDevice(Device());
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    TestSession s;
    QVERIFY(s.Start(sim.device(0).port(), "sim-pass", true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    constexpr int kPlaybacks = 4;
    Player players[kPlaybacks];
    _TQ_PREVIEW_ plays[kPlaybacks];
    for (int i = 0; i < kPlaybacks; ++i) {
        plays[i].handle = StartPlayback(s.conn, players[i]);
        QVERIFY(plays[i].handle);
    }
    QVERIFY(sim.log().waitForCount(Logged("playback", 122), kPlaybacks, 10000));

    std::thread owner([&] {
        for (_TQ_PREVIEW_& p : plays)
            TQNetStopRecordPlay(&p);
    });
    TQNetConnectionStop(&s.conn);
    owner.join();
    QVERIFY(!s.conn);
    for (const _TQ_PREVIEW_& p : plays)
        QVERIFY(!p.handle);
}

QTEST_GUILESS_MAIN(TestConnectionStop)
#include "tst_connection_stop.moc"
