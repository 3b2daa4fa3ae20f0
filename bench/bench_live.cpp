// Live instances fed at real time against the same decode work done by
// libavcodec alone, in one run; then what paused instances cost.
//
//   bench_live [--seconds S] [--rounds R] [--hd N] [--cif N] [--cushion MS]
//              [--paused N] [--only sdk|ref|paused]
//
// N1 live instances of the 1080p clip and N2 of the CIF clip (16 and 64 by
// default) are fed from a few feeder threads at 25 frames per second each,
// the clips looped with running sequence numbers and time stamps, into views
// that draw nothing (the headless renderer of the core, counting pictures).
// Reported: CPU time per shown picture against libavcodec (one thread per
// decoder, the same access units in the same mix) with their ratio, frames
// dropped, input-to-render latency, and the peak memory of each 1080p
// instance measured in a run of the 1080p instances alone. The two sides take
// turns, R rounds (5, at least 5) of S/R seconds each, so that a change in the
// machine's load during the run weighs on both alike; each pair of rounds
// gives a ratio, judged on their median (goal: at most 1.05), with the
// rounds' spread shown. Drops are this process's own: every picture fed must
// be shown, judged by round; beside them, how long its threads waited for a
// processor. A goal whose rounds' spread covers it is inside the noise.
// Paused: N live instances (64) with views, paused; the CPU each thread of
// the process takes over a few seconds, against the goal that none is busy.
#include "Rounds.h"

#include "FrameSource.h"
#include "PlayInstance/NetStreamPlay.h"
#include "TQPlay.h"
#include "Video/BaseRender.h"
#include "Video/RenderFactory.h"

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

#ifndef TQ_DEFAULT_FIXTURES
#define TQ_DEFAULT_FIXTURES "fixtures"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalCpu = 1.05;
constexpr int kMinRounds = 5;
constexpr double kGoalMiB = 40.0;
// A thread of a paused wall is busy when it spins, taking more of a core
// than this, or polls, waking more often than the black picture of a paused
// view is due (every 30 ms, 33 times a second) with some room.
constexpr double kBusyShare = 0.05;
constexpr double kBusyWakes = 50;
constexpr int kFps = 25;

double cpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// kB from /proc/self/status.
long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(key);
    while (std::getline(in, line))
        if (line.compare(0, n, key) == 0)
            return std::atol(line.c_str() + n + 1);
    return -1;
}

void resetPeakRss()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// What a thread of this process has used: CPU seconds (the scheduler's own
// count in nanoseconds, else the tick count) and the times it went to sleep.
struct ThreadUse {
    double cpu = 0;
    long sleeps = 0;
};

std::map<int, ThreadUse> threadUse()
{
    std::map<int, ThreadUse> out;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return out;
    static const double tick = double(sysconf(_SC_CLK_TCK));
    while (dirent* e = readdir(dir)) {
        const int tid = std::atoi(e->d_name);
        if (tid <= 0)
            continue;
        const std::string task = std::string("/proc/self/task/") + e->d_name;
        ThreadUse& use = out[tid];
        std::ifstream status(task + "/status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                use.sleeps = std::atol(line.c_str() + 24);
        unsigned long long ns = 0;
        if (std::ifstream(task + "/schedstat") >> ns) {
            use.cpu = double(ns) / 1e9;
            continue;
        }
        std::ifstream stat(task + "/stat");
        std::getline(stat, line);
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        unsigned long long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && rest >> field; ++i) {
            if (i == 14)
                utime = std::stoull(field);
            else if (i == 15)
                stime = std::stoull(field);
        }
        use.cpu = double(utime + stime) / tick;
    }
    closedir(dir);
    return out;
}

// Milliseconds the threads of this process have waited for a processor
// while runnable (the second field of each thread's schedstat).
double waitedForProcessorMs()
{
    double ns = 0;
    DIR* dir = opendir("/proc/self/task");
    if (!dir)
        return 0;
    while (dirent* e = readdir(dir)) {
        if (std::atoi(e->d_name) <= 0)
            continue;
        unsigned long long run = 0, wait = 0;
        if (std::ifstream(std::string("/proc/self/task/") + e->d_name + "/schedstat") >> run >> wait)
            ns += double(wait);
    }
    closedir(dir);
    return ns / 1e6;
}

// A clip's frames built once: whole frames for the SDK, padded payloads for
// libavcodec, so that neither side pays for making its input.
struct Clip {
    std::vector<std::vector<uint8_t>> frames;
    std::vector<std::vector<uint8_t>> padded;
    std::vector<int> payloadSize;
    bool hevc = false;
};

