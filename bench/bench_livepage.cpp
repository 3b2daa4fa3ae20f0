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
//    tile beyond the first (what the first tile brings once: the window's
//    video surface with the OpenGL driver, which on a software rasteriser
//    is large, the decoder library, the pool threads). Goals: a CIF tile
//    adds at most 3 MiB beyond the once-per-wall part, and that part is at
//    most 48 MiB (on a software OpenGL, printed with its libraries); a
//    1080p tile at most 24 MiB, the once-per-wall part spread over 16. Each split into the C library's heaps, other
//    private mappings, stacks, shared memory and mapped files; beside it,
//    one tile's picture pipeline: a play instance playing the same clips
//    in this process, its pools and decoder counted, and the view's part
//    (its textures) from the sizes.
//
// The run prints its date and machine with the results. Needs an X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_livepage [--seconds 60] [--runs 5 (0: memory only)]
#include "LiveBoxes.h"
#include "LiveInstall.h"
#include "PipelineMemory.h"
#include "ProcessMemory.h"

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

bench::MemoryMap memoryAfter(devsim::DevSim& sim, int tiles, int streamType, int seconds)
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
    const bench::MemoryMap memory = bench::memoryMapOf(client->processId());
    install.stop();
    return memory;
}


struct WallRow {
    const char* what;
    bench::MemoryMap one;
    bench::MemoryMap sixteen;
    double goalMiB;     // client RSS per tile
    bool beyondOnce;    // the goal is per tile beyond the once-per-wall part
    double onceGoalMiB; // the once-per-wall part's own goal, 0 for none
};

double mib(long kb)
{
    return kb / 1024.0;
}

void printMap(const char* what, const bench::MemoryMap& m)
{
    std::printf("%-32s %7.1f %6.1f %6.1f %7.1f %6.1f %6.1f %6.1f\n", what, mib(m.rss), mib(m.peak),
                mib(m.heaps), mib(m.blocks), mib(m.stacks), mib(m.shared), mib(m.files));
}

// (a - b) / n, field by field.
bench::MemoryMap perTile(const bench::MemoryMap& a, const bench::MemoryMap& b, int n)
{
    auto d = [n](long x, long y) { return (x - y) / n; };
    bench::MemoryMap m;
    for (auto it = a.byFile.cbegin(); it != a.byFile.cend(); ++it)
        m.byFile[it.key()] = d(it.value(), b.byFile.value(it.key()));
    m.rss = d(a.rss, b.rss);
    m.peak = d(a.peak, b.peak);
    m.heaps = d(a.heaps, b.heaps);
    m.blocks = d(a.blocks, b.blocks);
    m.stacks = d(a.stacks, b.stacks);
    m.shared = d(a.shared, b.shared);
    m.files = d(a.files, b.files);
    return m;
}

// The libraries behind the once-per-wall part's "files": what the first
// tile maps beyond the empty view and the further tiles, the largest first.
void printOnceFiles(const bench::MemoryMap& one, const bench::MemoryMap& empty, const bench::MemoryMap& further)
{
    QList<QPair<long, QByteArray>> once;
    for (auto it = one.byFile.cbegin(); it != one.byFile.cend(); ++it) {
        const long kb = it.value() - empty.byFile.value(it.key()) - further.byFile.value(it.key());
        if (kb >= 512)
            once.append({kb, it.key()});
    }
    std::sort(once.begin(), once.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [kb, name] : once)
        std::printf("    files: %-30s %5.1f\n", name.constData(), mib(kb));
}

