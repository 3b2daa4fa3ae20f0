// The recording worker's evaluation at scale: one strategy of 1,000
// channels on streams of the benchmark's making, all recording. Measures
// how long one timer cycle holds the schedule lock once every file is open
// (p50 / p99 / max of the cycles; goal < 5 ms, the first cycle too), side by side with the
// floor: the same walk of the strategy's channel list with one look-up per
// channel in a map of the same size. The first cycle, which opens every
// stream and file and stores the index rows, is shown apart: the time it
// holds the schedule lock is what counts there, as in every later cycle.
//
//   bench_localrecord [--channels N] [--cycles N]
#include "RecordWorkerFixture.h"
#include "Rounds.h"

#include <CXmlLanguage.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using bench::percentile;

void print(const char* what, const std::vector<double>& ms)
{
    std::printf("%-34s p50 %7.3f ms  p99 %7.3f ms  max %7.3f ms\n", what, percentile(ms, 0.5), percentile(ms, 0.99),
                ms.empty() ? 0.0 : *std::max_element(ms.begin(), ms.end()));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    int channels = 1000;
    int cycles = 500;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); i += 2) {
        if (args.at(i) == "--channels")
            channels = args.at(i + 1).toInt();
        else if (args.at(i) == "--cycles")
            cycles = args.at(i + 1).toInt();
    }
    storageTestHome();
    // The texts the worker names its strategies with, as the program loads them.
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));

    WorkerWorld w;
    w.manager.getStrategyTimesFromStrategyId(w.strategy->ID).first()->NomalRecord.fill(true);
    w.strategy->SwitchFileTime = 60;
    QList<TQGroupChannel*> cams;
    for (int i = 0; i < channels; ++i) {
        cams << w.channel(ushort(i));
        w.streams.frameTime[uint32_t(i)] = frameUs(w.clock.now());
    }

    // Another thread asking for the schedule lock all through the first
    // cycle, as the pages and the models do: its longest wait is the longest
    // time the cycle held the lock.
    std::atomic<bool> done{false};
    std::atomic<int> probes{0};
    double firstLocked = 0;
    std::thread probe([&] {
        while (!done.load()) {
            QElapsedTimer wait;
            wait.start();
            { QMutexLocker lock(&w.manager.scheduleMutex()); }
            firstLocked = std::max(firstLocked, double(wait.nsecsElapsed()) / 1e6);
            ++probes;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    while (probes.load() == 0)
        std::this_thread::yield();
    QElapsedTimer t;
    t.start();
    w.worker->tick();
    const double first = double(t.nsecsElapsed()) / 1e6;
    done = true;
    probe.join();
    if (w.worker->streamingChannels().size() != channels) {
        std::fprintf(stderr, "only %lld of %d channels record\n", qlonglong(w.worker->streamingChannels().size()),
                     channels);
        return 1;
    }
    w.takeReports();

    std::vector<double> cycle;
    for (int i = 0; i < cycles; ++i) {
        t.restart();
        w.worker->tick();
        cycle.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    QMap<TQGroupChannel*, int> lookups;
    for (TQGroupChannel* c : cams)
        lookups.insert(c, 0);
    std::vector<double> floor;
    quint64 sum = 0;
    for (int i = 0; i < cycles; ++i) {
        t.restart();
        for (TQGroupChannel* c : std::as_const(w.strategy->channels))
            sum += quint64(lookups.value(c)) + c->IsStart;
        floor.push_back(double(t.nsecsElapsed()) / 1e6);
    }

    std::printf("%d channels, %d cycles (checksum %llu)\n", channels, cycles, static_cast<unsigned long long>(sum));
    std::printf("%-34s %7.3f ms\n", "first cycle (every file opened)", first);
    std::printf("%-34s %7.3f ms\n", "  of which the schedule lock held", firstLocked);
    print("worker cycle, all recording", cycle);
    print("floor: walk + one look-up each", floor);
    std::printf("goal: later cycles' p99 and the first cycle's hold of the schedule lock under 5 ms each\n");
    std::printf("verdict: later cycles p99 %s, first cycle %s\n", percentile(cycle, 0.99) < 5.0 ? "met" : "NOT met",
                firstLocked < 5.0 ? "met" : "NOT met");
    return 0;
}
