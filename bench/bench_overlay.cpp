// The analysis overlay's cost on a live wall: 16 CIF tiles of one simulated
// recorder whose channels report eight tripwires each, drawn over every
// picture, side by side in one run with the same 16 tiles without a draw
// callback. For each: pictures shown per second, pictures not shown, and the
// GUI thread's CPU time per picture shown (the overlay is converted and
// drawn there; decoding runs on the play library's threads either way).
// The overlay should cost at most 5 % more per picture and drop nothing
// more.
//
// Needs an X server: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_overlay
#include <LiveAdapter.h>
#include <LiveRights.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <TQPlayQtView.h>
#include <VideoScreen.h>

#include <CXmlLanguage.h>
#include <DevSim.h>
#include <GlobalArg.h>
#include <QTQAdapter.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQSeam.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <ctime>

namespace {

constexpr int Tiles = 16;
constexpr int Fps = 25;
constexpr int MeasureMs = 5000;
constexpr int Rounds = 4;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

class AllowUser : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return true; }
};

struct Result
{
    double shownPerSecond = 0;
    long notShown = 0;
    double cpuMsPerPicture = 0;
};

void spin(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Opens the channels on a 16-cell wall; without the overlay every tile's
// draw callback is removed once its stream runs.
Result run(const QList<TQGroupChannel*>& channels, bool overlay)
{
    TQVideoScreen wall;
    wall.resize(1536, 1152);
    TQVideoScreenLayoutManager* layouts = TQVideoScreenLayoutManager::instance();
    for (int i = 0; i < layouts->count(); ++i)
        if (layouts->getLayout(i)->count() == Tiles)
            wall.setLayout(*layouts->getLayout(i));
    wall.show();
    wall.openChannels(channels);
    spin(3000);
    for (int i = 0; i < Tiles; ++i) {
        PreviewVideo* tile = wall.cells().at(i)->tile();
        if (!overlay)
            TQSeam<LiveAdapter>::one().registerDrawFun(tile->adapterHandle(), tile->playHandle(), nullptr, tile,
                                                       tile->surface());
    }
    auto shown = [&] {
        long n = 0;
        for (int i = 0; i < Tiles; ++i)
            n += long(TQPlayQtViewPicturesShown(wall.cells().at(i)->tile()->surface()));
        return n;
    };
    spin(500);
    const long before = shown();
    const double cpuBefore = threadCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    spin(MeasureMs);
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double cpu = threadCpuSeconds() - cpuBefore;
    const long pictures = shown() - before;
    wall.stopAllPreview();
    Result r;
    r.shownPerSecond = pictures / seconds;
    r.notShown = std::max(0L, long(Fps * Tiles * seconds) - pictures);
    r.cpuMsPerPicture = pictures ? 1000.0 * cpu / pictures : 0;
    return r;
}

void print(const char* what, const Result& r)
{
    std::printf("%-16s %10.1f %10ld %14.3f\n", what, r.shownPerSecond, r.notShown, r.cpuMsPerPicture);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    *GlobalArg::settingConfigPath() = home.filePath(QStringLiteral("bench.ini"));
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));
    if (!qEnvironmentVariableIsSet("TQ_FIXTURES"))
        qputenv("TQ_FIXTURES", TQ_DEFAULT_FIXTURES);

    // Eight tripwires a channel, across and down the picture, every other
    // one counting both directions.
    devsim::DeviceConfig config = devsim::MakeTestDevice("admin", "bench-pass", Tiles);
    for (uint32_t ch = 0; ch < Tiles; ++ch) {
        for (int i = 0; i < 8; ++i) {
            devsim::Tripwire t;
            t.channel = ch;
            t.x1 = int16_t(40 + 80 * i), t.y1 = 40, t.x2 = int16_t(80 + 70 * i), t.y2 = 530;
            t.bothWays = i % 2 == 0;
            config.tripwires.push_back(t);
        }
    }
    devsim::DevSim sim;
    sim.addDevice(config);
    std::string error;
    if (!sim.start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", error.c_str());
        return 1;
    }
    TQGroup group(QStringLiteral("bench"), 0, nullptr);
    auto* device = new TQDevice;
    device->ID = 1;
    device->Address = QStringLiteral("127.0.0.1");
    device->Port = sim.device(0).port();
    device->User = QStringLiteral("admin");
    device->Password = QStringLiteral("bench-pass");
    device->ChannelNum = Tiles;
    auto* groupDevice = new TQGroupDevice(device, 0, &group);
    group.toList()->append(groupDevice);
    groupDevice->cerateGroupChannels(Tiles, groupDevice);
    // Online, and the tripwires of the last channel in.
    QElapsedTimer wait;
    wait.start();
    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
    while ((device->devStatus() != TQDevice::DEV_ONLINE || !device->GetPEAInfo(Tiles - 1, lines, perimeters))
           && wait.elapsed() < 20000) {
        if (device->devStatus() == TQDevice::DEV_OFFLINE)
            device->login();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    }
    if (lines.size() != 8) {
        std::fprintf(stderr, "the simulated device did not log in with its tripwires\n");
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

    std::printf("%d CIF tiles, %d s per run\n", Tiles, MeasureMs / 1000);
    std::printf("%-16s %10s %10s %14s\n", "program", "shown/s", "not shown", "GUI ms/picture");
    // Rounds of both, so that a machine busy with other work weighs on
    // both; the ratio is the median of the rounds' ratios.
    long noneDropped = 0, overlayDropped = 0;
    std::vector<double> ratios;
    for (int round = 0; round < Rounds; ++round) {
        // Which goes first changes every round: the second wall of a round
        // starts where the first one's views were just torn down.
        Result a, b;
        if (round % 2 == 0) {
            print("no overlay", a = run(channels, false));
            print("8 tripwires", b = run(channels, true));
        } else {
            print("8 tripwires", b = run(channels, true));
            print("no overlay", a = run(channels, false));
        }
        noneDropped += a.notShown;
        overlayDropped += b.notShown;
        if (a.cpuMsPerPicture > 0)
            ratios.push_back(b.cpuMsPerPicture / a.cpuMsPerPicture);
    }
    std::sort(ratios.begin(), ratios.end());
    const double ratio = ratios.empty() ? 0 : ratios[ratios.size() / 2];
    std::printf("overlay / none: %.3f x GUI CPU per picture (median of %d rounds; at most 1.05), "
                "not shown %ld against %ld\n",
                ratio, Rounds, overlayDropped, noneDropped);
    TQSeam<LiveRights>::remove(&rights);
    device->logout(false);
    QTQAdapterRelease();
    return ratio <= 1.05 ? 0 : 2;
}