// Counts pictures and, since nothing is dropped when the machine keeps up,
// pairs the n-th picture with the n-th input for the latency.
class BenchRender : public CBaseRender {
public:
    explicit BenchRender(void* view) : CBaseRender(view) {}
    int Update(__TQ_DEC_FRAME_S__* p) override
    {
        SetPicSize(int(p->width), int(p->height));
        shown.push_back(Clock::now());
        count.fetch_add(1, std::memory_order_relaxed);
        return 0;
    }
    std::vector<Clock::time_point> shown; // only the render work item writes
    std::atomic<long> count{0};
};

std::mutex g_makeMutex;
BenchRender* g_lastRender = nullptr;
CBaseRender* makeRender(void* view)
{
    auto* r = new BenchRender(view);
    r->shown.reserve(4096);
    g_lastRender = r;
    return r;
}

// Calls deliver(stream, k) for k = first ... first + count - 1 at 25 per
// second and stream, streams spread over one frame interval as cameras are,
// from a few feeder threads; returns once every call is made.
template <class Deliver>
void feedAtRealTime(size_t streams, long first, long count, Deliver deliver)
{
    const unsigned feeders = std::max(1u, std::min(8u, std::thread::hardware_concurrency() / 2));
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
    const long intervalUs = 1000000 / kFps;
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < feeders; ++t) {
        threads.emplace_back([&, t] {
            for (long k = 0; k < count; ++k) {
                for (size_t i = t; i < streams; i += feeders) {
                    const auto offset = std::chrono::microseconds(intervalUs * long(i) / long(streams));
                    std::this_thread::sleep_until(start + offset + std::chrono::microseconds(intervalUs * k));
                    deliver(i, first + k);
                }
            }
        });
    }
    for (auto& th : threads)
        th.join();
}

// Warm-up: the first seconds of each side fill the pools, the decoders and
// the page tables; they are not counted.
constexpr double kWarmSeconds = 2;

struct Stream {
    const Clip* clip = nullptr;
    void* handle = nullptr;
    BenchRender* render = nullptr;
    int view = 0;
    std::vector<Clock::time_point> fed;
    std::vector<uint8_t> buffer;
};

// What one side spent over the counted rounds.
struct SideCost {
    double cpu = 0;
    long pictures = 0;
    std::vector<double> roundMs; // CPU milliseconds per picture of each round

    void add(double seconds, long shown)
    {
        cpu += seconds;
        pictures += shown;
        if (shown > 0)
            roundMs.push_back(seconds * 1e3 / double(shown));
    }
    double perPicture() const { return pictures ? cpu / double(pictures) : 0; }
};

// Live instances with their views, fed in rounds.
class LiveSide {
public:
    LiveSide(const std::vector<const Clip*>& clips, double seconds, int cushion)
        : m_streams(clips.size()), m_cushion(cushion)
    {
        for (size_t i = 0; i < clips.size(); ++i) {
            Stream& s = m_streams[i];
            s.clip = clips[i];
            s.handle = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
            {
                std::lock_guard<std::mutex> lock(g_makeMutex);
                TQPlaySetPlayWnd(s.handle, &s.view);
                s.render = g_lastRender;
            }
            if (cushion > 0)
                TQPlaySetCushionRange(s.handle, 1, cushion);
            TQPlayStartPlay(s.handle);
            s.fed.reserve(size_t((seconds + kWarmSeconds) * kFps) + 8);
        }
    }

    // Feeds count frames to every stream and waits for their last pictures;
    // returns the CPU seconds of both, and adds the pictures shown meanwhile.
    double round(long count, long* shown)
    {
        const long before = shownSoFar();
        const double cpu0 = cpuSeconds();
        const double waited0 = waitedForProcessorMs();
        const Clock::time_point t0 = Clock::now();
        feedAtRealTime(m_streams.size(), m_next, count, [&](size_t i, long k) { deliver(i, k); });
        std::this_thread::sleep_for(std::chrono::milliseconds(m_cushion + 300));
        const double cpu = cpuSeconds() - cpu0;
        waitedMs += waitedForProcessorMs() - waited0;
        roundSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        m_next += count;
        *shown = shownSoFar() - before;
        return cpu;
    }

    long dropped = 0; // over the whole run, which ends with every picture out
    std::vector<double> latencyMs;
    double waitedMs = 0;     // this process's threads waiting for a processor in the rounds
    double roundSeconds = 0; // the rounds' wall time

