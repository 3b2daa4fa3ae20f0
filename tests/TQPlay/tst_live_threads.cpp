// Threads of the live path: a speed change a live instance refuses instead of
// stopping the process, paused instances that hold no pool thread, a decoder
// slower than the stream that neither blocks the input nor the stop, and the
// few decoding threads that many streams share.
#include "Audio/AudioOutputFactory.h"
#include "Audio/FakePcmDevice.h"
#include "LiveTestKit.h"
#include "SlowDecoder.h"
#include "Threadpool/sl_task.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <thread>

using namespace livetest;

namespace {

int busyPoolThreads()
{
    return tq::sl_pool_thread_count() - tq::sl_pool_idle_count();
}

// Runs its steps when the test leaves its scope, also by a failed check:
// a thread still joinable at that point would end the whole run.
class OnExit {
public:
    explicit OnExit(std::function<void()> steps) : m_steps(std::move(steps)) {}
    ~OnExit() { m_steps(); }
    OnExit(const OnExit&) = delete;
    OnExit& operator=(const OnExit&) = delete;

private:
    std::function<void()> m_steps;
};

// The decoder slower than the stream, under a sanitizer on a loaded
// machine, takes its time over the first pictures: the waits below end as
// soon as their condition holds.
constexpr int kSlowWaitMs = 60000;

} // namespace

class TestLiveThreads : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { TQSetAudioOutputFactory(&fakepcm::MakeOutput); }
    void init() { TQPlayClearFlag(1); }

    void speedChange_data();
    void speedChange();
    void pausedInstancesHoldNoThread();
    void slowDecoderNeitherBlocksNorHoldsTheStop();
    void streamsShareFewDecodingThreadsInTurn();
    void stopWaitsForDecodingStillQueued();

private:
    FakeRenderScope fakes;
};

void TestLiveThreads::speedChange_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("cushion"); // -1: left alone; 0: switched off; else on, in ms
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("modeAfter");

    QTest::newRow("live, double speed") << int(TQPLAY_LIVE_STREAM) << -1 << 16 << -1 << 1;
    QTest::newRow("live, hold") << int(TQPLAY_LIVE_STREAM) << -1 << 3 << -1 << 1;
    QTest::newRow("live with the cushion switched off") << int(TQPLAY_LIVE_STREAM) << 0 << 16 << -1 << 1;
    QTest::newRow("live, pause") << int(TQPLAY_LIVE_STREAM) << -1 << 49 << 0 << 49;
    QTest::newRow("live with a cushion") << int(TQPLAY_LIVE_STREAM) << 500 << 16 << 0 << 16;
    QTest::newRow("playback, double speed") << int(TQPLAY_REMOTE_PLAYBACK) << -1 << 16 << 0 << 16;
}

void TestLiveThreads::speedChange()
{
    QFETCH(int, kind);
    QFETCH(int, cushion);
    QFETCH(int, mode);
    QFETCH(int, result);
    QFETCH(int, modeAfter);
    void* h = TQPlayCreatePlayInstance(kind);
    attachFake(h, this);
    if (cushion >= 0)
        TQPlaySetCushionRange(h, cushion ? 1 : 0, cushion);
    QCOMPARE(TQPlayStartPlay(h), 0);
    QCOMPARE(TQPlaySetPlayMode(h, mode, 0), result);
    QCOMPARE(TQPlayGetPlayMode(h), modeAfter);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveThreads::pausedInstancesHoldNoThread()
{
    constexpr int kPaused = 16;
    void* h[kPaused];
    FakeRender* r[kPaused];
    int views[kPaused];
    for (int i = 0; i < kPaused; ++i) {
        h[i] = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
        r[i] = attachFake(h[i], &views[i]);
        QCOMPARE(TQPlayStartPlay(h[i]), 0);
        QCOMPARE(TQPlaySetPlayMode(h[i], 49, 0), 0);
    }
    // Each view keeps getting the black picture...
    for (int i = 0; i < kPaused; ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(r[i]->count() >= 3, 5000);
        std::lock_guard<std::mutex> lock(r[i]->m);
        QCOMPARE(r[i]->sizes.back(), std::make_pair(32, 32));
    }
    // ...from the timer, not from a pool thread per instance that sleeps
    // between two pictures.
    QTRY_VERIFY2_WITH_TIMEOUT(busyPoolThreads() < kPaused / 4,
                              qPrintable(QString::number(busyPoolThreads())), 5000);
    for (int i = 0; i < kPaused; ++i) {
        QCOMPARE(TQPlayStopPlay(h[i]), 0);
        QCOMPARE(TQPlayGetPlayMode(h[i]), 1);
        TQPlayDestroyPlayInstance(h[i]);
    }
}

void TestLiveThreads::slowDecoderNeitherBlocksNorHoldsTheStop()
{
    TQSetDecoderFactory(&tqtest::MakeSlowDecoder);
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& f : src.frames())
        frames.push_back(f.bytes());

    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    TQSetDecoderFactory(nullptr);
    FakeRender* r = attachFake(h, this);
    QCOMPARE(TQPlayStartPlay(h), 0);

    // The network side, unpaced: the clip over and over as fast as input
    // takes it. Input never waits for the decoder.
    std::atomic<bool> stop{false};
    std::atomic<int> fed{0};
    std::thread feeder([&] {
        while (!stop) {
            for (auto& bytes : frames) {
                TQPlayInputNetFrame(h, reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()),
                                    int(bytes.size()));
                ++fed;
            }
        }
    });
    OnExit joinFeeder([&] {
        stop = true;
        if (feeder.joinable())
            feeder.join();
    });
    QTRY_VERIFY_WITH_TIMEOUT(fed.load() > 2000, kSlowWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(r->count() >= 5, kSlowWaitMs); // pictures keep coming
    QVERIFY(TQPlayGetCurPlayedTime(h) != 0);

    const auto t0 = Clock::now();
    QCOMPARE(TQPlayStopPlay(h), 0);
    const auto stopMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    // One picture in the decoder at most, then the stop returns.
    QVERIFY2(stopMs < 2000, qPrintable(QString::number(stopMs)));
    const size_t shown = r->count();
    stop = true;
    feeder.join();
    QCOMPARE(r->count(), shown);
    TQPlayDestroyPlayInstance(h);
}

