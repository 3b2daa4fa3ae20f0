// Start-up of the whole client, as the operator starts it, to its main window
// painted (the log line the client writes once the window's first frame has
// gone to the screen; beside it the line it writes when it shows the window):
// an installation whose super user logs in by itself, one device of 16
// channels on the device simulator (in this process) placed in a group, and a
// saved live view of four cells, as bench_livepage starts it.
//
// 1. Time: the median of several start-ups to the first painted frame
//    against the goal, with their spread (inside the noise where it covers
//    the goal) and the machine's load, which the time depends on. The times
//    are taken as the client's log lines arrive on its error output.
// 2. Instructions (--instructions): the client once under callgrind, its
//    count from the process's start to the main window shown, which does not
//    depend on the load. The profile is dumped when the window has shown (on
//    entering the update check that follows it) and can be kept for
//    callgrind_annotate (--profile FILE).
// 3. Profile (--perf FILE): the client once under `perf record` (processor
//    time, call graphs) until its main window has painted; for machines
//    whose processor valgrind cannot run.
//
// Needs an X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_startup [--runs 7] [--instructions [--profile FILE]]
//       [--perf FILE]
#include "LiveInstall.h"
#include "Rounds.h"

#include <DevSim.h>

#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Channels = 16;
constexpr double GoalMs = 400;
const QByteArray kShown("main window shown");
const QByteArray kPainted("main window painted");

QString load()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QStringLiteral("unknown");
}

void prepare(LiveInstall& install, devsim::DevSim& sim)
{
    QList<int> streams;
    for (int k = 0; k < Channels; ++k)
        streams << 1;
    const QList<qint64> ids = install.prepare(sim.device(0).port(), QStringLiteral("admin"),
                                              QStringLiteral("sim-pass"), streams);
    install.saveWall(1, {ids.at(15), ids.at(14), ids.at(13), ids.at(12)}, {0, 1, 2, 3});
}

struct StartTimes
{
    double shown = -1;   // ms from the start of the process to the window shown
    double painted = -1; // to its first frame painted; -1 when not within the deadline
};

StartTimes startOnce(devsim::DevSim& sim, const QStringList& prefix = {})
{
    LiveInstall install;
    prepare(install, sim);
    QElapsedTimer clock;
    clock.start();
    QProcess* client = install.start(true, prefix);
    // The client logs to its error output: wait on that channel, or each
    // line would be seen only when the wait timed out.
    client->setReadChannel(QProcess::StandardError);
    QByteArray log;
    StartTimes t;
    while (clock.elapsed() < 60000 && client->state() != QProcess::NotRunning) {
        client->waitForReadyRead(100);
        log += client->readAllStandardError();
        const double now = double(clock.nsecsElapsed()) / 1e6;
        if (t.shown < 0 && log.contains(kShown))
            t.shown = now;
        if (log.contains(kPainted)) {
            t.painted = now;
            break;
        }
    }
    // A profiler ends by a signal it can answer: it writes its profile then.
    if (!prefix.isEmpty()) {
        client->terminate();
        client->waitForFinished(60000);
    }
    install.stop();
    return t;
}

