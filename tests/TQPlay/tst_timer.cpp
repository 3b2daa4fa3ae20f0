// The timer thread that runs paced callbacks at their due times.
#include "Threadpool/Singleton.h"
#include "Threadpool/SysMMTimerMngr.h"
#include "Threadpool/tq_sync.h"

#include <QtTest>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// What the callbacks saw, in order.
struct Log {
    std::mutex m;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::vector<uint64_t> ranAt;

    void add(int id)
    {
        std::lock_guard<std::mutex> lock(m);
        order.push_back(id);
        threads.push_back(std::this_thread::get_id());
        ranAt.push_back(tq::monotonic_ms());
    }
    size_t size()
    {
        std::lock_guard<std::mutex> lock(m);
        return order.size();
    }
};

// The callback's argument: which entry, and the log it writes to.
struct Entry {
    Log* log;
    int id;
};

int record(void* p)
{
    auto* e = static_cast<Entry*>(p);
    e->log->add(e->id);
    return 0;
}

} // namespace

class TstTimer : public QObject {
    Q_OBJECT

private slots:
    void runsInDueOrderWithTiesInAddOrder();
    void entryBeforeTheSleepingOneRunsOnTime_data();
    void entryBeforeTheSleepingOneRunsOnTime();
    void neverRunsEarly();
    void notifyStopPlayRunsOnlyMatchingEntries();
    void callbackMayAddEntries();
    void notifyStopPlayWaitsForTheRunningCallback();
    void destroyWithPendingEntriesReturns();
    void singletonMakesOneInstance();
};

void TstTimer::runsInDueOrderWithTiesInAddOrder()
{
    CSysMMTimerMngr timer;
    Log log;
    const uint64_t base = tq::monotonic_ms() + 100;
    std::vector<Entry> e{{&log, 0}, {&log, 1}, {&log, 2}, {&log, 3}, {&log, 4}};
    // Added out of due order; 1, 2 and 3 share one due time.
    timer.AddTimer(base + 40, record, &e[4]);
    timer.AddTimer(base + 20, record, &e[1]);
    timer.AddTimer(base + 20, record, &e[2]);
    timer.AddTimer(base, record, &e[0]);
    timer.AddTimer(base + 20, record, &e[3]);
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), size_t(5), 5000);
    QCOMPARE(log.order, (std::vector<int>{0, 1, 2, 3, 4}));
    QCOMPARE(timer.pending(), size_t(0));
}

void TstTimer::entryBeforeTheSleepingOneRunsOnTime_data()
{
    QTest::addColumn<int>("dueInMs");
    QTest::newRow("past due: at once") << -5000;
    QTest::newRow("due now") << 0;
    QTest::newRow("due in 50 ms") << 50;
}

void TstTimer::entryBeforeTheSleepingOneRunsOnTime()
{
    // The thread sleeps until a minute from now; an earlier entry added then
    // must cut that sleep short and run on the timer thread.
    QFETCH(int, dueInMs);
    CSysMMTimerMngr timer;
    Log log;
    Entry far{&log, 1}, early{&log, 2};
    timer.AddTimer(tq::monotonic_ms() + 60000, record, &far);
    QTRY_VERIFY_WITH_TIMEOUT(timer.sleeping(), 5000);
    const uint64_t due = uint64_t(int64_t(tq::monotonic_ms()) + dueInMs);
    timer.AddTimer(due, record, &early);
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), size_t(1), 2000);
    QCOMPARE(log.order.front(), 2);
    QVERIFY(log.threads.front() != std::this_thread::get_id());
    QVERIFY(log.ranAt.front() + 2 >= due);
    QCOMPARE(timer.pending(), size_t(1));
}

void TstTimer::neverRunsEarly()
{
    // Within the 2 ms early-run tolerance, never sooner.
    CSysMMTimerMngr timer;
    Log log;
    std::vector<Entry> e;
    for (int i = 0; i < 8; ++i)
        e.push_back({&log, i});
    std::vector<uint64_t> due;
    const uint64_t now = tq::monotonic_ms();
    for (int i = 0; i < 8; ++i) {
        due.push_back(now + 30 + uint64_t(i) * 25);
        timer.AddTimer(due.back(), record, &e[size_t(i)]);
    }
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), size_t(8), 5000);
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(log.order[size_t(i)], i);
        QVERIFY2(log.ranAt[size_t(i)] + 2 >= due[size_t(i)],
                 qPrintable(QStringLiteral("entry %1 ran %2 ms early")
                                .arg(i)
                                .arg(qint64(due[size_t(i)] - log.ranAt[size_t(i)]))));
    }
}

