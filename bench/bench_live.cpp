// Live instances fed at real time against the same decode work done by
// libavcodec alone, in one run.
//
//   bench_live [--seconds S] [--hd N] [--cif N] [--cushion MS] [--only sdk|ref]
//
// N1 live instances of the 1080p clip and N2 of the CIF clip (16 and 64 by
// default) are fed from a few feeder threads at 25 frames per second each,
// the clips looped with running sequence numbers and time stamps, into views
// that draw nothing (the headless renderer of the core, counting pictures).
// Reported: CPU time per shown picture against libavcodec (one thread per
// decoder, the same access units in the same mix) with their ratio, frames
// dropped, input-to-render latency, and the peak memory of each 1080p
// instance measured in a run of the 1080p instances alone.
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
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

#ifndef TQ_DEFAULT_FIXTURES
#define TQ_DEFAULT_FIXTURES "fixtures"
#endif

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoalCpu = 1.05;
// No picture dropped, judged only on a machine this quiet (1-minute load).
constexpr double kQuietLoad = 8.0;
constexpr double kGoalMiB = 40.0;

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

// Calls deliver(stream, k) for k = 0, 1, ... at 25 per second and stream,
// streams spread over one frame interval as cameras are, from a few feeder
// threads. Returns the process CPU seconds after the warm-up; at its end,
// atWarm() runs.
// Warm-up: the first seconds fill the pools, the decoders and the page
// tables; CPU time is counted from its end.
constexpr double kWarmSeconds = 2;

template <class Deliver, class AtWarm>
double feedAtRealTime(size_t streams, double seconds, Deliver deliver, AtWarm atWarm)
{
    const long perStream = long((seconds + kWarmSeconds) * 25);
    const unsigned feeders = std::max(1u, std::min(8u, std::thread::hardware_concurrency() / 2));
    const Clock::time_point start = Clock::now() + std::chrono::milliseconds(50);
    std::vector<std::thread> threads;
    for (unsigned t = 0; t < feeders; ++t) {
        threads.emplace_back([&, t] {
            for (long k = 0; k < perStream; ++k) {
                for (size_t i = t; i < streams; i += feeders) {
                    const auto offset = std::chrono::microseconds(40000 * long(i) / long(streams));
                    std::this_thread::sleep_until(start + offset + std::chrono::microseconds(40000 * k));
                    deliver(i, k);
                }
            }
        });
    }
    std::this_thread::sleep_until(start + std::chrono::duration<double>(kWarmSeconds));
    const double cpu0 = cpuSeconds();
    atWarm();
    for (auto& th : threads)
        th.join();
    return cpuSeconds() - cpu0;
}

struct Stream {
    const Clip* clip = nullptr;
    void* handle = nullptr;
    BenchRender* render = nullptr;
    int view = 0;
    std::vector<Clock::time_point> fed;
    std::vector<uint8_t> buffer;
};

struct RunResult {
    double cpu = 0;
    long inputs = 0;  // after the warm-up
    long shown = 0;   // after the warm-up
    long dropped = 0; // over the whole run, which ends with every picture out
    std::vector<double> latencyMs;
    long peakKb = 0;
};

RunResult runLive(const std::vector<const Clip*>& clips, double seconds, int cushion)
{
    std::vector<Stream> streams(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        Stream& s = streams[i];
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
        s.fed.reserve(size_t((seconds + kWarmSeconds) * 25) + 8);
    }
    long shown0 = 0;
    std::atomic<long> inputs{0};
    long inputs0 = 0;
    RunResult r;
    r.cpu = feedAtRealTime(
        streams.size(), seconds,
        [&](size_t i, long k) {
            Stream& s = streams[i];
            const auto& src = s.clip->frames[size_t(k) % s.clip->frames.size()];
            s.buffer.assign(src.begin(), src.end());
            const uint64_t t = 1700000000000000ull + uint64_t(k) * 40000u;
            tqtest::PutU32(s.buffer, 8, uint32_t(k + 1));
            tqtest::PutU64(s.buffer, 16, t);
            tqtest::PutU64(s.buffer, 24, t);
            s.fed.push_back(Clock::now());
            inputs.fetch_add(1, std::memory_order_relaxed);
            TQPlayInputNetFrame(s.handle, reinterpret_cast<__TQ_FRAME_S__*>(s.buffer.data()),
                                int(s.buffer.size()));
        },
        [&] {
            inputs0 = inputs.load();
            for (Stream& s : streams)
                shown0 += s.render->count.load();
        });
    // Let the last pictures through (outside the CPU count), then stop.
    std::this_thread::sleep_for(std::chrono::milliseconds(cushion + 300));
    r.peakKb = statusKb("VmHWM:");
    for (Stream& s : streams)
        TQPlayStopPlay(s.handle);
    long shownAll = 0;
    for (Stream& s : streams) {
        shownAll += long(s.render->shown.size());
        r.dropped += long(s.fed.size()) - long(s.render->shown.size());
        if (s.render->shown.size() == s.fed.size())
            for (size_t k = 0; k < s.fed.size(); ++k)
                r.latencyMs.push_back(
                    std::chrono::duration<double, std::milli>(s.render->shown[k] - s.fed[k]).count());
        TQPlayDestroyPlayInstance(s.handle);
    }
    // Both counted from the warm-up's end.
    r.shown = shownAll - shown0;
    r.inputs = inputs.load() - inputs0;
    return r;
}

