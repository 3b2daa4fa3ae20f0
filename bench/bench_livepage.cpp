// The whole client, as the operator starts it, against the device simulator
// (in this process): an installation whose saved layout holds a live view.
//
// 1. Start-up to the first live picture on the restored wall (four cells of
//    CIF sub streams), side by side with the start-up to the main window in
//    the same runs (the log line the client writes when it shows): the
//    difference is what the wall adds (its 600 ms restore delay, the
//    device's login, the stream's first key frame). The picture is found on
//    the screen by the channel's coloured box.
// 2. Memory after a minute: the client's resident size with an empty live
//    view, with 16 tiles of CIF sub streams and with 16 tiles of 1080p main
//    streams; the difference to the empty wall, per tile.
//
// The run prints its date and machine with the results. Needs an X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_livepage [--seconds 60] [--runs 5]
#include "LiveBoxes.h"
#include "LiveInstall.h"

#include <DevSim.h>

#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Channels = BoxChannels;
const QColor kBox = kBoxes[15];

int boxPixels(const QImage& screen)
{
    int n = 0;
    for (int y = 0; y < screen.height(); y += 4) {
        const QRgb* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
        for (int x = 0; x < screen.width(); x += 4)
            n += nearColour(QColor(line[x]), kBox);
    }
    return n;
}

// Resident and peak resident size of a process, in KiB.
QPair<long, long> memoryOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    long rss = -1;
    long hwm = -1;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                rss = line.mid(6).trimmed().split(' ').first().toLong();
            else if (line.startsWith("VmHWM:"))
                hwm = line.mid(6).trimmed().split(' ').first().toLong();
        }
    }
    return {rss, hwm};
}

QString cpuModel()
{
    QFile f(QStringLiteral("/proc/cpuinfo"));
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("model name"))
                return QString::fromUtf8(line.mid(line.indexOf(':') + 1).trimmed());
    }
    return QStringLiteral("unknown CPU");
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v.at(v.size() / 2);
}

struct StartRun
{
    double windowMs = -1;
    double pictureMs = -1;
};

StartRun startOnce(devsim::DevSim& sim, QScreen* screen)
{
    LiveInstall install;
    QList<int> streams;
    for (int k = 0; k < Channels; ++k)
        streams << 1;
    const QList<qint64> ids = install.prepare(sim.device(0).port(), QStringLiteral("admin"),
                                              QStringLiteral("sim-pass"), streams);
    install.saveWall(1, {ids.at(15), ids.at(14), ids.at(13), ids.at(12)}, {0, 1, 2, 3});

    StartRun run;
    QElapsedTimer clock;
    clock.start();
    QProcess* client = install.start(true);
    QByteArray log;
    while (clock.elapsed() < 60000 && client->state() != QProcess::NotRunning) {
        log += client->readAllStandardError();
        if (run.windowMs < 0 && log.contains("main window shown"))
            run.windowMs = clock.elapsed();
        const QImage shot = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        if (boxPixels(shot) > 150) {
            run.pictureMs = clock.elapsed();
            break;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    log += client->readAllStandardError();
    if (run.windowMs < 0 && log.contains("main window shown"))
        run.windowMs = run.pictureMs; // reported in the same poll
    install.stop();
    return run;
}

QPair<long, long> memoryAfter(devsim::DevSim& sim, int tiles, int streamType, int seconds)
{
    LiveInstall install;
    QList<int> streams;
    for (int k = 0; k < Channels; ++k)
        streams << streamType;
    const QList<qint64> ids =
        install.prepare(sim.device(0).port(), QStringLiteral("admin"), QStringLiteral("sim-pass"), streams);
    QList<qint64> shown;
    QList<int> cells;
    for (int k = 0; k < tiles; ++k) {
        shown << ids.at(k);
        cells << k;
    }
    install.saveWall(10, shown, cells); // the 16-cell layout
    QProcess* client = install.start();
    client->waitForStarted(10000);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < qint64(seconds) * 1000 && client->state() == QProcess::Running)
        QThread::msleep(200);
    const QPair<long, long> memory = memoryOf(client->processId());
    install.stop();
    return memory;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption secondsOption("seconds", "How long each wall runs before its memory is read.", "s", "60");
    const QCommandLineOption runsOption("runs", "Start-ups measured.", "n", "5");
    parser.addOptions({secondsOption, runsOption});
    parser.process(app);
    const int seconds = qMax(1, parser.value(secondsOption).toInt());
    const int runs = qMax(1, parser.value(runsOption).toInt());

    // Every channel's main stream is 1080p; its sub stream shows its box.
    devsim::DeviceConfig config = boxDevice("admin", "sim-pass", Channels);
    for (int k = 0; k < Channels; ++k) {
        devsim::StreamClip main;
        main.clip = "h264_1080p.264";
        config.channelStreams[uint32_t(k)][0] = main;
    }
    devsim::DevSim sim;
    sim.addDevice(config);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "device simulator: %s\n", error.c_str());
        return 1;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen || qgetenv("TQ_BUILD_DIR").isEmpty()) {
        std::fprintf(stderr, "needs an X server and TQ_BUILD_DIR (the build folder)\n");
        return 1;
    }

    std::printf("bench_livepage  %s\n", qPrintable(QDateTime::currentDateTime().toString(Qt::ISODate)));
    std::printf("machine: %s, %d cores, %s %s\n\n", qPrintable(cpuModel()), QThread::idealThreadCount(),
                qPrintable(QSysInfo::prettyProductName()), qPrintable(QSysInfo::kernelVersion()));

    QList<double> windows;
    QList<double> pictures;
    for (int i = 0; i < runs; ++i) {
        const StartRun r = startOnce(sim, screen);
        std::printf("start %d: main window %.0f ms, first live picture %.0f ms\n", i + 1, r.windowMs, r.pictureMs);
        if (r.pictureMs >= 0) {
            windows << r.windowMs;
            pictures << r.pictureMs;
        }
    }
    std::printf("\nstart-up, median of %lld: main window %.0f ms (reference), first live picture on the "
                "restored wall %.0f ms\n\n",
                qlonglong(pictures.size()), median(windows), median(pictures));

    const QPair<long, long> empty = memoryAfter(sim, 0, 1, seconds);
    const QPair<long, long> cif = memoryAfter(sim, 16, 1, seconds);
    const QPair<long, long> full = memoryAfter(sim, 16, 0, seconds);
    std::printf("memory after %d s              RSS MiB   peak MiB   per tile MiB\n", seconds);
    std::printf("empty live view (reference)  %7.1f   %8.1f\n", empty.first / 1024.0, empty.second / 1024.0);
    std::printf("16 tiles, CIF sub streams    %7.1f   %8.1f   %12.1f\n", cif.first / 1024.0, cif.second / 1024.0,
                (cif.first - empty.first) / 1024.0 / 16);
    std::printf("16 tiles, 1080p main streams %7.1f   %8.1f   %12.1f\n", full.first / 1024.0,
                full.second / 1024.0, (full.first - empty.first) / 1024.0 / 16);
    return 0;
}
