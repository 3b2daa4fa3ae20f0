// The whole client, as the operator starts it, against the device simulator
// (in this process): an installation whose saved layout holds a live view.
//
// 1. Start-up to the first live picture on the restored wall (four cells of
//    CIF sub streams), side by side with the start-up to the main window in
//    the same runs (the log line the client writes when it shows): the
//    difference is what the wall adds (its 600 ms restore delay, the
//    device's login, the stream's first key frame). The picture is found on
//    the screen by the channel's coloured box, looked for in the window's
//    part of the screen every 40 ms (so the time is up to 40 ms late); the
//    window's line is timed as it arrives. The share of a core the looking
//    takes is printed: it must leave the client the machine.
// 2. Memory after a minute: the client's resident size with an empty live
//    view, with 1 and 16 tiles of CIF sub streams and with 1 and 16 tiles of
//    1080p main streams; the difference to the empty wall per tile, and per
//    tile beyond the first (what the first tile brings once: the window's
//    video surface with the OpenGL driver, which on a software rasteriser
//    is large, the decoder library, the pool threads). The OpenGL driver's
//    own files (the driver, the libraries it loads that the client itself
//    does not need, and the GL dispatch libraries) are not the client's
//    cost: the once-per-wall part is printed with and without them, and
//    judged on what the client adds. Goals: a CIF tile adds at most 3 MiB
//    beyond the once-per-wall part, and the client's own once-per-wall part
//    is at most 48 MiB; a 1080p tile adds at most 24 MiB beyond the
//    once-per-wall part. Each split into the C library's heaps, other
//    private mappings, stacks, shared memory and mapped files; beside it,
//    one tile's picture pipeline: a play instance playing the same clips
//    in this process, its pools and decoder counted, and the view's part
//    (its textures) from the sizes.
//
// The run prints its date and machine with the results. Needs an X server:
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_livepage [--seconds 60] [--runs 5 (0: memory only)]
#include "EventWait.h"
#include "LiveBoxes.h"
#include "LiveInstall.h"
#include "PipelineMemory.h"
#include "ProcessMemory.h"
#include "Rounds.h"

#include <DevSim.h>

#include <QCommandLineParser>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSet>
#include <QSysInfo>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <ctime>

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

// The window the saved layout gives the client, from the screen's corner.
const QRect kWindow(0, 0, 1024, 768);
constexpr int kLookEveryMs = 40;

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

struct StartRun
{
    double windowMs = -1;
    double pictureMs = -1;
    double lookingShare = 0; // of a core, this thread's looking at the screen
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
    QObject::connect(client, &QProcess::readyReadStandardError, client, [&] {
        log += client->readAllStandardError();
        if (run.windowMs < 0 && log.contains("main window shown"))
            run.windowMs = double(clock.nsecsElapsed()) / 1e6;
    });
    const double cpu0 = threadCpuSeconds();
    bench::waitUntil(
        [&] {
            if (client->state() == QProcess::NotRunning)
                return true;
            const QImage shot = screen->grabWindow(0, kWindow.x(), kWindow.y(), kWindow.width(), kWindow.height())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
            if (boxPixels(shot) > 150) {
                run.pictureMs = double(clock.nsecsElapsed()) / 1e6;
                return true;
            }
            return false;
        },
        60000, kLookEveryMs);
    run.lookingShare = (threadCpuSeconds() - cpu0) / std::max(1e-3, double(clock.nsecsElapsed()) / 1e9);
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
    double goalMiB;     // client RSS per tile beyond the once-per-wall part
    double onceGoalMiB; // the client's own once-per-wall part's goal, 0 for none
};

// The libraries a file needs, by name, as the dynamic linker finds them.
QSet<QByteArray> neededBy(const QByteArray& path)
{
    QSet<QByteArray> names;
    QProcess ldd;
    ldd.start(QStringLiteral("ldd"), {QString::fromLocal8Bit(path)});
    if (!ldd.waitForFinished(10000))
        return names;
    for (const QByteArray& line : ldd.readAllStandardOutput().split('\n')) {
        const QByteArray name = line.trimmed().split(' ').value(0);
        if (!name.isEmpty())
            names.insert(name.mid(name.lastIndexOf('/') + 1));
    }
    return names;
}

