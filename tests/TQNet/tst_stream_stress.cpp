// Sixty-four live streams of one simulated device, started, joined by a
// second client, left and stopped in random order from several threads,
// while the device now and then stalls every stream in the middle of a
// frame. Built with TQ_SANITIZE=thread it is the race check of the stream
// path. TQ_STRESS_SECONDS sets the length of the run (3 s by default).
#include "DevConnection.h"
#include "DevSim.h"
#include "TestSession.h"
#include "TQNet.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <random>
#include <thread>

struct _TQ_PREVIEW_ {
    void* handle;
};

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kChannels = 32;
constexpr int kStreams = kChannels * 2; // main and sub stream of each channel
constexpr int kThreads = 8;

std::atomic<long> g_frames{0};

bool countFrame(void*, uint32_t, void*)
{
    ++g_frames;
    return true;
}

void ignoreStatus(uint32_t, void*) {}

// One stream identity and its two possible clients; only its thread uses it.
struct Slot {
    TQNetPreviewParam param{};
    _TQ_PREVIEW_ first{nullptr};
    _TQ_PREVIEW_ second{nullptr};
};

} // namespace

class TestStreamStress : public QObject {
    Q_OBJECT

private slots:
    void init() { TQNetSetEncription(0); }
    void streamsComeAndGoWhileTheDeviceStalls();
};

void TestStreamStress::streamsComeAndGoWhileTheDeviceStalls()
{
    int seconds = qEnvironmentVariableIntValue("TQ_STRESS_SECONDS");
    if (seconds <= 0)
        seconds = 3;
    devsim::DevSim sim;
    auto cfg = devsim::MakeTestDevice("admin", "sim-pass", kChannels);
    cfg.streams[0].clip = "h264_cif.264"; // the bytes do not matter here, the number of streams does
    sim.addDevice(cfg);
    std::string error;
    QVERIFY2(sim.start(&error), error.c_str());
    TestSession s;
    QVERIFY(s.Start(sim.device(0).port(), "sim-pass", true));
    QVERIFY(s.rec.WaitFor(TQNetMsgLoginSuccess, 5000));

    Slot slots_[kStreams];
    for (int i = 0; i < kStreams; ++i) {
        TQNetPreviewParam& p = slots_[i].param;
        p.channel = uint32_t(i / 2);
        p.type = uint8_t(i % 2);
        p.autoreconnect = 1;
        p.dataCallback = &countFrame;
        p.statusCallback = &ignoreStatus;
    }

    std::atomic<bool> stop{false};
    std::mutex statMutex;
    std::chrono::microseconds slowestStop{0};
    long stops = 0;
    const auto timedStop = [&](_TQ_PREVIEW_& record) {
        const auto t0 = Clock::now();
        TQNetStopPreview(s.conn, &record);
        const auto took = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0);
        std::lock_guard<std::mutex> lock(statMutex);
        slowestStop = std::max(slowestStop, took);
        ++stops;
    };

    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::mt19937 rng(unsigned(t + 1));
            while (!stop) {
                Slot& slot = slots_[t + kThreads * int(rng() % (kStreams / kThreads))];
                switch (rng() % 4) {
                case 0:
                    if (!slot.first.handle)
                        slot.first.handle = TQNetStartPreview(s.conn, &slot.param);
                    break;
                case 1:
                    // A second client joins the stream, or opens it itself.
                    if (!slot.second.handle)
                        slot.second.handle = TQNetStartPreview(s.conn, &slot.param);
                    break;
                case 2:
                    if (slot.first.handle)
                        timedStop(slot.first);
                    break;
                case 3:
                    if (slot.second.handle)
                        timedStop(slot.second);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 20)); // a pace, not a wait
            }
        });
    }
    // The device stalls all its streams now and then, mid-frame.
    std::thread staller([&] {
        std::mt19937 rng(77);
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300 + rng() % 700));
            sim.device(0).faults().stall(int(200 + rng() % 800));
        }
    });
    std::this_thread::sleep_for(std::chrono::seconds(seconds)); // the length of the run
    stop = true;
    staller.join();
    for (auto& th : threads)
        th.join();

    // Everything left is stopped while the device stalls: a stop must not
    // wait for the device.
    sim.device(0).faults().stall(-1);
    for (Slot& slot : slots_) {
        if (slot.first.handle)
            timedStop(slot.first);
        if (slot.second.handle)
            timedStop(slot.second);
    }
    sim.device(0).faults().stall(0);

    qInfo("%ld frames, %ld stops, slowest stop %lld us", g_frames.load(), stops,
          qint64(slowestStop.count()));
    QVERIFY(g_frames.load() > 0);
    QCOMPARE(s.conn->PreviewStreamCount(), size_t(0));
    QCOMPARE(s.conn->PreviewClientCount(), 0u);
    // Generous beside the usual few milliseconds: the machine may be loaded.
    QVERIFY2(slowestStop < std::chrono::seconds(2),
             qPrintable(QString::number(qint64(slowestStop.count()))));
}

QTEST_GUILESS_MAIN(TestStreamStress)
#include "tst_stream_stress.moc"
