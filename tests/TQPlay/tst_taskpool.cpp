// The task pool that runs every SDK thread.
#include "Threadpool/sl_task.h"
#include "Threadpool/tq_sync.h"

#include <QtTest>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

// A task that records its thread and then holds until the gate opens.
struct Gate {
    tq_event open{1, 0};
    std::atomic<int> ran{0};
    std::atomic<int> finished{0}; // past the gate: the task no longer touches it
    std::mutex m;
    std::set<std::thread::id> threads;
};

long heldTask(void* p)
{
    auto* g = static_cast<Gate*>(p);
    {
        std::lock_guard<std::mutex> lock(g->m);
        g->threads.insert(std::this_thread::get_id());
    }
    ++g->ran;
    g->open.Wait(tq::kWaitForever);
    ++g->finished;
    return 0;
}

struct Probe {
    std::atomic<int> ran{0};
    std::thread::id thread;
    tq_event done{1, 0};
};

long probeTask(void* p)
{
    auto* pr = static_cast<Probe*>(p);
    pr->thread = std::this_thread::get_id();
    ++pr->ran;
    pr->done.Set();
    return 0;
}

int threadNice()
{
    return getpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)));
}

// Records the order in which decoding work started and the nice value of the
// thread it ran on.
struct Turns {
    std::mutex m;
    std::vector<int> order;
    std::vector<int> nice;
};

struct Turn {
    Turns* turns;
    int id;
};

long turnTask(void* p)
{
    auto* t = static_cast<Turn*>(p);
    std::lock_guard<std::mutex> lock(t->turns->m);
    t->turns->order.push_back(t->id);
    t->turns->nice.push_back(threadNice());
    return 0;
}

// The task pool and the decoding pool, for the rules both keep.
struct Pool {
    int (*add)(sl_task_fn, void*);
    int (*threads)();
    int (*idle)();
};

Pool poolNamed(const QString& name)
{
    if (name == "decoding")
        return Pool{&sl_task_add_decode, &tq::sl_decode_thread_count, &tq::sl_decode_idle_count};
    return Pool{&sl_task_add, &tq::sl_pool_thread_count, &tq::sl_pool_idle_count};
}

} // namespace

class TstTaskPool : public QObject {
    Q_OBJECT

private slots:
    void init();
    void runsTaskOffTheCallersThread();
    void growsWithoutBoundWhenNoWorkerIsIdle();
    void reusesMostRecentlyIdledWorker_data();
    void reusesMostRecentlyIdledWorker();
    void idleWorkersLeaveAfterTimeOut();
    void refusedTaskDoesNotRun();
    void decodingPoolQueuesBeyondItsLimitInOrder();
    void decodingPoolRunsBelowTheCallersPriority();
    void poolThreadOfADecodingThreadKeepsNormalPriority();
    void decodingPoolRefusalAndIdleThreadsLeave();
};

void TstTaskPool::init()
{
    // Each case starts with an empty pool so that counts and reuse are its own.
    tq::sl_inject_create_failures(0);
    tq::sl_set_idle_timeout_ms(50);
    QTRY_COMPARE_WITH_TIMEOUT(tq::sl_pool_thread_count(), 0, 10000);
    tq::sl_set_decode_thread_limit(0);
    QTRY_COMPARE_WITH_TIMEOUT(tq::sl_decode_thread_count(), 0, 10000);
}

void TstTaskPool::runsTaskOffTheCallersThread()
{
    Probe p;
    QCOMPARE(sl_task_add(probeTask, &p), 0);
    QCOMPARE(p.done.Wait(5000), 1);
    QCOMPARE(p.ran.load(), 1);
    QVERIFY(p.thread != std::this_thread::get_id());
}

void TstTaskPool::growsWithoutBoundWhenNoWorkerIsIdle()
{
    // Every task blocks, so each add needs a thread of its own: the pool must
    // not queue tasks behind busy workers.
    const int n = 200;
    Gate g;
    for (int i = 0; i < n; ++i)
        QCOMPARE(sl_task_add(heldTask, &g), 0);
    QTRY_COMPARE_WITH_TIMEOUT(g.ran.load(), n, 10000);
    QCOMPARE(int(g.threads.size()), n);
    QCOMPARE(tq::sl_pool_thread_count(), n);
    g.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(g.finished.load(), n, 10000);
}

