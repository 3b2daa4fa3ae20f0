// The video wall at 16, 64 and 128 tiles, each on a sub stream (CIF, 25 fps)
// of one simulated 128-channel recorder in a tqdevsim process, side by side
// with a bare program of the same number of QOpenGLWidgets redrawing a
// static texture 25 times a second. For each: pictures shown per second,
// pictures not shown, the client's CPU (one core = 100 %), and the GUI event
// loop's lateness (p95 of a 10 ms timer). Then the page turn of a wall
// holding 128 channels on 64-cell pages.
//
// Needs an X server: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_liveview
#include <LiveRights.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <GlobalArg.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>
#include <TQSeam.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QImage>
#include <QLoggingCategory>
#include <QOpenGLTexture>
#include <QOpenGLTextureBlitter>
#include <QOpenGLWidget>
#include <QPainter>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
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
};

double processCpuSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command's closing parenthesis; utime and stime are
    // the 14th and 15th of the line.
    const QList<QByteArray> f = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return (f.value(11).toDouble() + f.value(12).toDouble()) / double(sysconf(_SC_CLK_TCK));
}

// Counts the paint events of widgets: one per picture shown.
class PaintCounter : public QObject
{
public:
    long count = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

// Runs the event loop for ms, with a 10 ms timer measuring its lateness.
Result measure(long& shown, int tiles)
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
    const long shownBefore = shown;
    const double cpuBefore = processCpuSeconds();
    ping.start(10);
    QElapsedTimer run;
    run.start();
    while (run.elapsed() < MeasureMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ping.stop();
    const double seconds = run.nsecsElapsed() / 1e9;
    Result r;
    const long pictures = shown - shownBefore;
    r.shownPerSecond = pictures / seconds;
    r.notShown = std::max(0L, long(Fps * tiles * seconds) - pictures);
    r.cpuPercent = 100.0 * (processCpuSeconds() - cpuBefore) / seconds;
    std::sort(lateness.begin(), lateness.end());
    if (!lateness.empty())
        r.p95LatenessMs = lateness[size_t(lateness.size() * 0.95)];
    return r;
}

// The reference: a widget that draws one static texture.
class StaticTile : public QOpenGLWidget
{
public:
    explicit StaticTile(const QImage& picture, long& counter)
        : m_picture(picture)
        , m_counter(counter)
    {
    }
    ~StaticTile() override
    {
        makeCurrent();
        m_texture.reset();
        m_blitter.destroy();
        doneCurrent();
    }

protected:
    void initializeGL() override
    {
        m_texture = std::make_unique<QOpenGLTexture>(m_picture);
        m_blitter.create();
    }
    void paintGL() override
    {
        ++m_counter;
        m_blitter.bind();
        m_blitter.blit(m_texture->textureId(), QMatrix4x4(), QOpenGLTextureBlitter::OriginTopLeft);
        m_blitter.release();
    }

private:
    QImage m_picture;
    long& m_counter;
    std::unique_ptr<QOpenGLTexture> m_texture;
    QOpenGLTextureBlitter m_blitter;
};

QImage testPicture()
{
    QImage img(352, 288, QImage::Format_RGB32);
    QPainter p(&img);
    const QColor bars[] = {Qt::white, Qt::yellow, Qt::cyan, Qt::green, Qt::magenta, Qt::red, Qt::blue};
    for (int i = 0; i < 7; ++i)
        p.fillRect(i * 352 / 7, 0, 352 / 7 + 1, 288, bars[i]);
    return img;
}

Result runReference(int tiles)
{
    long painted = 0;
    QWidget window;
    window.resize(WallSize);
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(1, 1, 1, 1);
    grid->setSpacing(0);
    const int side = int(std::ceil(std::sqrt(double(tiles))));
    const QImage picture = testPicture();
    std::vector<StaticTile*> all;
    for (int i = 0; i < tiles; ++i) {
        auto* t = new StaticTile(picture, painted);
        grid->addWidget(t, i / side, i % side);
        all.push_back(t);
    }
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] {
        for (StaticTile* t : all)
            t->update();
    });
    window.show();
    frames.start(1000 / Fps);
    QElapsedTimer warm;
    warm.start();
    while (warm.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return measure(painted, tiles);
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

void print(const char* what, int tiles, const Result& r)
{
    std::printf("%-9s %5d %12.1f %10ld %8.1f %12.2f\n", what, tiles, r.shownPerSecond, r.notShown, r.cpuPercent,
                r.p95LatenessMs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    *GlobalArg::settingConfigPath() = home.filePath(QStringLiteral("bench.ini"));
    TQAppSettings::instance()->bool_support_128_channel = true;
    QLoggingCategory::setFilterRules(QStringLiteral("tq.liveview.map=false"));
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));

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
    QElapsedTimer wait;
    wait.start();
    while (device->devStatus() != TQDevice::DEV_ONLINE && wait.elapsed() < 20000) {
        if (device->devStatus() == TQDevice::DEV_OFFLINE)
            device->login();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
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

    std::printf("%-9s %5s %12s %10s %8s %12s\n", "program", "tiles", "shown/s", "not shown", "CPU %",
                "p95 late ms");
    for (int tiles : {16, 64, 128}) {
        print("bare GL", tiles, runReference(tiles));

        PaintCounter counter;
        TQVideoScreen wall;
        wall.resize(WallSize);
        wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(layoutFor(tiles)));
        wall.show();
        wall.openChannels(channels.mid(0, tiles));
        QElapsedTimer warm;
        warm.start();
        while (warm.elapsed() < 3000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The views exist once the streams started.
        for (int i = 0; i < tiles; ++i) {
            for (QOpenGLWidget* view : wall.cells().at(i)->tile()->surface()->findChildren<QOpenGLWidget*>())
                view->installEventFilter(&counter);
        }
        print("live wall", tiles, measure(counter.count, tiles));
        wall.stopAllPreview();
    }

    // Page turns: 128 channels open, 64 cells a page.
    {
        TQVideoScreen wall;
        wall.resize(WallSize);
        wall.setLayout(*TQVideoScreenLayoutManager::instance()->getLayout(16));
        wall.show();
        wall.openChannels(channels);
        QElapsedTimer warm;
        warm.start();
        while (warm.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The turn itself (grid, cells shown and hidden, the two stream
        // switches), then the first paint of the new page.
        std::vector<double> turns, paints;
        for (int i = 0; i < 10; ++i) {
            QElapsedTimer t;
            t.start();
            wall.nextScreenPage();
            turns.push_back(t.nsecsElapsed() / 1e6);
            t.restart();
            QCoreApplication::processEvents();
            paints.push_back(t.nsecsElapsed() / 1e6);
        }
        std::sort(turns.begin(), turns.end());
        std::sort(paints.begin(), paints.end());
        std::printf("page turn, 128 channels on 64-cell pages: turn median %.1f ms (max %.1f), "
                    "then first paint median %.1f ms (max %.1f)\n",
                    turns[turns.size() / 2], turns.back(), paints[paints.size() / 2], paints.back());
        wall.stopAllPreview();
    }
    TQSeam<LiveRights>::remove(&rights);
    device->logout(false);
    QTQAdapterRelease();
    return 0;
}