    // Stops and destroys every instance, counting drops and latencies.
    void finish()
    {
        for (Stream& s : m_streams)
            TQPlayStopPlay(s.handle);
        for (Stream& s : m_streams) {
            dropped += long(s.fed.size()) - long(s.render->shown.size());
            if (s.render->shown.size() == s.fed.size())
                for (size_t k = 0; k < s.fed.size(); ++k)
                    latencyMs.push_back(
                        std::chrono::duration<double, std::milli>(s.render->shown[k] - s.fed[k]).count());
            TQPlayDestroyPlayInstance(s.handle);
        }
        m_streams.clear();
    }

private:
    void deliver(size_t i, long k)
    {
        Stream& s = m_streams[i];
        const auto& src = s.clip->frames[size_t(k) % s.clip->frames.size()];
        s.buffer.assign(src.begin(), src.end());
        const uint64_t t = 1700000000000000ull + uint64_t(k) * 40000u;
        tqtest::PutU32(s.buffer, 8, uint32_t(k + 1));
        tqtest::PutU64(s.buffer, 16, t);
        tqtest::PutU64(s.buffer, 24, t);
        s.fed.push_back(Clock::now());
        TQPlayInputNetFrame(s.handle, reinterpret_cast<__TQ_FRAME_S__*>(s.buffer.data()),
                            int(s.buffer.size()));
    }

    long shownSoFar() const
    {
        long n = 0;
        for (const Stream& s : m_streams)
            n += s.render->count.load();
        return n;
    }

    std::vector<Stream> m_streams;
    int m_cushion;
    long m_next = 0;
};

// The same access units decoded by libavcodec alone, one context per stream,
// decoded on the feeder threads as they are delivered, on the same schedule.
class ReferenceSide {
public:
    explicit ReferenceSide(const std::vector<const Clip*>& clips) : m_decs(clips.size())
    {
        for (size_t i = 0; i < clips.size(); ++i) {
            const AVCodec* codec =
                avcodec_find_decoder(clips[i]->hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
            m_decs[i].ctx = avcodec_alloc_context3(codec);
            m_decs[i].ctx->thread_count = 1;
            avcodec_open2(m_decs[i].ctx, codec, nullptr);
            m_decs[i].pkt = av_packet_alloc();
            m_decs[i].frame = av_frame_alloc();
            m_decs[i].clip = clips[i];
        }
    }
    ~ReferenceSide()
    {
        for (Dec& d : m_decs) {
            avcodec_free_context(&d.ctx);
            av_frame_free(&d.frame);
            av_packet_free(&d.pkt);
        }
    }

    double round(long count, long* shown)
    {
        m_shown = 0;
        const double cpu0 = cpuSeconds();
        feedAtRealTime(m_decs.size(), m_next, count, [&](size_t i, long k) { decode(i, k); });
        const double cpu = cpuSeconds() - cpu0;
        m_next += count;
        *shown = m_shown.load();
        return cpu;
    }

private:
    struct Dec {
        AVCodecContext* ctx = nullptr;
        AVPacket* pkt = nullptr;
        AVFrame* frame = nullptr;
        const Clip* clip = nullptr;
    };

    void decode(size_t i, long k)
    {
        Dec& d = m_decs[i];
        const size_t at = size_t(k) % d.clip->padded.size();
        d.pkt->data = const_cast<uint8_t*>(d.clip->padded[at].data());
        d.pkt->size = d.clip->payloadSize[at];
        if (avcodec_send_packet(d.ctx, d.pkt) == 0)
            while (avcodec_receive_frame(d.ctx, d.frame) == 0)
                m_shown.fetch_add(1, std::memory_order_relaxed);
    }

    std::vector<Dec> m_decs;
    std::atomic<long> m_shown{0};
    long m_next = 0;
};

// What paused instances cost: CPU per thread over the window.
struct PausedResult {
    int threads = 0;
    double busiestShare = 0; // of one core
    double totalShare = 0;
    double mostWakes = 0; // a second, of the thread that woke most often
    double blackPerViewPerSecond = 0;