void TstTaskPool::reusesMostRecentlyIdledWorker_data()
{
    QTest::addColumn<QString>("pool");
    QTest::newRow("task pool") << QString("task");
    // A thread that has just finished is still warm: decoding goes to it
    // rather than spreading a light load over every core.
    QTest::newRow("decoding pool") << QString("decoding");
}

void TstTaskPool::reusesMostRecentlyIdledWorker()
{
    QFETCH(QString, pool);
    const Pool p = poolNamed(pool);
    tq::sl_set_idle_timeout_ms(30000);
    Gate first, second;
    QCOMPARE(p.add(heldTask, &first), 0);
    QCOMPARE(p.add(heldTask, &second), 0);
    QTRY_COMPARE_WITH_TIMEOUT(first.ran.load() + second.ran.load(), 2, 5000);
    const std::thread::id older = *first.threads.begin();
    const std::thread::id newer = *second.threads.begin();
    QVERIFY(older != newer);

    // Idle in the order first, second.
    first.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(p.idle(), 1, 5000);
    second.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(p.idle(), 2, 5000);

    // The newest idle worker takes the next task, the older one the task after.
    Gate x, y;
    QCOMPARE(p.add(heldTask, &x), 0);
    QTRY_COMPARE_WITH_TIMEOUT(x.ran.load(), 1, 5000);
    QCOMPARE(*x.threads.begin(), newer);
    QCOMPARE(p.add(heldTask, &y), 0);
    QTRY_COMPARE_WITH_TIMEOUT(y.ran.load(), 1, 5000);
    QCOMPARE(*y.threads.begin(), older);
    QCOMPARE(p.threads(), 2);
    QCOMPARE(p.idle(), 0);
    tq::sl_set_idle_timeout_ms(50);
    x.open.Set();
    y.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(p.threads(), 0, 5000);
}

void TstTaskPool::idleWorkersLeaveAfterTimeOut()
{
    tq::sl_set_idle_timeout_ms(300);
    Gate g;
    for (int i = 0; i < 20; ++i)
        QCOMPARE(sl_task_add(heldTask, &g), 0);
    QTRY_COMPARE_WITH_TIMEOUT(g.ran.load(), 20, 10000);
    QCOMPARE(tq::sl_pool_thread_count(), 20);
    QElapsedTimer t;
    t.start();
    g.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(tq::sl_pool_thread_count(), 0, 10000);
    QVERIFY2(t.elapsed() >= 290, "idle workers left before their time-out");
}

void TstTaskPool::refusedTaskDoesNotRun()
{
    tq::sl_inject_create_failures(1);
    Probe p;
    QCOMPARE(sl_task_add(probeTask, &p), -1);
    QCOMPARE(p.done.Wait(200), 0);
    QCOMPARE(p.ran.load(), 0);
    // The pool works again afterwards.
    QCOMPARE(sl_task_add(probeTask, &p), 0);
    QCOMPARE(p.done.Wait(5000), 1);
}

void TstTaskPool::decodingPoolQueuesBeyondItsLimitInOrder()
{
    // The limit follows the cores the process may use, never fewer than two.
    QVERIFY(tq::sl_decode_thread_limit() >= 2);

    // Two threads, both held: later work waits instead of making threads.
    tq::sl_set_decode_thread_limit(2);
    Gate first, second;
    QCOMPARE(sl_task_add_decode(heldTask, &first), 0);
    QCOMPARE(sl_task_add_decode(heldTask, &second), 0);
    QTRY_COMPARE_WITH_TIMEOUT(first.ran.load() + second.ran.load(), 2, 5000);
    Turns turns;
    std::vector<Turn> work;
    for (int i = 0; i < 50; ++i)
        work.push_back(Turn{&turns, i});
    for (Turn& t : work)
        QCOMPARE(sl_task_add_decode(turnTask, &t), 0);
    Gate last;
    QCOMPARE(sl_task_add_decode(heldTask, &last), 0);
    QCOMPARE(tq::sl_decode_thread_count(), 2);
    {
        std::lock_guard<std::mutex> lock(turns.m);
        QVERIFY(turns.order.empty());
    }

    // One thread freed: it alone works through the queue, in the order the
    // work came, up to the last item, which holds it again.
    first.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(last.ran.load(), 1, 5000);
    {
        std::lock_guard<std::mutex> lock(turns.m);
        QCOMPARE(int(turns.order.size()), 50);
        for (int i = 0; i < 50; ++i)
            QCOMPARE(turns.order[size_t(i)], i);
    }
    QCOMPARE(tq::sl_decode_thread_count(), 2);
    second.open.Set();
    last.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(second.finished.load() + last.finished.load(), 2, 5000);
}

