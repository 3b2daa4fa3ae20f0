// The video wall at 16, 64 and 128 tiles, each on a sub stream (CIF, 25 fps)
// of one simulated 128-channel recorder in a tqdevsim process, side by side
// with a bare program: one OpenGL widget over the same grid that uploads each
// tile's next picture of the same clip, decoded beforehand, into three
// textures 25 times a second and draws that tile with a BT.601 shader, at
// most once per refresh, as the wall's surface does; the wall should show at
// least 0.9 times the pictures it shows. For each: pictures shown per second,
// pictures not shown, the client's CPU (one core = 100 %), and the GUI event
// loop's lateness (p95 of a 10 ms timer); then the process's resident size
// before the wall opens, while it plays, after "Stop all" and after the C
// library has been asked to give its free memory back (malloc_trim): what
// stays after the stop and what of it the allocator merely kept. Then the
// page turn of the live page's wall holding 128 channels on 64-cell pages:
// the first paint under 100 ms and every tile of the new page showing a
// picture within 500 ms.
//
// The reference decodes nothing and its input costs nothing, while the wall
// decodes every stream and the simulator sends them on the same cores: the
// run prints the cores it may use, the simulator's CPU beside the client's
// and what decoding alone needs at each size (CPU per CIF picture, measured
// first), so a shortfall can be told apart from a machine too small.
//
// Then a wall of 16 tiles with every stream paused: nothing new comes, so
// the window's video surface should draw nothing (passes a second: 0).
//
// First, "Stop all" as an operator repeats it: one wall of 16 tiles opened,
// played and stopped eleven times in the same window. The first wall brings
// what a process loads once (the decoder library, the GL driver's state,
// the pool threads); the resident size after the first walls is the
// baseline, and after ten further walls the client must be back to it
// within 2 MiB.
//
// Needs an X server: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_liveview [--pages]
// (--pages: the page turns alone; --tiles 16, 64 or 128: that wall alone;
// --stopall: the repeated "Stop all" alone; --paused: the paused wall alone)
#include <FreedMemory.h>
#include <LiveRights.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <TQPlayQtView.h>
#include <VideoScreen.h>

#include "DecodeCost.h"
#include "DecodedPictures.h"
#include "EventWait.h"

#include <ModelTestDb.h>
#include <Widget_MainView.h>

#include <CXmlLanguage.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>
#include <TQSeam.h>
#include <TQDevice.h>
#include <TQLogWriter.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <memory>
#include <vector>

namespace {

constexpr int Fps = 25;
constexpr int MeasureMs = 5000;
const QSize WallSize(1536, 1152);

struct Result
{
    double shownPerSecond = 0;
    long notShown = 0;
    double cpuPercent = 0;
    double p95LatenessMs = 0;
    double simulatorCpuPercent = -1; // -1: no simulator ran
};

// CPU seconds of a process (user and system) from /proc/<pid>/stat.
double processCpuSeconds(const QString& pid = QStringLiteral("self"))
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are
    // the 14th and 15th of the line.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (f.value(11).toDouble() + f.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Resident size in MiB.
double rssMiB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// What the program holds from the C library's allocator, in MiB.
double heapInUseMiB()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd) / 1048576.0;
}

// The client's event loop for ms, which also deletes what was handed to
// deleteLater (the stopped streams' views).
void runEvents(int ms)
{
    bench::runEventsFor(ms);
}

// Pictures the tiles' views have drawn on screen.
long picturesShown(const QList<PreviewVideoFrame*>& cells)
{
    long n = 0;
    for (PreviewVideoFrame* cell : cells)
        n += long(TQPlayQtViewPicturesShown(cell->tile()->surface()));
    return n;
}

int coresAvailable()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