// The OpenGL driver's files among those a process maps: the driver itself
// (the software rasteriser's module), the GL libraries (vendor and dispatch
// libraries), and what the driver loads that the client's own executable
// does not need (its compiler among them).
QSet<QByteArray> glDriverFiles(const bench::MemoryMap& m, const QString& client)
{
    static const char* const gl[] = {"_dri.so", "libgallium", "libGLX", "libGLdispatch", "libglapi",
                                     "libEGL", "libOpenGL", "libGL.so", "libgbm"};
    QSet<QByteArray> driver, loads;
    for (auto it = m.pathOf.cbegin(); it != m.pathOf.cend(); ++it) {
        for (const char* part : gl) {
            if (it.key().contains(part)) {
                driver.insert(it.key());
                if (it.key().contains("_dri.so") || it.key().contains("libgallium"))
                    loads.unite(neededBy(it.value()));
            }
        }
    }
    const QSet<QByteArray> own = neededBy(client.toLocal8Bit());
    for (const QByteArray& name : loads)
        if (!own.contains(name) && m.byFile.contains(name))
            driver.insert(name);
    return driver;
}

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
// tile maps beyond the empty view and the further tiles, the largest first,
// the OpenGL driver's marked; returns the driver's part in KiB.
long printOnceFiles(const bench::MemoryMap& one, const bench::MemoryMap& empty, const bench::MemoryMap& further,
                    const QSet<QByteArray>& driver)
{
    QList<QPair<long, QByteArray>> once;
    long driverKiB = 0, shownKiB = 0;
    for (auto it = one.byFile.cbegin(); it != one.byFile.cend(); ++it) {
        const long kb = it.value() - empty.byFile.value(it.key()) - further.byFile.value(it.key());
        if (driver.contains(it.key()))
            driverKiB += kb;
        if (kb >= 512)
            once.append({kb, it.key()});
    }
    std::sort(once.begin(), once.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [kb, name] : once) {
        std::printf("    files: %-30s %5.1f%s\n", name.constData(), mib(kb),
                    driver.contains(name) ? "  (the OpenGL driver's)" : "");
        shownKiB += driver.contains(name) ? kb : 0;
    }
    if (driverKiB != shownKiB)
        std::printf("    files: the OpenGL driver's smaller files    %5.1f\n", mib(driverKiB - shownKiB));
    return driverKiB;
}

// Whether every goal of the rows was met.
bool printMemory(int seconds, const bench::MemoryMap& empty, const QList<WallRow>& rows, const QString& client)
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
        const long driverKiB = printOnceFiles(r.one, empty, further, glDriverFiles(r.one, client));
        const double ownOnce = mib(once.rss - driverKiB);
        // The empty view has no video surface yet: the first tile brings the
        // window's one surface with the OpenGL driver and the decoder
        // library, which a wall pays once however many tiles it shows. The
        // spread reading is given for information; the goals are on what a
        // tile adds beyond that part, and on the client's own part of it.
        std::printf("     %s: %.1f MiB per tile with the once-per-wall part spread over 16 (information)\n",
                    r.what, mib(tile.rss));
        const bool ok = mib(further.rss) <= r.goalMiB;
        met = met && ok;
        std::printf("  => %s: %.1f MiB per tile beyond the once-per-wall part, goal <= %.0f: %s\n", r.what,
                    mib(further.rss), r.goalMiB, ok ? "met" : "NOT met");
        std::printf("     %s: the once-per-wall part %.1f MiB with the OpenGL driver's files, %.1f MiB of them\n",
                    r.what, mib(once.rss), mib(driverKiB));
        if (r.onceGoalMiB > 0) {
            const bool onceOk = ownOnce <= r.onceGoalMiB;
            met = met && onceOk;
            std::printf("  => %s: the client's own once-per-wall part %.1f MiB (without the driver's files), goal "
                        "<= %.0f: %s\n",
                        r.what, ownOnce, r.onceGoalMiB, onceOk ? "met" : "NOT met");
        } else {
            std::printf("     %s: the client's own once-per-wall part %.1f MiB (information)\n", r.what, ownOnce);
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

    std::vector<double> windows, pictures, looking;
    for (int i = 0; i < runs; ++i) {
        const StartRun r = startOnce(sim, screen);
        std::printf("start %d: main window %.0f ms, first live picture %.0f ms (looking at the screen: %.0f %% of a "
                    "core)\n",
                    i + 1, r.windowMs, r.pictureMs, 100 * r.lookingShare);
        looking.push_back(r.lookingShare);
        if (r.pictureMs >= 0) {
            windows.push_back(r.windowMs);
            pictures.push_back(r.pictureMs);
        }
    }
    if (runs > 0)
        std::printf("\nstart-up, median of %zu: main window %.0f ms (reference), first live picture on the "
                    "restored wall %.0f ms; looking took %.0f %% of a core (median)\n\n",
                    pictures.size(), bench::median(windows), bench::median(pictures), 100 * bench::median(looking));

    const bench::MemoryMap empty = memoryAfter(sim, 0, 1, seconds);
    const bench::MemoryMap cif1 = memoryAfter(sim, 1, 1, seconds);
    const bench::MemoryMap cif = memoryAfter(sim, 16, 1, seconds);
    const bench::MemoryMap full1 = memoryAfter(sim, 1, 0, seconds);
    const bench::MemoryMap full = memoryAfter(sim, 16, 0, seconds);
    const bool memoryMet =
        printMemory(seconds, empty, {{"CIF sub streams", cif1, cif, 3.0, 48.0}, {"1080p main streams", full1, full, 24.0, 0}},
                    qEnvironmentVariable("TQ_BUILD_DIR") + QStringLiteral("/bin/TQCMS"));
    if (!qEnvironmentVariableIsSet("TQ_FIXTURES"))
        qputenv("TQ_FIXTURES", TQ_DEFAULT_FIXTURES);
    TQPlayInitPlayLib(nullptr, 0, nullptr);
    printDesign(384, 288); // 16 cells of the 1536 x 1152 window the screen gives the client
    TQPlayDeinitPlayLib();
    std::printf("\nverdict: memory per tile %s\n", memoryMet ? "met" : "NOT met");
    return 0;
}
