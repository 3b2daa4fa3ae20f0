// The analysis overlay's cost on a live wall: 16 CIF tiles of one simulated
// recorder whose channels report eight tripwires each, the overlay drawn
// over every picture in some slices of the run and no draw callback in the
// others. For each: pictures shown per second, pictures not shown, passes
// of the window's video surface and pictures per pass, and the CPU time per
// picture shown of the GUI thread (the overlay is converted and drawn
// there) and of the whole process (the GL rasterizer has threads of its
// own). The overlay should cost at most 5 % more GUI CPU per picture and
// drop nothing more.
//
// Passes come at most once per refresh and draw every tile, so the CPU per
// picture of one slice moves with how many pictures its passes brought. The
// slices of a pair take turns; the verdict is on the median of the pairs'
// ratios of CPU per picture shown, inside the noise where their spread
// covers the goal; the ratio over whole rounds (every slice of each side
// summed) is shown beside.
//
// Needs an X server: xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_overlay [pairs]
#include <LiveAdapter.h>
#include <LiveRights.h>
#include <PreviewVideo.h>
#include <PreviewVideoFrame.h>
#include <TQVideoScreen.h>
#include <TQVideoScreenLayout.h>
#include <TQVideoScreenLayoutManager.h>
#include <TQPlayQtView.h>

#include "EventWait.h"
#include "Rounds.h"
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
#include <cstdlib>
#include <vector>
#include <cmath>
#include <ctime>
#include <sys/resource.h>

namespace {

constexpr int Tiles = 16;
constexpr int Fps = 25;
// Short slices, the overlay switched on and off between them on the same
// running wall, so that both see the same streams, the same wall and the
// same moments of a machine busy with other work. The first slice of each
// pair alternates.
constexpr int DefaultPairs = 24;
constexpr int SettleMs = 250;
constexpr int SliceMs = 1500;
constexpr double Goal = 1.05;

double threadCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// The whole process: the rasterizer's own threads draw what the GUI thread
// asks for, decoding and the simulated device run here too.
double processCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

class AllowUser : public LiveRights
{
public:
    bool userLiveView(const TQGroupChannel*) const override { return true; }
};

struct Slice
{
    double seconds = 0;
    long pictures = 0;
    long passes = 0;
    double guiCpu = 0;
    double processCpu = 0;

    Slice& operator+=(const Slice& o)
    {
        seconds += o.seconds, pictures += o.pictures, passes += o.passes;
        guiCpu += o.guiCpu, processCpu += o.processCpu;
        return *this;
    }
    long notShown() const { return std::max(0L, long(std::lround(Fps * Tiles * seconds)) - pictures); }
    double guiMsPerPicture() const { return pictures ? 1000.0 * guiCpu / pictures : 0; }
    double processMsPerPicture() const { return pictures ? 1000.0 * processCpu / pictures : 0; }
    double picturesPerPass() const { return passes ? double(pictures) / passes : 0; }
};

void spin(int ms)
{
    bench::runEventsFor(ms);
}

// What the tile registers for its overlay.
void overlayCallback(void* context, unsigned width, unsigned height, void* user, unsigned hmargin, unsigned vmargin)
{
    static_cast<PreviewVideo*>(user)->InAnalysisDrawMac(context, width, height, hmargin, vmargin);
}

void setOverlay(TQVideoScreen& wall, bool on)
{
    for (int i = 0; i < Tiles; ++i) {
        PreviewVideo* tile = wall.cells().at(i)->tile();
        TQSeam<LiveAdapter>::one().registerDrawFun(tile->adapterHandle(), tile->playHandle(),
                                                   on ? &overlayCallback : nullptr, tile, tile->surface());
    }
}

Slice measure(TQVideoScreen& wall)
{
    auto shown = [&] {
        long n = 0;
        for (int i = 0; i < Tiles; ++i)
            n += long(TQPlayQtViewPicturesShown(wall.cells().at(i)->tile()->surface()));
        return n;
    };
    const long pictures = shown(), passes = long(TQPlayQtViewSurfacePasses(&wall));
    const double gui = threadCpuSeconds(), process = processCpuSeconds();
    QElapsedTimer clock;
    clock.start();
    spin(SliceMs);
    Slice s;
    s.seconds = clock.nsecsElapsed() / 1e9;
    s.pictures = shown() - pictures;
    s.passes = long(TQPlayQtViewSurfacePasses(&wall)) - passes;
    s.guiCpu = threadCpuSeconds() - gui;
    s.processCpu = processCpuSeconds() - process;
    return s;
}

void print(const char* what, const Slice& s)
{
    std::printf("%-12s %9.1f %9ld %8.1f %9.2f %10.3f %10.3f\n", what, s.pictures / s.seconds, s.notShown(),
                s.passes / s.seconds, s.picturesPerPass(), s.guiMsPerPicture(), s.processMsPerPicture());
}

} // namespace