void TstTaskPool::decodingPoolRunsBelowTheCallersPriority()
{
    if (threadNice() >= 19)
        QSKIP("the test runs at the lowest priority already");
    Turns turns;
    Turn t{&turns, 0};
    QCOMPARE(sl_task_add_decode(turnTask, &t), 0);
    QTRY_COMPARE_WITH_TIMEOUT(tq::sl_decode_thread_count(), 1, 5000);
    const auto ran = [&] {
        std::lock_guard<std::mutex> lock(turns.m);
        return !turns.order.empty();
    };
    QTRY_VERIFY_WITH_TIMEOUT(ran(), 5000);
    std::lock_guard<std::mutex> lock(turns.m);
    QVERIFY2(turns.nice.front() > threadNice(), qPrintable(QString::number(turns.nice.front())));

    // The task pool's threads keep the caller's priority: network threads
    // must not fall behind the decoders.
    struct Nice {
        std::atomic<int> value{-100};
        tq_event done{1, 0};
    } plain;
    QCOMPARE(sl_task_add(
                 [](void* p) -> long {
                     auto* n = static_cast<Nice*>(p);
                     n->value = threadNice();
                     n->done.Set();
                     return 0;
                 },
                 &plain),
             0);
    QCOMPARE(plain.done.Wait(5000), 1);
    QCOMPARE(plain.value.load(), threadNice());
}

void TstTaskPool::poolThreadOfADecodingThreadKeepsNormalPriority()
{
    // Decoding work that hands a task to the empty task pool (as the first
    // decoded picture makes the timer): the pool thread made for it runs at
    // the caller's priority, not the decoders', or every timer and network
    // task it takes later would too.
    if (threadNice() >= 19)
        QSKIP("the test runs at the lowest priority already");
    struct Asked {
        std::atomic<int> decoderNice{-100};
        std::atomic<int> added{-100};
        std::atomic<int> poolNice{-100};
        tq_event done{1, 0};
        std::atomic<bool> poolLeft{false}; // the pool task no longer touches it
    } asked;
    QCOMPARE(sl_task_add_decode(
                 [](void* p) -> long {
                     auto* a = static_cast<Asked*>(p);
                     a->decoderNice = threadNice();
                     a->added = sl_task_add(
                         [](void* q) -> long {
                             auto* b = static_cast<Asked*>(q);
                             b->poolNice = threadNice();
                             b->done.Set();
                             b->poolLeft = true;
                             return 0;
                         },
                         a);
                     return 0;
                 },
                 &asked),
             0);
    QCOMPARE(asked.done.Wait(5000), 1);
    // Both tasks are done with it once these are stored, their last touches.
    QTRY_COMPARE_WITH_TIMEOUT(asked.added.load(), 0, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(asked.poolLeft.load(), 5000);
    QVERIFY2(asked.decoderNice.load() > threadNice(), qPrintable(QString::number(asked.decoderNice.load())));
    QCOMPARE(asked.poolNice.load(), threadNice());
}

void TstTaskPool::decodingPoolRefusalAndIdleThreadsLeave()
{
    tq::sl_inject_create_failures(1);
    Probe p;
    QCOMPARE(sl_task_add_decode(probeTask, &p), -1);
    QCOMPARE(p.done.Wait(200), 0);
    QCOMPARE(sl_task_add_decode(probeTask, &p), 0);
    QCOMPARE(p.done.Wait(5000), 1);
    QCOMPARE(p.ran.load(), 1);
    QVERIFY(p.thread != std::this_thread::get_id());
    // Idle decoding threads end after the same time-out as the pool's.
    QTRY_COMPARE_WITH_TIMEOUT(tq::sl_decode_thread_count(), 0, 5000);
}

QTEST_GUILESS_MAIN(TstTaskPool)
#include "tst_taskpool.moc"
