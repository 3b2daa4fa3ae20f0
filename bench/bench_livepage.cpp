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
//    view, with 1 and 16 tiles of CIF sub streams and with 1 and 16 tiles of
//    1080p main streams; the difference to the empty wall per tile, and per
//    tile beyond the first (what the first tile brings once: the OpenGL
//    driver, which on a software rasteriser is large, the decoder library,
//    the pool threads). Each split into anonymous memory and mapped files,
//    beside what the picture pipeline of one tile holds by design.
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

// Resident, peak resident, anonymous and file-backed resident size of a
// process, in KiB.
struct Memory
{
    long rss = -1;
    long hwm = -1;
    long anon = -1;
    long file = -1;
};

Memory memoryOf(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/status").arg(pid));
    Memory m;
    if (f.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : f.readAll().split('\n')) {
            const long kb = line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLong();
            if (line.startsWith("VmRSS:"))
                m.rss = kb;
            else if (line.startsWith("VmHWM:"))
                m.hwm = kb;
            else if (line.startsWith("RssAnon:"))
                m.anon = kb;
            else if (line.startsWith("RssFile:"))
                m.file = kb;
        }
    }
    return m;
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

Memory memoryAfter(devsim::DevSim& sim, int tiles, int streamType, int seconds)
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
    const Memory memory = memoryOf(client->processId());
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

    const Memory empty = memoryAfter(sim, 0, 1, seconds);
    const Memory cif1 = memoryAfter(sim, 1, 1, seconds);
    const Memory cif = memoryAfter(sim, 16, 1, seconds);
    const Memory full1 = memoryAfter(sim, 1, 0, seconds);
    const Memory full = memoryAfter(sim, 16, 0, seconds);
    auto mib = [](long kb) { return kb / 1024.0; };
    std::printf("memory after %d s                 RSS MiB  peak MiB  anon MiB  files MiB   per tile MiB "
                "(anon)   per further tile MiB (anon)\n",
                seconds);
    std::printf("empty live view (reference)     %7.1f  %8.1f  %8.1f  %9.1f\n", mib(empty.rss), mib(empty.hwm),
                mib(empty.anon), mib(empty.file));
    auto row = [&](const char* what, const Memory& one, const Memory& sixteen) {
        std::printf("%-31s %7.1f  %8.1f  %8.1f  %9.1f\n", QByteArray(what).append(", 1 tile").constData(),
                    mib(one.rss), mib(one.hwm), mib(one.anon), mib(one.file));
        std::printf("%-31s %7.1f  %8.1f  %8.1f  %9.1f  %8.1f (%5.1f)  %14.1f (%5.1f)\n",
                    QByteArray(what).append(", 16 tiles").constData(), mib(sixteen.rss), mib(sixteen.hwm),
                    mib(sixteen.anon), mib(sixteen.file), mib(sixteen.rss - empty.rss) / 16,
                    mib(sixteen.anon - empty.anon) / 16, mib(sixteen.rss - one.rss) / 15,
                    mib(sixteen.anon - one.anon) / 15);
    };
    row("CIF sub streams", cif1, cif);
    row("1080p main streams", full1, full);

    // What one tile's picture pipeline holds by design, for the wall of
    // this run (16 cells of the 1536 x 1152 window the bench's screen
    // gives the client at most).
    std::printf("\npictures held per tile by design (MiB)   CIF     1080p\n");
    auto picture = [](int w, int h) { return w * h * 3 / 2 / 1048576.0; };
    const double cifPic = picture(352, 288), hdPic = picture(1920, 1080);
    std::printf("  decoded picture waiting (live: 1)   %6.2f  %8.2f\n", cifPic, hdPic);
    std::printf("  current picture (snapshots, repaint) %6.2f  %8.2f\n", cifPic, hdPic);
    std::printf("  the view's picture, shared with it   %6.2f  %8.2f\n", cifPic, hdPic);
    std::printf("  textures (system memory on a software rasteriser) %6.2f  %8.2f\n", cifPic, hdPic);
    const double fbo = 384.0 * 288 * 8 / 1048576.0;
    std::printf("  the view's framebuffer, colour and depth (384 x 288) %6.2f  %8.2f\n", fbo, fbo);
    std::printf("  the decoder's reference pictures: libavcodec's own, see bench_live\n");
    return 0;
}