// Runs the event loop for ms, with a 10 ms timer measuring its lateness;
// simulatorPid, when given, is measured alongside.
Result measure(const std::function<long()>& shown, int tiles, const QString& simulatorPid = QString())
{
    std::vector<double> lateness;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    QTimer ping;
    ping.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ping, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        lateness.push_back(std::max(0.0, (now - last) / 1e6 - 10.0));
        last = now;
    });
    const long shownBefore = shown();
    const double cpuBefore = processCpuSeconds();
    const double simBefore = simulatorPid.isEmpty() ? 0 : processCpuSeconds(simulatorPid);
    ping.start(10);
    QElapsedTimer run;
    run.start();
    runEvents(MeasureMs);
    ping.stop();
    const double seconds = run.nsecsElapsed() / 1e9;
    Result r;
    const long pictures = shown() - shownBefore;
    r.shownPerSecond = pictures / seconds;
    r.notShown = std::max(0L, long(Fps * tiles * seconds) - pictures);
    r.cpuPercent = 100.0 * (processCpuSeconds() - cpuBefore) / seconds;
    if (!simulatorPid.isEmpty())
        r.simulatorCpuPercent = 100.0 * (processCpuSeconds(simulatorPid) - simBefore) / seconds;
    std::sort(lateness.begin(), lateness.end());
    if (!lateness.empty())
        r.p95LatenessMs = lateness[size_t(lateness.size() * 0.95)];
    return r;
}

// The reference: the same grid of tiles in one OpenGL widget over the window,
// each tile given the clip's decoded pictures in turn (each tile from its own
// place in the clip, so no picture is fresh in the cache for the next tile)
// at the wall's rate. A pass, at most one per refresh of the screen as the
// wall's surface paces them, uploads each tile's new picture into three
// textures and draws that tile alone with a BT.601 shader; the widget keeps
// what it drew before.
class FairSurface : public QOpenGLWidget, protected QOpenGLFunctions
{
public:
    FairSurface(const std::vector<std::vector<uint8_t>>& pictures, int tiles, long& counter)
        : m_pictures(pictures)
        , m_counter(counter)
        , m_tiles(size_t(tiles))
    {
        setUpdateBehavior(QOpenGLWidget::PartialUpdate);
        for (size_t i = 0; i < m_tiles.size(); ++i)
            m_tiles[i].next = i * 7 % m_pictures.size();
        m_pace.setSingleShot(true);
        m_pace.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_pace, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    }
    ~FairSurface() override
    {
        makeCurrent();
        for (Tile& t : m_tiles)
            glDeleteTextures(3, t.textures);
        m_program.reset();
        doneCurrent();
    }