    bool met() const { return busiestShare <= kBusyShare && mostWakes <= kBusyWakes; }
};

PausedResult runPaused(int n, double seconds)
{
    std::vector<Stream> streams(static_cast<size_t>(n));
    for (Stream& s : streams) {
        s.handle = TQPlayCreatePlayInstance(TQPLAY_LIVE_STREAM);
        {
            std::lock_guard<std::mutex> lock(g_makeMutex);
            TQPlaySetPlayWnd(s.handle, &s.view);
            s.render = g_lastRender;
        }
        TQPlayStartPlay(s.handle);
        TQPlaySetPlayMode(s.handle, 49, 0);
    }
    // Settle: the first black pictures, threads made.
    std::this_thread::sleep_for(std::chrono::seconds(1));
    long black0 = 0;
    for (const Stream& s : streams)
        black0 += s.render->count.load();
    const auto before = threadUse();
    const Clock::time_point t0 = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const auto after = threadUse();
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    long black1 = 0;
    for (const Stream& s : streams)
        black1 += s.render->count.load();

    PausedResult r;
    for (const auto& [tid, use] : after) {
        const auto it = before.find(tid);
        const ThreadUse was = it == before.end() ? ThreadUse{} : it->second;
        const double share = (use.cpu - was.cpu) / wall;
        r.busiestShare = std::max(r.busiestShare, share);
        r.totalShare += share;
        r.mostWakes = std::max(r.mostWakes, double(use.sleeps - was.sleeps) / wall);
        ++r.threads;
    }
    r.blackPerViewPerSecond = n ? double(black1 - black0) / n / wall : 0;
    for (Stream& s : streams) {
        TQPlayStopPlay(s.handle);
        TQPlayDestroyPlayInstance(s.handle);
    }
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 10;
    int rounds = 5;
    int hd = 16, cif = 64, cushion = 200, paused = 64;
    double pausedSeconds = 5;
    std::string only; // "sdk", "ref" or "paused": one part alone, for profiling
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--rounds")
            rounds = std::max(kMinRounds, std::atoi(argv[i + 1]));
        else if (a == "--hd")
            hd = std::atoi(argv[i + 1]);
        else if (a == "--cif")
            cif = std::atoi(argv[i + 1]);
        else if (a == "--cushion")
            cushion = std::atoi(argv[i + 1]);
        else if (a == "--paused")
            paused = std::atoi(argv[i + 1]);
        else if (a == "--only")
            only = argv[i + 1];
    }
    if (!std::getenv("TQ_FIXTURES"))
        setenv("TQ_FIXTURES", TQ_DEFAULT_FIXTURES, 0);
    auto load = [](const char* name, int w, int h) {
        tqtest::FrameSource src;
        src.appendClip(tqtest::FixturePath(name), w, h);
        Clip c;
        for (const auto& f : src.frames()) {
            c.frames.push_back(f.bytes());
            c.padded.push_back(f.payload);
            c.padded.back().resize(f.payload.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
            c.payloadSize.push_back(int(f.payload.size()));
            c.hevc = f.fields.codec == 8;
        }
        return c;
    };
    const Clip hdClip = load("h264_1080p.264", 1920, 1080);
    const Clip cifClip = load("h264_cif.264", 352, 288);
    if (hdClip.frames.empty() || cifClip.frames.empty()) {
        std::fprintf(stderr, "fixtures missing (TQ_FIXTURES)\n");
        return 1;
    }
    TQPlayInitPlayLib(nullptr, 0, nullptr);
    TQSetRenderFactory(&makeRender);
    const bool sdk = only.empty() || only == "sdk";
    const bool ref = only.empty() || only == "ref";
    const bool pause = only.empty() || only == "paused";

    // 1. Memory: the 1080p instances alone.
    double perHdMiB = 0;
    const bool memoryRun = only.empty() && hd > 0;
    if (memoryRun) {
        const long baseKb = statusKb("VmRSS:");
        resetPeakRss();
        LiveSide mem(std::vector<const Clip*>(size_t(hd), &hdClip), 3, cushion);
        long ignored = 0;
        mem.round(long((3 + kWarmSeconds) * kFps), &ignored);
        const long peakKb = statusKb("VmHWM:");
        mem.finish();
        perHdMiB = double(peakKb - baseKb) / 1024.0 / hd;
    }

    // 2. The full load against libavcodec alone, in turns.
    std::vector<const Clip*> all(size_t(hd), &hdClip);
    all.insert(all.end(), size_t(cif), &cifClip);
    std::unique_ptr<LiveSide> live = sdk ? std::make_unique<LiveSide>(all, seconds, cushion) : nullptr;
    std::unique_ptr<ReferenceSide> reference = ref ? std::make_unique<ReferenceSide>(all) : nullptr;
    const long warm = long(kWarmSeconds * kFps);
    const long perRound = std::max(1L, long(seconds * kFps / rounds));
    long ignored = 0;
    if (live)
        live->round(warm, &ignored);
    if (reference)
        reference->round(warm, &ignored);
    SideCost sdkCost, refCost;
    // Pictures fed in a round and not shown by its end (a picture late past
    // the round's end counts in its round).
    std::vector<double> roundDrops;
    bench::alternate(
        live || reference ? rounds : 0,
        [&](int) {
            if (!live)
                return;
            long shown = 0;
            const double cpu = live->round(perRound, &shown);
            sdkCost.add(cpu, shown);
            roundDrops.push_back(double(std::max(0L, perRound * long(all.size()) - shown)));
        },
        [&](int) {
            if (!reference)
                return;
            long shown = 0;
            const double cpu = reference->round(perRound, &shown);
            refCost.add(cpu, shown);
        });
    if (live)
        live->finish();
    reference.reset();

    const double sdkPer = sdkCost.perPicture();
    const double refPer = refCost.perPicture();
    const std::vector<double> roundRatios = bench::ratios(sdkCost.roundMs, refCost.roundMs);
    const bench::Judged cpuJudged = bench::judge(roundRatios, bench::Goal::AtMost, kGoalCpu);
    const bench::Judged dropJudged = bench::judge(roundDrops, bench::Goal::AtMost, 0);
    if (sdk || ref) {
        std::printf("live: %d x 1080p + %d x CIF, %d rounds of %.1f s each side at 25 fps, cushion %d ms\n",
                    hd, cif, rounds, double(perRound) / kFps, cushion);
        std::printf("  frames in %ld a side, pictures shown %ld, libavcodec %ld; dropped %ld in all, the warm-up "
                    "included\n",
                    perRound * rounds * long(all.size()), sdkCost.pictures, refCost.pictures,
                    live ? live->dropped : 0L);
        std::printf("  CPU per picture over all rounds: SDK %.3f ms, libavcodec %.3f ms, ratio %.3f\n", sdkPer * 1e3,
                    refPer * 1e3, refPer > 0 ? sdkPer / refPer : 0);
        if (sdk && ref)
            std::printf("  ratio, SDK to libavcodec: %s, %s\n", bench::spread(cpuJudged, 3).c_str(),
                        bench::against(cpuJudged).c_str());
        std::printf("  rounds: SDK %.3f-%.3f ms, libavcodec %.3f-%.3f ms\n", bench::least(sdkCost.roundMs),
                    bench::largest(sdkCost.roundMs), bench::least(refCost.roundMs), bench::largest(refCost.roundMs));
        if (live)
            std::printf("  pictures not shown by a round's end: %s, %s\n", bench::spread(dropJudged, 0).c_str(),
                        bench::against(dropJudged, 0).c_str());
        if (live)
            std::printf("  this process's threads waited for a processor %.0f ms a second of the SDK's rounds\n",
                        live->roundSeconds > 0 ? live->waitedMs / live->roundSeconds : 0);
        if (live)
            std::printf("  latency input->render: median %.1f ms, 95th %.1f ms, max %.1f ms%s\n",
                        bench::percentile(live->latencyMs, 0.5), bench::percentile(live->latencyMs, 0.95),
                        bench::largest(live->latencyMs),
                        live->latencyMs.empty() ? " (no stream without drops)" : "");
        if (memoryRun)
            std::printf("  peak memory per 1080p instance: %.1f MiB (goal <= %.0f)\n", perHdMiB, kGoalMiB);
    }

    // 3. Paused instances.
    PausedResult p;
    const bool pausedRun = pause && paused > 0;
    if (pausedRun) {
        p = runPaused(paused, pausedSeconds);
        std::printf("paused: %d instances, %.0f s: busiest thread %.2f %% of a core, all %d threads "
                    "%.2f %%; most wake-ups %.0f a second; black picture %.1f times a second per view\n"
                    "  (goal: no thread busy, none above %.0f %% of a core or %.0f wake-ups a second)\n",
                    paused, pausedSeconds, p.busiestShare * 100, p.threads, p.totalShare * 100,
                    p.mostWakes, p.blackPerViewPerSecond, kBusyShare * 100, kBusyWakes);
    }

    double loadAvg[1] = {0};
    getloadavg(loadAvg, 1);
    auto verdict = [](bool run, bench::Verdict v) { return bench::said(run ? v : bench::Verdict::NotRun); };
    std::printf("verdict: CPU per picture %s, drops %s, memory %s, paused %s (load %.1f)\n",
                verdict(sdk && ref, cpuJudged.verdict), verdict(bool(live), dropJudged.verdict),
                verdict(memoryRun, bench::plainly(perHdMiB <= kGoalMiB)), verdict(pausedRun, bench::plainly(p.met())),
                loadAvg[0]);
    TQSetRenderFactory(nullptr);
    TQPlayDeinitPlayLib();
    return 0;
}