void TestLiveThreads::streamsShareFewDecodingThreadsInTurn()
{
    // Eight streams that each give more than the decoders can take, on two
    // decoding threads: a stream whose work kept its thread while frames
    // wait would leave the others without a picture.
    constexpr int kStreams = 8;
    tq::sl_set_decode_thread_limit(2);
    TQSetDecoderFactory(&tqtest::MakeSlowDecoder);
    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    std::vector<std::vector<uint8_t>> frames;
    for (const auto& f : src.frames())
        frames.push_back(f.bytes());
    void* h[kStreams];
    FakeRender* r[kStreams];
    int views[kStreams];
    for (int i = 0; i < kStreams; ++i) {
        h[i] = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
        r[i] = attachFake(h[i], &views[i]);
        QCOMPARE(TQPlayStartPlay(h[i]), 0);
    }
    TQSetDecoderFactory(nullptr);

    std::atomic<bool> stop{false};
    std::vector<std::thread> feeders;
    for (int i = 0; i < kStreams; ++i) {
        feeders.emplace_back([&, i] {
            std::vector<std::vector<uint8_t>> mine = frames;
            while (!stop) {
                for (auto& bytes : mine) {
                    if (stop)
                        break;
                    TQPlayInputNetFrame(h[i], reinterpret_cast<__TQ_FRAME_S__*>(bytes.data()),
                                        int(bytes.size()));
                    std::this_thread::sleep_for(std::chrono::milliseconds(2)); // the network's pace
                }
            }
        });
    }
    OnExit joinFeeders([&] {
        stop = true;
        for (std::thread& t : feeders)
            if (t.joinable())
                t.join();
    });
    for (int i = 0; i < kStreams; ++i)
        QTRY_VERIFY2_WITH_TIMEOUT(r[i]->count() >= 3, qPrintable(QString("stream %1").arg(i)),
                                  kSlowWaitMs);
    QVERIFY(tq::sl_decode_thread_count() <= 2);
    stop = true;
    for (std::thread& t : feeders)
        t.join();
    for (int i = 0; i < kStreams; ++i) {
        QCOMPARE(TQPlayStopPlay(h[i]), 0);
        TQPlayDestroyPlayInstance(h[i]);
    }
    tq::sl_set_decode_thread_limit(0);
}

namespace {

struct Hold {
    tq_event started{1, 0};
    tq_event open{1, 0};
    bool queued = false;
    std::atomic<bool> done{false}; // the task no longer touches the events

    ~Hold()
    {
        open.Set();
        while (queued && !done)
            std::this_thread::yield();
    }
};

long holdTask(void* p)
{
    auto* hold = static_cast<Hold*>(p);
    hold->started.Set();
    hold->open.Wait(tq::kWaitForever);
    hold->done = true;
    return 0;
}

} // namespace

void TestLiveThreads::stopWaitsForDecodingStillQueued()
{
    // The one decoding thread is busy: the instance's decoding waits in the
    // queue while the instance is stopped and destroyed. The stop must wait
    // for it, or it runs on a freed instance.
    tq::sl_set_decode_thread_limit(1);
    QTRY_VERIFY_WITH_TIMEOUT(tq::sl_decode_thread_count() <= 1, 5000);
    Hold hold;
    QCOMPARE(sl_task_add_decode(&holdTask, &hold), 0);
    hold.queued = true;
    QCOMPARE(hold.started.Wait(5000), 1);

    tqtest::FrameSource src;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288);
    void* h = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
    FakeRender* r = attachFake(h, this);
    QCOMPARE(TQPlayStartPlay(h), 0);
    for (size_t i = 0; i < 5 && i < src.frames().size(); ++i)
        QCOMPARE(input(h, src.frames()[i]), 0);
    QCOMPARE(r->count(), size_t(0));

    std::atomic<bool> stopping{false};
    std::thread stopper([&] {
        stopping = true;
        TQPlayStopPlay(h);
        TQPlayDestroyPlayInstance(h);
    });
    OnExit joinStopper([&] {
        hold.open.Set();
        if (stopper.joinable())
            stopper.join();
    });
    QTRY_VERIFY_WITH_TIMEOUT(stopping.load(), kSlowWaitMs);
    hold.open.Set();
    stopper.join();

    // The queue went on past the stopped instance's work.
    Hold after;
    QCOMPARE(sl_task_add_decode(&holdTask, &after), 0);
    after.queued = true;
    QCOMPARE(after.started.Wait(5000), 1);
    after.open.Set();
    tq::sl_set_decode_thread_limit(0);
}

QTEST_GUILESS_MAIN(TestLiveThreads)
#include "tst_live_threads.moc"