int main(int argc, char** argv)
{
    QTQAdapterPrepareApplication();
    QApplication app(argc, argv);
    const int Pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultPairs;
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    *GlobalArg::settingConfigPath() = home.filePath(QStringLiteral("bench.ini"));
    InitXmlLanguage(QStringLiteral(TQ_LANGUAGE_FILE));
    bench::printIdleCost();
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
    QVector<_LINE_INFO_> lines;
    QVector<_PERIMETER_INFO_> perimeters;
    bench::waitUntil(
        [&] {
            if (device->devStatus() == TQDevice::DEV_OFFLINE)
                device->login();
            return device->devStatus() == TQDevice::DEV_ONLINE && device->GetPEAInfo(Tiles - 1, lines, perimeters);
        },
        20000, 100);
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

    TQVideoScreen wall;
    wall.resize(1536, 1152);
    TQVideoScreenLayoutManager* layouts = TQVideoScreenLayoutManager::instance();
    for (int i = 0; i < layouts->count(); ++i)
        if (layouts->getLayout(i)->count() == Tiles)
            wall.setLayout(*layouts->getLayout(i));
    wall.show();
    wall.openChannels(channels);
    spin(3000);

    std::printf("%d CIF tiles, %d pairs of %.1f s slices, overlay on and off in turn\n", Tiles, Pairs,
                SliceMs / 1000.0);
    std::printf("%-12s %9s %9s %8s %9s %10s %10s\n", "slice", "shown/s", "not shown", "passes/s", "pic/pass",
                "GUI ms/pic", "proc ms/pic");
    Slice none, overlay;
    std::vector<double> guiRatios, processRatios, addedShares;
    for (int pair = 0; pair < Pairs; ++pair) {
        Slice a, b;
        for (int k = 0; k < 2; ++k) {
            const bool on = (k == 0) == (pair % 2 == 1);
            setOverlay(wall, on);
            spin(SettleMs);
            const Slice s = measure(wall);
            print(on ? "8 tripwires" : "no overlay", s);
            (on ? b : a) = s;
        }
        none += a;
        overlay += b;
        guiRatios.push_back(b.guiMsPerPicture() / a.guiMsPerPicture());
        // What the overlay added to the pictures not shown, as a share of
        // those its slice expects.
        addedShares.push_back(double(b.notShown() - a.notShown()) / std::max(1.0, Fps * Tiles * b.seconds));
        processRatios.push_back(b.processMsPerPicture() / a.processMsPerPicture());
    }
    wall.stopAllPreview();

    std::printf("\n%-12s %9s %9s %8s %9s %10s %10s\n", "all slices", "shown/s", "not shown", "passes/s",
                "pic/pass", "GUI ms/pic", "proc ms/pic");
    print("no overlay", none);
    print("8 tripwires", overlay);
    const double guiRatio = overlay.guiMsPerPicture() / none.guiMsPerPicture();
    const double processRatio = overlay.processMsPerPicture() / none.processMsPerPicture();
    std::printf("overlay / none per picture shown over all %d slices a side: GUI thread %.3f x, whole process %.3f x\n",
                Pairs, guiRatio, processRatio);
    const bench::Judged gui =
        bench::report("GUI thread per picture shown, the pairs' ratios", guiRatios, bench::Goal::AtMost, Goal, "x");
    std::printf("     whole process per picture shown, the pairs' ratios: %s (information)\n",
                bench::spread(bench::judge(processRatios, bench::Goal::AtMost, Goal), 3, "x").c_str());
    // Pictures a slice expects but does not show move by a few with the
    // moment a slice starts; more than half a percent of those expected is
    // what the overlay added, judged on the pairs.
    const long expected = std::lround(Fps * Tiles * overlay.seconds);
    std::printf("not shown: %ld with the overlay against %ld without (of %ld expected)\n", overlay.notShown(),
                none.notShown(), expected);
    const bench::Judged drops =
        bench::report("pictures not shown that the overlay added, share of a slice's expected (the pairs)",
                      addedShares, bench::Goal::AtMost, 0.005, "", 4);
    std::printf("verdict: GUI CPU per picture shown %s (goal at most %.2f x), drops %s (none added)\n",
                bench::said(gui.verdict), Goal, bench::said(drops.verdict));
    const bool ok = gui.verdict != bench::Verdict::NotMet && drops.verdict != bench::Verdict::NotMet;
    TQSeam<LiveRights>::remove(&rights);
    device->logout(false);
    QTQAdapterRelease();
    return ok ? 0 : 2;
}