    // Tile i's next picture has come; the pass that takes it comes at most
    // once per refresh.
    void pictureArrived(size_t i)
    {
        Tile& t = m_tiles[i];
        t.fresh = true;
        t.shown = t.next;
        t.next = (t.next + 1) % m_pictures.size();
        if (m_pace.isActive())
            return;
        const qreal hz = screen() ? screen()->refreshRate() : 0;
        const qint64 interval = qint64(1000.0 / (hz >= 1 ? hz : 60.0));
        const qint64 since = m_sincePass.isValid() ? m_sincePass.elapsed() : interval;
        if (since >= interval)
            update();
        else
            m_pace.start(int(interval - since));
    }

protected:
    void initializeGL() override
    {
        initializeOpenGLFunctions();
        m_program = std::make_unique<QOpenGLShaderProgram>();
        m_program->addShaderFromSourceCode(QOpenGLShader::Vertex,
                                           "attribute vec2 pos; varying vec2 tc;"
                                           "void main() { tc = vec2(pos.x + 1.0, 1.0 - pos.y) * 0.5;"
                                           " gl_Position = vec4(pos, 0.0, 1.0); }");
        m_program->addShaderFromSourceCode(
            QOpenGLShader::Fragment,
            "uniform sampler2D py; uniform sampler2D pu; uniform sampler2D pv; varying vec2 tc;"
            "void main() { float y = 1.164383 * (texture2D(py, tc).r - 0.0627451);"
            " float u = texture2D(pu, tc).r - 0.5019608; float v = texture2D(pv, tc).r - 0.5019608;"
            " gl_FragColor = vec4(y + 1.596027 * v, y - 0.391762 * u - 0.812968 * v, y + 2.017232 * u, 1.0); }");
        m_program->bindAttributeLocation("pos", 0);
        m_program->link();
        m_program->bind();
        m_program->setUniformValue("py", 0);
        m_program->setUniformValue("pu", 1);
        m_program->setUniformValue("pv", 2);
        m_program->release();
        for (Tile& t : m_tiles) {
            glGenTextures(3, t.textures);
            for (int i = 0; i < 3; ++i) {
                glBindTexture(GL_TEXTURE_2D, t.textures[i]);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                const int w = i ? PicW / 2 : PicW, h = i ? PicH / 2 : PicH;
                glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, w, h, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, nullptr);
            }
        }
    }
    void resizeGL(int, int) override { m_drawAll = true; }
    void paintGL() override
    {
        m_sincePass.start();
        const bool all = m_drawAll;
        m_drawAll = false;
        if (all) {
            glClearColor(0, 0, 0, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        const int side = int(std::ceil(std::sqrt(double(m_tiles.size()))));
        const int W = width() - 2, H = height() - 2;
        const qreal dpr = devicePixelRatioF();
        static const GLfloat quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        m_program->bind();
        m_program->enableAttributeArray(0);
        m_program->setAttributeArray(0, GL_FLOAT, quad, 2);
        for (size_t i = 0; i < m_tiles.size(); ++i) {
            Tile& t = m_tiles[i];
            if (!t.fresh && !all)
                continue;
            if (t.fresh) {
                ++m_counter;
                const uint8_t* y = m_pictures[t.shown].data();
                const uint8_t* planes[3] = {y, y + PicW * PicH, y + PicW * PicH * 5 / 4};
                for (int k = 0; k < 3; ++k) {
                    glActiveTexture(GLenum(GL_TEXTURE0 + k));
                    glBindTexture(GL_TEXTURE_2D, t.textures[k]);
                    const int w = k ? PicW / 2 : PicW, h = k ? PicH / 2 : PicH;
                    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_LUMINANCE, GL_UNSIGNED_BYTE, planes[k]);
                }
                t.fresh = false;
            } else {
                for (int k = 0; k < 3; ++k) {
                    glActiveTexture(GLenum(GL_TEXTURE0 + k));
                    glBindTexture(GL_TEXTURE_2D, t.textures[k]);
                }
            }
            // The grid's cell, as the wall's layout places it.
            const int r = int(i) / side, c = int(i) % side;
            const int x0 = 1 + c * W / side, x1 = 1 + (c + 1) * W / side;
            const int y0 = 1 + r * H / side, y1 = 1 + (r + 1) * H / side;
            glViewport(int(x0 * dpr), int((height() - y1) * dpr), int((x1 - x0) * dpr), int((y1 - y0) * dpr));
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
        m_program->disableAttributeArray(0);
        m_program->release();
        glActiveTexture(GL_TEXTURE0);
    }

private:
    static constexpr int PicW = 352, PicH = 288;
    struct Tile
    {
        GLuint textures[3] = {0, 0, 0};
        size_t next = 0;  // the picture to come
        size_t shown = 0; // the picture to draw
        bool fresh = false;
    };
    const std::vector<std::vector<uint8_t>>& m_pictures;
    long& m_counter;
    std::vector<Tile> m_tiles;
    std::unique_ptr<QOpenGLShaderProgram> m_program;
    bool m_drawAll = true;
    QElapsedTimer m_sincePass;
    QTimer m_pace;
};

Result runReference(int tiles, const std::vector<std::vector<uint8_t>>& pictures)
{
    long painted = 0;
    QWidget window;
    window.resize(WallSize);
    auto* surface = new FairSurface(pictures, tiles, painted);
    auto* fill = new QGridLayout(&window);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(surface);
    // Cameras are not in step: tile i's pictures come at its own phase of
    // the 40 ms frame interval, as the wall's streams do.
    QElapsedTimer since;
    since.start();
    std::vector<qint64> due(static_cast<size_t>(tiles));
    for (size_t i = 0; i < due.size(); ++i)
        due[i] = qint64(i) * (1000 / Fps) / qint64(due.size());
    QTimer frames;
    frames.setTimerType(Qt::PreciseTimer);
    QObject::connect(&frames, &QTimer::timeout, [&] {
        const qint64 now = since.elapsed();
        for (size_t i = 0; i < due.size(); ++i) {
            if (now >= due[i]) {
                surface->pictureArrived(i);
                // A picture the tile could not take in time is gone, as a
                // live view drops it.
                while (due[i] <= now)
                    due[i] += 1000 / Fps;
            }
        }
    });
    window.show();
    frames.start(5);
    runEvents(1000);
    return measure([&] { return painted; }, tiles);
}

int layoutFor(int tiles)
{
    TQVideoScreenLayoutManager* m = TQVideoScreenLayoutManager::instance();
    for (int i = 0; i < m->count(); ++i)
        if (m->getLayout(i)->count() == tiles)
            return i;
    return m->count() - 1;
}

class AllowUser : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return true; }
};

