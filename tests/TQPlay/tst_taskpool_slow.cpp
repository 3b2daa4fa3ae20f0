// The pool's real idle time-out: a thousand threads made at once stay idle for
// 30 s after their last task and then leave.
#include "Threadpool/sl_task.h"
#include "Threadpool/tq_sync.h"

#include <QtTest>

#include <atomic>

namespace {

struct Gate {
    tq_event open{1, 0};
    std::atomic<int> ran{0};
    std::atomic<int> finished{0};
};

long heldTask(void* p)
{
    auto* g = static_cast<Gate*>(p);
    ++g->ran;
    g->open.Wait(tq::kWaitForever);
    ++g->finished;
    return 0;
}

} // namespace

class TstTaskPoolSlow : public QObject {
    Q_OBJECT

private slots:
    void thousandIdleThreadsLeaveAfterThirtySeconds();
};

void TstTaskPoolSlow::thousandIdleThreadsLeaveAfterThirtySeconds()
{
    const int n = 1000;
    Gate g;
    for (int i = 0; i < n; ++i)
        QCOMPARE(sl_task_add(heldTask, &g), 0);
    QTRY_COMPARE_WITH_TIMEOUT(g.ran.load(), n, 30000);
    QCOMPARE(tq::sl_pool_thread_count(), n);

    // No worker can begin to idle before the gate opens, so the time since the
    // opening bounds the first leave from below whatever the load; the last
    // task's end bounds the last leave from above.
    QElapsedTimer sinceOpen;
    sinceOpen.start();
    g.open.Set();
    QTRY_COMPARE_WITH_TIMEOUT(g.finished.load(), n, 30000);
    QElapsedTimer sinceAllFinished;
    sinceAllFinished.start();

    while (tq::sl_pool_thread_count() == n && sinceAllFinished.elapsed() < 45000)
        QTest::qWait(100);
    const qint64 firstLeft = sinceOpen.elapsed();
    QVERIFY2(firstLeft >= 29500, qPrintable(QStringLiteral("left after %1 ms").arg(firstLeft)));
    QTRY_COMPARE_WITH_TIMEOUT(tq::sl_pool_thread_count(), 0, 15000);
    QVERIFY2(sinceAllFinished.elapsed() < 40000, "idle workers stayed on past their time-out");
}

QTEST_GUILESS_MAIN(TstTaskPoolSlow)
#include "tst_taskpool_slow.moc"
