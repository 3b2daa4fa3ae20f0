// The watch that keeps the live streams' receive time-out: a stream that
// reads nothing for its time-out is told once, never earlier; one that keeps
// reading is left alone; a stream taken off is never told afterwards, and
// taking it off waits for a telling under way; the watch starts again after
// it ran out of streams.
#include "LiveWatch.h"
#include "Threadpool/tq_sync.h"

#include <QtTest>

#include <atomic>
#include <thread>

using tqnet::LiveWatch;

namespace {

class FakeStream final : public LiveWatch::Watched {
public:
    ~FakeStream() = default;
    uint32_t Reads() const override { return reads.load(); }
    void Silent() override
    {
        toldAt = tq::monotonic_ms();
        ++told;
        inside.Set();
        release.Wait(holdMs);
    }

    std::atomic<uint32_t> reads{0};
    std::atomic<int> told{0};
    std::atomic<uint64_t> toldAt{0};
    tq_event inside{1, 0};
    tq_event release{1, 0};
    unsigned holdMs = 0; // how long Silent stays inside unless released
};

constexpr unsigned kTimeout = 600;

} // namespace

class TestLiveWatch : public QObject {
    Q_OBJECT

private slots:
    void quietStream_isToldOnceAfterItsTimeOut();
    void readingStream_isToldOnlyOnceItStops();
    void removedStream_isNeverTold();
    void remove_waitsForATellingUnderWay();
    void watchStartsAgainAfterItRanOut();
};

void TestLiveWatch::quietStream_isToldOnceAfterItsTimeOut()
{
    FakeStream a, b;
    const uint64_t added = tq::monotonic_ms();
    QVERIFY(LiveWatch::Add(&a, kTimeout));
    QVERIFY(LiveWatch::Add(&b, 2 * kTimeout));
    QVERIFY(a.inside.Wait(5000));
    QVERIFY(b.inside.Wait(5000));
    QVERIFY(a.toldAt - added >= kTimeout);
    QVERIFY(b.toldAt - added >= 2 * kTimeout);
    // Told once: a stream stays quiet while its socket is being woken.
    QTest::qWait(3 * LiveWatch::kLookMs);
    QCOMPARE(a.told.load(), 1);
    QCOMPARE(b.told.load(), 1);
    LiveWatch::Remove(&a);
    LiveWatch::Remove(&b);
}

void TestLiveWatch::readingStream_isToldOnlyOnceItStops()
{
    FakeStream s;
    QVERIFY(LiveWatch::Add(&s, kTimeout));
    const uint64_t until = tq::monotonic_ms() + 3 * kTimeout;
    while (tq::monotonic_ms() < until) {
        ++s.reads;
        QTest::qWait(kTimeout / 6);
    }
    const uint64_t lastRead = tq::monotonic_ms();
    QCOMPARE(s.told.load(), 0);
    QVERIFY(s.inside.Wait(5000));
    QVERIFY(s.toldAt - lastRead >= kTimeout);
    LiveWatch::Remove(&s);
}

void TestLiveWatch::removedStream_isNeverTold()
{
    FakeStream kept, removed;
    QVERIFY(LiveWatch::Add(&removed, kTimeout));
    QVERIFY(LiveWatch::Add(&kept, kTimeout));
    LiveWatch::Remove(&removed);
    QVERIFY(kept.inside.Wait(5000));
    QTest::qWait(LiveWatch::kLookMs);
    QCOMPARE(removed.told.load(), 0);
    LiveWatch::Remove(&kept);
}

void TestLiveWatch::remove_waitsForATellingUnderWay()
{
    FakeStream s;
    s.holdMs = tq::kWaitForever;
    QVERIFY(LiveWatch::Add(&s, kTimeout));
    QVERIFY(s.inside.Wait(5000));
    std::atomic<bool> removed{false};
    std::thread remover([&] {
        LiveWatch::Remove(&s);
        removed = true;
    });
    QTest::qWait(200);
    QVERIFY(!removed);
    s.release.Set();
    remover.join();
    QVERIFY(removed);
}

void TestLiveWatch::watchStartsAgainAfterItRanOut()
{
    for (int i = 0; i < 3; ++i) {
        FakeStream s;
        QVERIFY(LiveWatch::Add(&s, kTimeout));
        QVERIFY(s.inside.Wait(5000));
        LiveWatch::Remove(&s);
        QTRY_VERIFY_WITH_TIMEOUT(!LiveWatch::Running(), 5000);
    }
}

QTEST_GUILESS_MAIN(TestLiveWatch)
#include "tst_livewatch.moc"