// The same access units decoded by libavcodec alone, one context per stream
// and one thread per decoder, delivered on the same schedule.
double referenceCpu(const std::vector<const Clip*>& clips, double seconds, long* pictures)
{
    struct Dec {
        AVCodecContext* ctx = nullptr;
        AVPacket* pkt = nullptr;
        AVFrame* frame = nullptr;
        const Clip* clip = nullptr;
    };
    std::vector<Dec> decs(clips.size());
    for (size_t i = 0; i < clips.size(); ++i) {
        const AVCodec* codec = avcodec_find_decoder(clips[i]->hevc ? AV_CODEC_ID_HEVC : AV_CODEC_ID_H264);
        decs[i].ctx = avcodec_alloc_context3(codec);
        decs[i].ctx->thread_count = 1;
        avcodec_open2(decs[i].ctx, codec, nullptr);
        decs[i].pkt = av_packet_alloc();
        decs[i].frame = av_frame_alloc();
        decs[i].clip = clips[i];
    }
    std::atomic<long> shown{0};
    const double cpu = feedAtRealTime(
        decs.size(), seconds,
        [&](size_t i, long k) {
            Dec& d = decs[i];
            const size_t at = size_t(k) % d.clip->padded.size();
            d.pkt->data = const_cast<uint8_t*>(d.clip->padded[at].data());
            d.pkt->size = d.clip->payloadSize[at];
            if (avcodec_send_packet(d.ctx, d.pkt) == 0)
                while (avcodec_receive_frame(d.ctx, d.frame) == 0)
                    shown.fetch_add(1, std::memory_order_relaxed);
        },
        [&] { shown = 0; });
    for (Dec& d : decs) {
        avcodec_free_context(&d.ctx);
        av_frame_free(&d.frame);
        av_packet_free(&d.pkt);
    }
    *pictures = shown;
    return cpu;
}

double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

} // namespace

int main(int argc, char** argv)
{
    double seconds = 10;
    int hd = 16, cif = 64, cushion = 200;
    std::string only; // "sdk" or "ref": one side alone, for profiling
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--seconds")
            seconds = std::atof(argv[i + 1]);
        else if (a == "--hd")
            hd = std::atoi(argv[i + 1]);
        else if (a == "--cif")
            cif = std::atoi(argv[i + 1]);
        else if (a == "--cushion")
            cushion = std::atoi(argv[i + 1]);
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

    // 1. Memory: the 1080p instances alone.
    std::vector<const Clip*> hdOnly(size_t(hd), &hdClip);
    const long baseKb = statusKb("VmRSS:");
    resetPeakRss();
    const RunResult mem = only.empty() ? runLive(hdOnly, 3, cushion) : RunResult{};
    const double perHdMiB = hd ? double(mem.peakKb - baseKb) / 1024.0 / hd : 0;

    // 2. The full load against libavcodec alone.
    std::vector<const Clip*> all(size_t(hd), &hdClip);
    all.insert(all.end(), size_t(cif), &cifClip);
    const RunResult live = only == "ref" ? RunResult{} : runLive(all, seconds, cushion);
    long refPictures = 0;
    const double refCpu = only == "sdk" ? 0 : referenceCpu(all, seconds, &refPictures);

    const double sdkPer = live.shown ? live.cpu / double(live.shown) : 0;
    const double refPer = refPictures ? refCpu / double(refPictures) : 0;
    const double ratio = refPer > 0 ? sdkPer / refPer : 0;
    std::printf("live: %d x 1080p + %d x CIF, %.0f s at 25 fps, cushion %d ms\n", hd, cif, seconds,
                cushion);
    std::printf("  frames in %ld, pictures shown %ld after the warm-up; dropped %ld in all\n",
                live.inputs, live.shown, live.dropped);
    std::printf("  CPU per picture: SDK %.3f ms, libavcodec %.3f ms, ratio %.3f (goal <= %.2f)\n",
                sdkPer * 1e3, refPer * 1e3, ratio, kGoalCpu);
    std::printf("  latency input->render: median %.1f ms, 95th %.1f ms, max %.1f ms%s\n",
                percentile(live.latencyMs, 0.5), percentile(live.latencyMs, 0.95),
                percentile(live.latencyMs, 1.0),
                live.latencyMs.empty() ? " (no stream without drops)" : "");
    std::printf("  peak memory per 1080p instance: %.1f MiB (goal <= %.0f)\n", perHdMiB, kGoalMiB);
    double loadAvg[1] = {0};
    getloadavg(loadAvg, 1);
    if (only.empty())
        std::printf("verdict: CPU per picture %s, drops %s (load %.1f), memory %s\n",
                    ratio <= kGoalCpu ? "met" : "NOT met",
                    loadAvg[0] > kQuietLoad ? "not judged above load 8" : live.dropped == 0 ? "met" : "NOT met", loadAvg[0],
                    perHdMiB <= kGoalMiB ? "met" : "NOT met");
    TQSetRenderFactory(nullptr);
    TQPlayDeinitPlayLib();
    return 0;
}
