// Waiting in the Qt event loop without spinning: the loop sleeps in the
// kernel until an event, a socket or a timer wakes it, so that a benchmark's
// waits cost nothing beside what it measures. A loop of
// processEvents(AllEvents, ms) never sleeps: with nothing to do it returns at
// once and is called again, a whole core for nothing.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <functional>

namespace bench {

// Runs the event loop for ms milliseconds, then deletes what was handed to
// deleteLater meanwhile (a nested loop leaves objects posted outside it).
inline void runEventsFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Runs the event loop until done() holds, asking every pollMs, for at most
// ms milliseconds; whether it held.
inline bool waitUntil(const std::function<bool()>& done, int ms, int pollMs = 10)
{
    if (done())
        return true;
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    bool held = false;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        held = done();
        if (held || clock.elapsed() >= ms)
            loop.quit();
    });
    poll.start(pollMs);
    loop.exec();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return held;
}

inline double processCpuSecondsNow()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The cost of the waits themselves: this process's CPU over ms of the event
// loop with nothing to do, printed as a share of one core. Taken before the
// benchmark starts anything, it should read about 0.
inline double printIdleCost(int ms = 1000)
{
    const double before = processCpuSecondsNow();
    QElapsedTimer clock;
    clock.start();
    runEventsFor(ms);
    const double cpu = processCpuSecondsNow() - before;
    const double share = cpu / (double(clock.nsecsElapsed()) / 1e9);
    std::printf("idle cost: %.1f s of the event loop with nothing to do took %.1f ms of CPU (%.2f %% of a core)\n",
                double(clock.nsecsElapsed()) / 1e9, cpu * 1e3, 100.0 * share);
    return share;
}

} // namespace bench