void TstTimer::notifyStopPlayRunsOnlyMatchingEntries()
{
    CSysMMTimerMngr timer;
    Log log;
    // x and y stand for two play instances: one argument per instance.
    Entry x{&log, 1}, y{&log, 2};
    const uint64_t later = tq::monotonic_ms() + 60000;
    timer.AddTimer(later, record, &x);
    timer.AddTimer(later + 1, record, &y);
    timer.AddTimer(later + 2, record, &x);
    timer.NotifyStopPlay(&x);
    // Run at once on the caller's thread, not at their due time.
    QCOMPARE(log.order, (std::vector<int>{1, 1}));
    QCOMPARE(log.threads[0], std::this_thread::get_id());
    QCOMPARE(log.threads[1], std::this_thread::get_id());
    QCOMPARE(timer.pending(), size_t(1));
    timer.NotifyStopPlay(&x); // nothing left for x
    QCOMPARE(log.size(), size_t(2));
    timer.NotifyStopPlay(&y);
    QCOMPARE(log.order, (std::vector<int>{1, 1, 2}));
    QCOMPARE(timer.pending(), size_t(0));
}

namespace {
// An entry that adds another one from its callback, as a paced picture that
// schedules the next.
struct Chain {
    CSysMMTimerMngr* timer;
    Log* log;
    int left;
};

int chain(void* p)
{
    auto* c = static_cast<Chain*>(p);
    c->log->add(c->left);
    if (--c->left > 0)
        c->timer->AddTimer(tq::monotonic_ms(), chain, c);
    return 0;
}

// A callback that stays inside until it is let go.
struct Blocker {
    tq_event entered{1, 0};
    tq_event release{1, 0};
    std::atomic<bool> done{false};
};

int block(void* p)
{
    auto* b = static_cast<Blocker*>(p);
    b->entered.Set();
    b->release.Wait(tq::kWaitForever);
    b->done = true;
    return 0;
}
} // namespace

void TstTimer::callbackMayAddEntries()
{
    CSysMMTimerMngr timer;
    Log log;
    Chain c{&timer, &log, 3};
    timer.AddTimer(tq::monotonic_ms(), chain, &c);
    QTRY_COMPARE_WITH_TIMEOUT(log.size(), size_t(3), 5000);
    std::lock_guard<std::mutex> lock(log.m);
    QCOMPARE(log.order, (std::vector<int>{3, 2, 1}));
}

void TstTimer::notifyStopPlayWaitsForTheRunningCallback()
{
    // The instance that stops must know the timer thread is done with it
    // before it is freed.
    CSysMMTimerMngr timer;
    Blocker b;
    timer.AddTimer(tq::monotonic_ms(), block, &b);
    QVERIFY(b.entered.Wait(5000));
    std::atomic<bool> returned{false}, doneWhenReturned{false};
    tq_event calling(1, 0);
    std::thread stopper([&] {
        calling.Set();
        timer.NotifyStopPlay(&b);
        doneWhenReturned = b.done.load();
        returned = true;
    });
    QVERIFY(calling.Wait(5000));
    // Other entries are added meanwhile: the list is not held by the callback.
    Log log;
    Entry other{&log, 7};
    timer.AddTimer(tq::monotonic_ms() + 60000, record, &other);
    QCOMPARE(timer.pending(), size_t(1));
    QVERIFY(!returned.load());
    b.release.Set();
    stopper.join();
    QVERIFY(doneWhenReturned.load()); // NotifyStopPlay returned after the callback
}

void TstTimer::destroyWithPendingEntriesReturns()
{
    Log log;
    Entry e{&log, 1};
    {
        CSysMMTimerMngr timer;
        timer.AddTimer(tq::monotonic_ms() + 60000, record, &e);
        QCOMPARE(timer.pending(), size_t(1));
    } // the destructor stops the thread and waits for it
    QCOMPARE(log.size(), size_t(0));
    {
        CSysMMTimerMngr idle; // a thread that never got an entry
    }
}

void TstTimer::singletonMakesOneInstance()
{
    // Eight threads race for the first instance; all get the same one.
    QVERIFY(Singleton<CSysMMTimerMngr>::peek() == nullptr);
    std::vector<CSysMMTimerMngr*> seen(8, nullptr);
    tq_event go(1, 0);
    std::vector<std::thread> ts;
    for (size_t i = 0; i < seen.size(); ++i)
        ts.emplace_back([&seen, &go, i] {
            go.Wait(tq::kWaitForever);
            seen[i] = Singleton<CSysMMTimerMngr>::instance();
        });
    go.Set();
    for (auto& t : ts)
        t.join();
    CSysMMTimerMngr* one = Singleton<CSysMMTimerMngr>::instance();
    QVERIFY(one != nullptr);
    for (CSysMMTimerMngr* p : seen)
        QCOMPARE(p, one);
    Singleton<CSysMMTimerMngr>::destroy();
    QVERIFY(Singleton<CSysMMTimerMngr>::peek() == nullptr);
    QVERIFY(Singleton<CSysMMTimerMngr>::instance() != nullptr); // made anew on use
    Singleton<CSysMMTimerMngr>::destroy();
}

QTEST_GUILESS_MAIN(TstTimer)
#include "tst_timer.moc"