struct Simulator
{
    QTemporaryDir dir;
    QProcess process;
    quint16 port = 0;

    bool start()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        port = probe.serverPort();
        probe.close();
        const QString config = dir.filePath(QStringLiteral("bench.conf"));
        QFile f(config);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(QStringLiteral(R"({"searchPort": -1, "devices": [{"host": "127.0.0.1", "port": %1,
            "accounts": [{"user": "admin", "password": "bench-pass"}],
            "profile": {"channels": 128, "name": "bench"},
            "streams": {"main": {"clip": "h264_cif.264"}, "sub": {"clip": "h264_cif.264"}}}]})")
                    .arg(port)
                    .toUtf8());
        f.close();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!env.contains(QStringLiteral("TQ_FIXTURES")))
            env.insert(QStringLiteral("TQ_FIXTURES"), QStringLiteral(TQ_DEFAULT_FIXTURES));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(TQ_DEVSIM), {QStringLiteral("--config"), config});
        return process.waitForStarted(5000);
    }
    ~Simulator()
    {
        if (process.state() != QProcess::NotRunning) {
            process.write("quit\n");
            process.closeWriteChannel();
            if (!process.waitForFinished(5000))
                process.kill();
        }
    }
};

// CPU time of the calling thread, and the page faults it took: the GUI
// thread competes for the cores with the decoding of every stream, so its
// wall time stretches with the load while these stay what it did itself.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

long threadPageFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt + usage.ru_majflt;
}

// The streams stop on the live view's workers, which hand the freed memory
// back when the last has ended: read once they are idle.
double rssAfterStop(int givenBackBefore)
{
    if (!bench::waitUntil([&] { return FreedMemory::givenBack() != givenBackBefore; }, 20000, 20))
        std::printf("  (the stopped streams' memory was not handed back within 20 s)\n");
    return rssMiB();
}