// Whether every goal of the rows was met.
bool printMemory(int seconds, const bench::MemoryMap& empty, const QList<WallRow>& rows)
{
    bool met = true;
    std::printf("client memory after %d s (MiB)      RSS   peak  heaps  blocks stacks shared  files\n",
                seconds);
    printMap("empty live view (reference)", empty);
    for (const WallRow& r : rows) {
        printMap(QByteArray(r.what).append(", 1 tile").constData(), r.one);
        printMap(QByteArray(r.what).append(", 16 tiles").constData(), r.sixteen);
        const bench::MemoryMap tile = perTile(r.sixteen, empty, 16);
        const bench::MemoryMap further = perTile(r.sixteen, r.one, 15);
        const bench::MemoryMap once = perTile(perTile(r.one, empty, 1), further, 1);
        printMap("  per tile (16 tiles - empty) / 16", tile);
        printMap("  per further tile (16 - 1) / 15", further);
        printMap("  once per wall (1 - empty - further)", once);
        printOnceFiles(r.one, empty, further);
        // The empty view has no video surface yet: the first tile brings the
        // window's one surface with the OpenGL driver and the decoder
        // library, which a wall pays once however many tiles it shows. Both
        // readings are given; the first spreads that over the 16 tiles.
        auto reading = [&](const char* how, const bench::MemoryMap& m, bool judged, double goal) {
            if (!judged) {
                std::printf("     %s: %.1f MiB per tile %s (information)\n", r.what, mib(m.rss), how);
                return;
            }
            const bool ok = mib(m.rss) <= goal;
            met = met && ok;
            std::printf("  => %s: %.1f MiB per tile %s, goal <= %.0f: %s\n", r.what, mib(m.rss), how, goal,
                        ok ? "met" : "NOT met");
        };
        reading("with the once-per-wall part spread over 16", tile, !r.beyondOnce, r.goalMiB);
        reading("beyond the once-per-wall part", further, r.beyondOnce, r.goalMiB);
        if (r.onceGoalMiB > 0) {
            const bool ok = mib(once.rss) <= r.onceGoalMiB;
            met = met && ok;
            std::printf("  => %s: the once-per-wall part %.1f MiB (libraries above), goal <= %.0f: %s\n", r.what,
                        mib(once.rss), r.onceGoalMiB, ok ? "met" : "NOT met");
        }
    }
    std::printf("heaps: the C library's heaps (small and middle blocks); blocks: other private "
                "mappings (large blocks, the GL driver's); stacks: threads; shared: X images, "
                "GPU; files: code and data of the libraries\n");
    return met;
}

// One tile's picture pipeline: the play instance counted in this process,
// the view's part from its sizes.
void printDesign(int viewWidth, int viewHeight)
{
    struct Column {
        const char* clip;
        int w;
        int h;
        bench::PipelineMemory m;
    };
    Column cols[] = {{"h264_cif.264", 352, 288, {}}, {"h264_1080p.264", 1920, 1080, {}}};
    for (Column& c : cols)
        c.m = bench::pipelineMemoryOf(tqtest::FixturePath(c.clip), c.w, c.h, 500); // the wall's cushion
    auto picture = [](const Column& c) { return c.w * c.h * 3 / 2 / 1048576.0; };
    std::printf("\none tile's picture pipeline (MiB)                 CIF     1080p\n");
    auto line = [](const char* what, double a, double b) { std::printf("  %-46s %6.2f  %8.2f\n", what, a, b); };
    line("play instance, counted: frame pool", cols[0].m.framePoolMiB, cols[1].m.framePoolMiB);
    line("play instance, counted: picture pool", cols[0].m.picturePoolMiB, cols[1].m.picturePoolMiB);
    line("play instance, counted: decoder and its pictures", cols[0].m.restMiB, cols[1].m.restMiB);
    // What libavcodec takes for a decoder of either size before its first
    // picture (its context and tables): the floor of a tile.
    line("  of which the instance and its decoder, opened", cols[0].m.openedMiB, cols[1].m.openedMiB);
    // The view uploads the decoder's own picture, held until then (counted
    // with the decoder above); it keeps no copy.
    line("textures (system memory on a software rasteriser)", picture(cols[0]), picture(cols[1]));
    double sum[2];
    for (int i = 0; i < 2; ++i)
        sum[i] = cols[i].m.framePoolMiB + cols[i].m.picturePoolMiB + cols[i].m.restMiB + picture(cols[i]);
    line("sum: what a tile needs by design", sum[0], sum[1]);
    std::printf("  (the wall's views share one framebuffer: none per tile of %d x %d)\n", viewWidth,
                viewHeight);
    std::printf("  (pictures shown while counting: %d and %d)\n", cols[0].m.shown, cols[1].m.shown);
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
    const int runs = qMax(0, parser.value(runsOption).toInt());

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

    const bench::MemoryMap empty = memoryAfter(sim, 0, 1, seconds);
    const bench::MemoryMap cif1 = memoryAfter(sim, 1, 1, seconds);
    const bench::MemoryMap cif = memoryAfter(sim, 16, 1, seconds);
    const bench::MemoryMap full1 = memoryAfter(sim, 1, 0, seconds);
    const bench::MemoryMap full = memoryAfter(sim, 16, 0, seconds);
    const bool memoryMet = printMemory(
        seconds, empty,
        {{"CIF sub streams", cif1, cif, 3.0, true, 48.0}, {"1080p main streams", full1, full, 24.0, false, 0}});
    if (!qEnvironmentVariableIsSet("TQ_FIXTURES"))
        qputenv("TQ_FIXTURES", TQ_DEFAULT_FIXTURES);
    TQPlayInitPlayLib(nullptr, 0, nullptr);
    printDesign(384, 288); // 16 cells of the 1536 x 1152 window the screen gives the client
    TQPlayDeinitPlayLib();
    std::printf("\nverdict: memory per tile %s\n", memoryMet ? "met" : "NOT met");
    return 0;
}