// The callgrind total of a dump file (its "totals:" line, the last one it
// writes); -1 while it is not complete.
qint64 totalOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray& line : lines) {
        if (line.startsWith("totals:"))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Instructions from the process's start to the main window shown; -1 on
// failure. The dump is copied to keep when that is not empty.
qint64 instructionsOnce(devsim::DevSim& sim, const QString& valgrind, const QString& keep)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("callgrind.out"));
    LiveInstall install;
    prepare(install, sim);
    QProcess* client = install.start(true, {valgrind, QStringLiteral("--tool=callgrind"),
                                            QStringLiteral("--dump-before=Window_Main::CheckForFtpUpgrade*"),
                                            QStringLiteral("--callgrind-out-file=") + out});
    client->setReadChannel(QProcess::StandardError);
    QElapsedTimer clock;
    clock.start();
    QByteArray log;
    qint64 total = -1;
    const QString dump = out + QStringLiteral(".1");
    while (clock.elapsed() < 600000 && client->state() != QProcess::NotRunning) {
        client->waitForReadyRead(100);
        log += client->readAllStandardError();
        if (log.contains(kShown) && (total = totalOf(dump)) >= 0)
            break;
    }
    install.stop();
    if (total < 0) {
        std::fprintf(stderr, "no profile of the start-up; the client said:\n%s\n", log.right(4000).constData());
        return -1;
    }
    if (!keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(dump, keep);
    }
    return total;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption runsOption("runs", "Start-ups timed.", "n", "7");
    const QCommandLineOption instructionsOption("instructions",
                                                "Count the instructions to the main window under callgrind instead.");
    const QCommandLineOption profileOption("profile", "Keep the callgrind profile in this file.", "file");
    const QCommandLineOption perfOption("perf", "Run the client once under perf record into this file.", "file");
    parser.addOptions({runsOption, instructionsOption, profileOption, perfOption});
    parser.process(app);

    if (qgetenv("TQ_BUILD_DIR").isEmpty()) {
        std::fprintf(stderr, "needs TQ_BUILD_DIR (the build folder) and an X server\n");
        return 1;
    }
    devsim::DevSim sim;
    sim.addDevice(devsim::MakeTestDevice("admin", "sim-pass", uint8_t(Channels)));
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "device simulator: %s\n", error.c_str());
        return 1;
    }

    std::printf("bench_startup  %s  %d cores, load %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)),
                QThread::idealThreadCount(), qPrintable(load()));

    if (parser.isSet(instructionsOption)) {
        const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
        if (valgrind.isEmpty()) {
            std::fprintf(stderr, "valgrind not found\n");
            return 1;
        }
        const qint64 n = instructionsOnce(sim, valgrind, parser.value(profileOption));
        if (n < 0)
            return 1;
        std::printf("instructions from the start to the main window shown: %lld (%.1f M)\n", qlonglong(n),
                    double(n) / 1e6);
        return 0;
    }

    if (parser.isSet(perfOption)) {
        const QString perf = QStandardPaths::findExecutable(QStringLiteral("perf"));
        if (perf.isEmpty()) {
            std::fprintf(stderr, "perf not found\n");
            return 1;
        }
        const StartTimes t = startOnce(sim, {perf, QStringLiteral("record"), QStringLiteral("-e"), QStringLiteral("cpu-clock"),
                                             QStringLiteral("-F"), QStringLiteral("2000"), QStringLiteral("--call-graph"),
                                             QStringLiteral("dwarf,16384"),
                                             QStringLiteral("-o"), parser.value(perfOption), QStringLiteral("--")});
        std::printf("under perf: main window shown %.0f ms, painted %.0f ms; profile in %s\n", t.shown, t.painted,
                    qPrintable(parser.value(perfOption)));
        return t.painted >= 0 ? 0 : 1;
    }

    const int runs = qMax(1, parser.value(runsOption).toInt());
    std::vector<double> painted, shown;
    for (int i = 0; i < runs; ++i) {
        const StartTimes t = startOnce(sim);
        std::printf("start %d: main window shown %.1f ms, painted %.1f ms\n", i + 1, t.shown, t.painted);
        // A start that did not paint within the deadline counts as far over
        // the goal.
        painted.push_back(t.painted >= 0 ? t.painted : 1e9);
        shown.push_back(t.shown);
    }
    std::printf("load after the runs: %s\n", qPrintable(load()));
    std::printf("main window shown at %.1f ms (median)\n", bench::median(shown));
    const bench::Judged j =
        bench::report("start-up to the main window painted", painted, bench::Goal::AtMost, GoalMs, "ms", 1);
    std::printf("verdict: start-up %s\n", bench::said(j.verdict));
    return 0;
}
