// Mutex, event and semaphore shared by both SDKs.
#include "Threadpool/tq_sync.h"

#include <QtTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Threads parked in Wait(forever) on one event; counts how many came back.
struct Waiters {
    // The threads start in the body, when event, woken and the vector are all constructed, since
    // they use the first two at once.
    explicit Waiters(tq_event& e, int n) : event(e)
    {
        for (int i = 0; i < n; ++i)
            threads.emplace_back([this] {
                if (event.Wait(tq::kWaitForever) == 1)
                    ++woken;
            });
    }
    // Joining blocks until every thread has left Wait, so the event must have been set often
    // enough before the scope ends.
    ~Waiters()
    {
        for (auto& t : threads)
            t.join();
    }
    // Borrowed: the event has to outlive this object.
    tq_event& event;
    std::atomic<int> woken{0};
    std::vector<std::thread> threads;
};

} // namespace

class TstSync : public QObject {
    Q_OBJECT

private slots:
    void waitZeroOnlyTests_data();
    void waitZeroOnlyTests();
    void setReleasesWaiters_data();
    void setReleasesWaiters();
    void timedWaitEndsAtDeadline();
    void timedWaitSeesLateSet();
    void semaphoreCountsUnits();
    void semaphoreReleaseAtLeastOnce();
    void semaphoreWakesBlockedWaiter();
    void lockGuardExcludes();
};

void TstSync::waitZeroOnlyTests_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<bool>("initiallySet");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::newRow("clear, automatic") << false << false << 0 << 0;
    QTest::newRow("clear, manual") << true << false << 0 << 0;
    // An automatic event hands its one signal to the first wait, so the second finds it clear.
    QTest::newRow("set, automatic: the wait clears it") << false << true << 1 << 0;
    QTest::newRow("set, manual: stays set") << true << true << 1 << 1;
}

void TstSync::waitZeroOnlyTests()
{
    QFETCH(bool, manual);
    QFETCH(bool, initiallySet);
    QFETCH(int, first);
    QFETCH(int, second);
    tq_event e(manual ? 1 : 0, initiallySet ? 1 : 0);
    QElapsedTimer t;
    t.start();
    QCOMPARE(e.Wait(0), first);
    QCOMPARE(e.Wait(0), second);
    QVERIFY(t.elapsed() < 1000); // a test never blocks
}

void TstSync::setReleasesWaiters_data()
{
    QTest::addColumn<bool>("manual");
    QTest::addColumn<int>("releasedBySet");
    QTest::newRow("automatic reset: one per Set") << false << 1;
    QTest::newRow("manual reset: all") << true << 3;
}

void TstSync::setReleasesWaiters()
{
    QFETCH(bool, manual);
    QFETCH(int, releasedBySet);
    // Signed bytes other than 0 and 1 count as set.
    tq_event e(manual ? -3 : 0, 0);
    {
        Waiters w(e, 3);
        // All three blocked before the Set, so that it is the Set that
        // releases them.
        QTRY_COMPARE_WITH_TIMEOUT(e.Waiting(), 3, 5000);
        e.Set();
        QTRY_COMPARE_WITH_TIMEOUT(w.woken.load(), releasedBySet, 5000);
        if (manual) {
            QCOMPARE(e.Wait(0), 1); // still set
            QTRY_COMPARE_WITH_TIMEOUT(e.Waiting(), 0, 5000);
        } else {
            // The one it woke consumed it; the others are still blocked,
            // and stay so while the event is clear.
            QVERIFY(!e.IsSet());
            QCOMPARE(e.Waiting(), 2);
            e.Set();
            QTRY_COMPARE_WITH_TIMEOUT(w.woken.load(), 2, 5000);
            QCOMPARE(e.Waiting(), 1);
            // Releases the third thread; without this Set the join in ~Waiters would never return.
            e.Set();
        }
    }
    // In automatic mode three Sets met three waits, so no signal is left over.
    QCOMPARE(e.Wait(0), manual ? 1 : 0);
}