// The median of three readings: one reading after a stop varies by up to
// 3 MiB with what the GL driver and Qt keep cached at that moment, wall
// after wall, with no trend.
double median3(double a, double b, double c)
{
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Eleven walls of 16 tiles opened and stopped in one window. The baseline is
// the median after the first three (the first brings what a process loads
// once), the end the median after the last three.
bool runStopAll(const QList<TQGroupChannel*>& channels)
{
    constexpr int Tiles = 16;
    constexpr int Walls = 10;
    constexpr double GoalMiB = 2.0;
    TQVideoScreen wall;
    wall.resize(WallSize);
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(layoutFor(Tiles)));
    wall.show();
    runEvents(500);
    const double empty = rssMiB();
    std::printf("\"Stop all\": one window, %d walls of %d tiles after a first (MiB), empty window %.1f\n", Walls,
                Tiles, empty);
    std::printf("  wall  playing  after Stop all  heap in use\n");
    std::vector<double> after;
    for (int i = 0; i <= Walls; ++i) {
        wall.openChannels(channels.mid(0, Tiles));
        runEvents(3000);
        const double playing = rssMiB();
        const int givenBack = FreedMemory::givenBack();
        wall.stopAllPreview();
        after.push_back(rssAfterStop(givenBack));
        std::printf("  %4s %8.1f %15.1f %12.1f\n", i == 0 ? "1st" : qPrintable(QString::number(i)), playing,
                    after.back(), heapInUseMiB());
    }
    const double baseline = median3(after[0], after[1], after[2]);
    const double end = median3(after[Walls - 2], after[Walls - 1], after[Walls]);
    std::printf("  baseline (median after the first three) %.1f, after the last three %.1f, after the last %.1f\n",
                baseline, end, after[Walls]);
    std::printf("  => after %d walls %+.1f MiB against the baseline (%+.2f per wall), goal within +-%.0f: %s\n\n",
                Walls, end - baseline, (end - baseline) / Walls, GoalMiB,
                std::abs(end - baseline) <= GoalMiB ? "met" : "NOT met");
    return std::abs(end - baseline) <= GoalMiB;
}

// The play library's pause (its play mode 49): the instance keeps its view
// and shows no new picture.
constexpr int PausedMode = 49;

// A wall of 16 tiles playing, then every stream paused: the passes of the
// window's video surface a second while paused. Whether it met its goal.
bool runPaused(const QList<TQGroupChannel*>& channels)
{
    constexpr int Tiles = 16;
    TQVideoScreen wall;
    wall.resize(WallSize);
    wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(layoutFor(Tiles)));
    wall.show();
    wall.openChannels(channels.mid(0, Tiles));
    const QList<PreviewVideoFrame*> cells = wall.cells().mid(0, Tiles);
    bench::waitUntil(
        [&] {
            for (PreviewVideoFrame* cell : cells)
                if (TQPlayQtViewPicturesShown(cell->tile()->surface()) == 0)
                    return false;
            return true;
        },
        20000, 20);
    const auto passes = [&] { return double(TQPlayQtViewSurfacePasses(&wall)); };
    runEvents(1000);
    const double playingBefore = passes();
    QElapsedTimer clock;
    clock.start();
    runEvents(2000);
    const double playing = (passes() - playingBefore) / (clock.nsecsElapsed() / 1e9);
    int paused = 0;
    for (PreviewVideoFrame* cell : cells) {
        PreviewVideo* tile = cell->tile();
        paused += QTQAdapterSetPlayMode(tile->adapterHandle(), tile->playHandle(), PausedMode, 0, 0, 0) == 0;
    }
    runEvents(1000); // the pause's last picture drawn
    const double before = passes();
    const double cpu0 = processCpuSeconds();
    clock.restart();
    runEvents(5000);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double pausedPasses = (passes() - before) / seconds;
    const double cpu = 100.0 * (processCpuSeconds() - cpu0) / seconds;
    std::printf("paused wall, %d tiles (%d paused): surface passes a second %.1f while playing, %.2f paused "
                "(goal 0); the client's CPU paused %.1f %%\n",
                Tiles, paused, playing, pausedPasses, cpu);
    wall.stopAllPreview();
    runEvents(500);
    const bool met = paused == Tiles && pausedPasses < 0.5;
    std::printf("  => a paused wall draws %s\n\n", met ? "nothing: met" : "NOT nothing: NOT met");
    return met;
}