void TstSync::timedWaitEndsAtDeadline()
{
    tq_event e(0, 0);
    QElapsedTimer t;
    t.start();
    QCOMPARE(e.Wait(150), 0);
    const qint64 took = t.elapsed();
    // elapsed() counts whole milliseconds, so one is allowed for rounding.
    QVERIFY2(took >= 149, qPrintable(QString::number(took)));
}

void TstSync::timedWaitSeesLateSet()
{
    tq_event e(0, 0);
    // -1 differs from both results of Wait, 0 for a timeout and 1 for a signal.
    std::atomic<int> result{-1};
    QElapsedTimer t;
    t.start();
    std::thread waiter([&] { result = e.Wait(60000); });
    // The Set comes while the waiter is blocked, not before it waits.
    QTRY_COMPARE_WITH_TIMEOUT(e.Waiting(), 1, 5000);
    e.Set();
    waiter.join();
    QCOMPARE(result.load(), 1);
    // Shows that the Set ended the wait and not its 60 s limit.
    QVERIFY(t.elapsed() < 60000);
    // The waiter consumed the signal of this automatic event.
    QCOMPARE(e.Wait(0), 0);
}

void TstSync::semaphoreCountsUnits()
{
    tq_semaphore s;
    QVERIFY(s.IsValid());
    // Three units cover the next three waits, one each for the polling, timed and endless forms.
    // The fourth finds none and runs into its timeout.
    s.Release(3);
    QCOMPARE(s.Wait(0), 1);
    QCOMPARE(s.Wait(100), 1);
    QCOMPARE(s.Wait(tq::kWaitForever), 1);
    QElapsedTimer t;
    t.start();
    QCOMPARE(s.Wait(100), 0);
    QVERIFY(t.elapsed() >= 99);
}

void TstSync::semaphoreReleaseAtLeastOnce()
{
    tq_semaphore s;
    // A count below 1 is taken as 1, so these two calls leave two units: two waits succeed and the
    // third fails.
    s.Release(0);
    s.Release(-5);
    QCOMPARE(s.Wait(0), 1);
    QCOMPARE(s.Wait(0), 1);
    QCOMPARE(s.Wait(0), 0);
}

void TstSync::semaphoreWakesBlockedWaiter()
{
    tq_semaphore s;
    // Sums the results of Wait, so it equals the number of waiters that obtained a unit.
    std::atomic<int> got{0};
    std::vector<std::thread> ts;
    for (int i = 0; i < 4; ++i)
        ts.emplace_back([&] { got += s.Wait(tq::kWaitForever); });
    QTRY_COMPARE_WITH_TIMEOUT(s.Waiting(), 4, 5000);
    s.Release(2);
    QTRY_COMPARE_WITH_TIMEOUT(got.load(), 2, 5000);
    QCOMPARE(s.Waiting(), 2); // two units wake two waiters, no more
    // Frees the last two waiters, without which the joins would hang.
    s.Release(2);
    for (auto& t : ts)
        t.join();
    QCOMPARE(got.load(), 4);
    QCOMPARE(s.Wait(0), 0);
}

void TstSync::lockGuardExcludes()
{
    tq_mutex m;
    // A plain long on purpose: only the mutex orders the increments, and if it failed to exclude,
    // updates could be lost and the total fall short of 4 * 100000.
    long counter = 0;
    std::vector<std::thread> ts;
    for (int i = 0; i < 4; ++i)
        ts.emplace_back([&] {
            for (int k = 0; k < 100000; ++k) {
                // The guard lives for one pass of the loop, so the threads compete for the mutex
                // at every increment.
                tq_lock_guard<tq_mutex> lock(m);
                ++counter;
            }
        });
    for (auto& t : ts)
        t.join();
    QCOMPARE(counter, 400000L);
}

// No window system is needed, so the test runs on a QCoreApplication.
QTEST_GUILESS_MAIN(TstSync)
#include "tst_sync.moc"