void print(const char* what, int tiles, const Result& r)
{
    std::printf("%-9s %5d %12.1f %10ld %8.1f %12.2f", what, tiles, r.shownPerSecond, r.notShown, r.cpuPercent,
                r.p95LatenessMs);
    if (r.simulatorCpuPercent >= 0)
        std::printf(" %12.1f", r.simulatorCpuPercent);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    // The client's own database and settings in a folder of their own: every
    // opening and stop of a tile is an operation log row, written on the log
    // writer's thread once a second as in the program. Without the writer
    // the rows would pile up in its queue, wall after wall.
    ModelTestDb db;
    TQLogWriter::instance()->startThread();
    TQAppSettings::instance()->bool_support_128_channel = true;
    QLoggingCategory::setFilterRules(QStringLiteral("tq.liveview.map=false"));
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));
    bench::printIdleCost();

    Simulator sim;
    if (!sim.start()) {
        std::fprintf(stderr, "tqdevsim did not start\n");
        return 1;
    }
    TQGroup group(QStringLiteral("bench"), 0, nullptr);
    auto* device = new TQDevice;
    device->ID = 1;
    device->Address = QStringLiteral("127.0.0.1");
    device->Port = sim.port;
    device->User = QStringLiteral("admin");
    device->Password = QStringLiteral("bench-pass");
    device->ChannelNum = 128;
    auto* groupDevice = new TQGroupDevice(device, 0, &group);
    group.toList()->append(groupDevice);
    groupDevice->cerateGroupChannels(128, groupDevice);
    const bool online = bench::waitUntil(
        [&] {
            if (device->devStatus() == TQDevice::DEV_OFFLINE)
                device->login();
            return device->devStatus() == TQDevice::DEV_ONLINE;
        },
        20000, 100);
    if (!online) {
        std::fprintf(stderr, "the simulated device did not log in\n");
        return 1;
    }
    QList<TQGroupChannel*> channels = *groupDevice->getChannels();
    for (TQGroupChannel* ch : channels) {
        ch->m_device = device;
        ch->StreamType = 1;
        ch->setPreviewStatus(TQGroupChannel::ClosedOnline, false);
    }
    AllowUser rights;
    TQSeam<LiveRights>::add(&rights);

    const double decodeMs = decodeMsPerPicture(TQ_DEFAULT_FIXTURES "/h264_cif.264", 352, 288);
    double load[3] = {0, 0, 0};
    getloadavg(load, 3);
    std::printf("cores this process may use: %d; load average %.1f; decoding a CIF picture: %.3f ms of CPU\n",
                coresAvailable(), load[0], decodeMs);
    std::printf("decoding alone needs, at %d pictures/s a tile: 16 tiles %.2f cores, 64 tiles %.2f, 128 tiles %.2f\n\n",
                Fps, 16 * Fps * decodeMs / 1000.0, 64 * Fps * decodeMs / 1000.0, 128 * Fps * decodeMs / 1000.0);
    const std::vector<std::vector<uint8_t>> pictures = decodedPictures(TQ_DEFAULT_FIXTURES "/h264_cif.264", 352, 288);
    if (pictures.empty()) {
        std::fprintf(stderr, "the clip gave no pictures\n");
        return 1;
    }
    struct Memory
    {
        int tiles;
        double before, playing, stopped, trimmed;
    };
    std::vector<Memory> memory;
    const QStringList args = app.arguments();
    const bool pagesOnly = args.contains(QStringLiteral("--pages"));
    // --tiles N: that wall alone, without the page turns.
    const int onlyTiles = args.indexOf(QStringLiteral("--tiles")) >= 0
                              ? args.value(args.indexOf(QStringLiteral("--tiles")) + 1).toInt()
                              : 0;
    const bool stopAllOnly = args.contains(QStringLiteral("--stopall"));
    const bool pausedOnly = args.contains(QStringLiteral("--paused"));
    if (pausedOnly) {
        const bool met = runPaused(channels);
        TQSeam<LiveRights>::remove(&rights);
        device->logout(false);
        QTQAdapterRelease();
        std::printf("verdict: paused wall %s\n", met ? "met" : "NOT met");
        return 0;
    }
    // Each part's verdict: -1 not run, 0 NOT met, 1 met.
    int stopAllMet = -1, wallsMet = -1, pausedMet = -1, paintMet = -1, tilesShownMet = -1;
    if (!pagesOnly && (!onlyTiles || stopAllOnly))
        stopAllMet = runStopAll(channels);
    if (!pagesOnly && !stopAllOnly)
        std::printf("%-9s %5s %12s %10s %8s %12s %12s\n", "program", "tiles", "shown/s", "not shown", "CPU %",
                    "p95 late ms", "simulator %");
    for (int tiles : {16, 64, 128}) {
        if (pagesOnly || stopAllOnly)
            break;
        if (onlyTiles && tiles != onlyTiles)
            continue;
        // Before the reference: what its widget and textures leave behind
        // is not the wall's.
        Memory m{tiles, 0, 0, 0, 0};
        runEvents(200);
        m.before = rssMiB();
        const Result reference = runReference(tiles, pictures);
        print("bare GL", tiles, reference);
        {
            TQVideoScreen wall;
            wall.resize(WallSize);
            wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(layoutFor(tiles)));
            wall.show();
            wall.openChannels(channels.mid(0, tiles));
            runEvents(3000);
            const QList<PreviewVideoFrame*> cells = wall.cells().mid(0, tiles);
            const Result live =
                measure([&] { return picturesShown(cells); }, tiles, QString::number(sim.process.processId()));
            print("live wall", tiles, live);
            const double ratio = reference.shownPerSecond > 0 ? live.shownPerSecond / reference.shownPerSecond : 0;
            std::printf("  => the wall shows %.2f x the reference's pictures, goal at least 0.9: %s\n", ratio,
                        ratio >= 0.9 ? "met" : "NOT met");
            wallsMet = (wallsMet != 0) && ratio >= 0.9;
            m.playing = rssMiB();
            wall.stopAllPreview();
            runEvents(500);
            m.stopped = rssMiB();
        }
        malloc_trim(0);
        m.trimmed = rssMiB();
        memory.push_back(m);
    }
    if (!pagesOnly && !stopAllOnly)
        std::printf("\nmemory MiB  before  playing  per tile  after Stop all  after malloc_trim\n");
    for (const Memory& m : memory)
        std::printf("%4d tiles %7.1f %8.1f %9.2f %15.1f %18.1f\n", m.tiles, m.before, m.playing,
                    (m.playing - m.before) / m.tiles, m.stopped, m.trimmed);
    std::printf("\n");
    if (!pagesOnly && !stopAllOnly && !onlyTiles)
        pausedMet = runPaused(channels);

    // Page turns: 128 channels open, 64 cells a page, on the live page as
    // the client shows it (the channel tree, the page bar with its "n of m"
    // label, the date), turned with the page bar's "next" button. A window
    // with video composes all of itself again whenever a plain widget in it
    // repaints, as the label does at each turn.
    if (!onlyTiles && !stopAllOnly) {
        Widget_MainView window;
        TQVideoScreen& wall = *window.videoScreen();
        auto* pageLabel = window.findChild<QLabel*>(QStringLiteral("mInfoLabel"));
        QAbstractButton* nextButton = nullptr; // found by its tool tip, as the operator finds it
        for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
            if (b->toolTip() == LoadStringFromID(1036))
                nextButton = b;
        if (!pageLabel || !nextButton) {
            std::fprintf(stderr, "the live page has no page label or next button\n");
            return 1;
        }
        window.resize(1920, 1080);
        window.show();
        wall.openChannels(channels);
        window.ChangeScreenLayout(64);
        runEvents(2000);
        QStringList pageTexts;
        // The turn itself (grid, cells shown and hidden, the two stream
        // switches), then the first paint of the new page, then the time
        // until every tile of the page has shown a picture and the longest
        // stall of the event loop until then.
        QElapsedTimer clock;
        clock.start();
        std::vector<double> turns, paints, allShown, stalls, turnCpu, paintCpu, paintFaults;
        for (int i = 0; i < 10; ++i) {
            // What each tile had shown before the turn.
            std::vector<unsigned long long> before;
            for (PreviewVideoFrame* cell : wall.cells())
                before.push_back(TQPlayQtViewPicturesShown(cell->tile()->surface()));
            const qint64 start = clock.nsecsElapsed();
            double cpu = threadCpuMs();
            nextButton->click();
            turns.push_back((clock.nsecsElapsed() - start) / 1e6);
            pageTexts.append(pageLabel->text());
            turnCpu.push_back(threadCpuMs() - cpu);
            qint64 t = clock.nsecsElapsed();
            cpu = threadCpuMs();
            const long faults = threadPageFaults();
            QCoreApplication::processEvents();
            paints.push_back((clock.nsecsElapsed() - t) / 1e6);
            paintCpu.push_back(threadCpuMs() - cpu);
            paintFaults.push_back(double(threadPageFaults() - faults));
            // Looked at every 5 ms from the event loop; a stall is a look
            // that came late by more than that.
            double stall = 0;
            qint64 lastLook = clock.nsecsElapsed();
            auto pageShown = [&] {
                const qint64 now = clock.nsecsElapsed();
                stall = std::max(stall, (now - lastLook) / 1e6 - 5.0);
                lastLook = now;
                for (int k = wall.pageStart(); k < wall.pageStart() + 64 && k < wall.cells().size(); ++k)
                    if (TQPlayQtViewPicturesShown(wall.cells().at(k)->tile()->surface()) <= before[size_t(k)])
                        return false;
                return true;
            };
            bench::waitUntil(pageShown, int(3000 - (clock.nsecsElapsed() - start) / 1000000), 5);
            allShown.push_back((clock.nsecsElapsed() - start) / 1e6);
            stalls.push_back(stall);
            runEvents(300);
        }
        auto medianMax = [](std::vector<double> v) {
            std::sort(v.begin(), v.end());
            return std::make_pair(v[v.size() / 2], v.back());
        };
        const auto turn = medianMax(turns), paint = medianMax(paints), shown = medianMax(allShown),
                   stall = medianMax(stalls), turnOwn = medianMax(turnCpu), paintOwn = medianMax(paintCpu),
                   faults = medianMax(paintFaults);
        std::printf("page turn on the live page (%d x %d, its wall %d x %d), 128 channels on 64-cell pages, "
                    "the page's label after each turn: %s; 10 turns (median / max ms):\n",
                    window.width(), window.height(), wall.width(), wall.height(),
                    qPrintable(pageTexts.join(QStringLiteral(", "))));
        std::printf(
                    "  the turn %.1f / %.1f, then its first paint %.1f / %.1f; every tile of the page "
                    "shown after %.1f / %.1f, longest stall meanwhile %.1f / %.1f\n"
                    "  GUI thread's own CPU: the turn %.1f / %.1f, its first paint %.1f / %.1f "
                    "(page faults in that paint %.0f / %.0f)\n",
                    turn.first, turn.second, paint.first, paint.second, shown.first, shown.second, stall.first,
                    stall.second, turnOwn.first, turnOwn.second, paintOwn.first, paintOwn.second, faults.first,
                    faults.second);
        paintMet = paint.second < 100;
        tilesShownMet = shown.second <= 500;
        const bool shownMet = tilesShownMet;
        std::printf("  => first paint after a turn %.1f ms at most, goal under 100: %s; every tile of the page "
                    "shown within %.1f ms, goal 500: %s\n",
                    paint.second, paintMet ? "met" : "NOT met", shown.second, shownMet ? "met" : "NOT met");
        wall.stopAllPreview();
    }
    auto verdict = [](int v) { return v < 0 ? "not run" : v ? "met" : "NOT met"; };
    std::printf("verdict: \"Stop all\" %s, walls %s, paused wall %s, first paint after a turn %s, every tile of "
                "the page shown %s\n",
                verdict(stopAllMet), verdict(wallsMet), verdict(pausedMet), verdict(paintMet),
                verdict(tilesShownMet));
    TQSeam<LiveRights>::remove(&rights);
    device->logout(false);
    TQLogWriter::instance()->flushAndStop();
    QTQAdapterRelease();
    return 0;
}
