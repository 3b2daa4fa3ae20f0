// Decode cost of the play SDK's decoders against the ffmpeg CLI on the same
// files, in one run: CPU time per frame of each and their ratio.
//
//   bench_decode [--fixtures DIR] [--seconds S] [--runs N] [--only CLIP[:kit]]
//
// Each fixture clip is repeated into a longer Annex B file so that a
// measurement lasts about S seconds of CPU. The SDK side decodes the file's
// access units as media frames through CFFmpegDecoder / CHisi265Decoder on
// this thread; the ffmpeg side is `ffmpeg -threads 1 -benchmark -i FILE -f
// null -` in a spawned process, charged what its own benchmark line reports:
// the CPU of its decoding loop, without the process start and the probing of
// the input, which vary by tens of milliseconds from run to run and would
// otherwise have to be subtracted as a measured start. Each side is charged
// for the frames after the first: less the cost of the same decode of the
// first frame alone (both open their decoder and decode the key frame that
// starts the file there; the least of the rounds is taken for it). Each
// decode starts on memory its process has not touched: ffmpeg in its new
// process, the SDK after this process has handed its free memory back, so
// both take the faults of their working set alike. Both
// sides run on one and the same processor, so neither gets a quieter core
// or a migration the other does not. The sides take turns, N rounds (9, at
// least 5), each starting the round in turn; each round gives a ratio, a
// clip is judged on the median of its rounds' ratios (goal: at most 1.03)
// with the rounds' spread, inside the noise where the spread covers it.
#include "Rounds.h"

#include "Decoder/FFmpegDecoder.h"
#include "Decoder/Hisi265Decoder.h"
#include "FrameSource.h"

#include <malloc.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <string>
#include <time.h>
#include <vector>

#ifndef TQ_DEFAULT_FIXTURES
#define TQ_DEFAULT_FIXTURES "fixtures"
#endif

namespace {

constexpr double kGoal = 1.03;
constexpr int kMinRounds = 5;

double processCpuSeconds()
{
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// CPU seconds of one `ffmpeg -threads 1 -benchmark -i path -f null -`, from
// its "bench: utime=U stime=S" line; negative on failure.
double ffmpegCpuSeconds(const std::string& path)
{
    int out[2];
    if (pipe(out) != 0)
        return -1;
    // Spawned, not forked: a fork would mark every page of this process
    // copy-on-write, and the SDK side's next round would then take a write
    // fault on each page of memory it touches again, a cost of the benchmark
    // and none of the decoder's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    const char* const args[] = {"ffmpeg",   "-hide_banner", "-loglevel", "info", "-nostats",
                                "-nostdin", "-benchmark",   "-threads",  "1",    "-i",
                                path.c_str(), "-f",         "null",      "-",    nullptr};
    pid_t pid = -1;
    const int spawned =
        posix_spawnp(&pid, "ffmpeg", &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        close(out[0]);
        close(out[1]);
        return -1;
    }
    close(out[1]);
    std::string log;
    char buf[4096];
    for (ssize_t got; (got = read(out[0], buf, sizeof buf)) != 0;) {
        if (got > 0)
            log.append(buf, size_t(got));
        else if (errno != EINTR)
            break;
    }
    close(out[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    const size_t at = log.rfind("bench: utime=");
    double user = 0, sys = 0;
    if (at == std::string::npos ||
        std::sscanf(log.c_str() + at, "bench: utime=%lfs stime=%lfs", &user, &sys) != 2)
        return -1;
    return user + sys;
}

// Keeps this process and the children it starts on the processor it runs on.
void stayOnThisProcessor()
{
    const int cpu = sched_getcpu();
    if (cpu < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// The media frames of an Annex B file, built once outside the timing.
std::vector<std::vector<uint8_t>> framesOf(const std::string& path, int width, int height,
                                           uint8_t codec)
{
    tqtest::FrameSource src;
    src.appendClip(path, width, height, codec);
    std::vector<std::vector<uint8_t>> out;
    out.reserve(src.frames().size());
    for (const auto& f : src.frames())
        out.push_back(f.bytes());
    return out;
}

// CPU seconds to decode every frame once with a fresh decoder; pictures out.
// The free memory of this process is handed back first, so that the decoder
// starts on pages it has not touched, as the ffmpeg process does: otherwise
// the SDK side would reuse the pages of the previous round's decoder while
// ffmpeg takes a fault for each page of its own.
double sdkCpuSeconds(bool kit, std::vector<std::vector<uint8_t>>& frames, int* pictures)
{
    malloc_trim(0);
    std::unique_ptr<CBaseDecoder> d;
    if (kit)
        d = std::make_unique<CHisi265Decoder>();
    else
        d = std::make_unique<CFFmpegDecoder>();
    __TQ_DEC_FRAME_S__ pic{};
    int shown = 0;
    volatile unsigned sink = 0; // keeps the picture in use
    const double t0 = processCpuSeconds();
    for (auto& f : frames) {
        if (d->DecodeFrame(reinterpret_cast<__TQ_FRAME_S__*>(f.data()), &pic) == 0) {
            ++shown;
            sink = sink + pic.y[0];
        }
    }
    const double t = processCpuSeconds() - t0;
    *pictures = shown;
    return t;
}

struct RemoveOnExit {
    std::string path;
    ~RemoveOnExit() { unlink(path.c_str()); }
};

struct Clip {
    const char* name;
    int width;
    int height;
    uint8_t codec;
    bool kit;
};

} // namespace

int main(int argc, char** argv)
{
    std::string dir = std::getenv("TQ_FIXTURES") ? std::getenv("TQ_FIXTURES") : TQ_DEFAULT_FIXTURES;
    double seconds = 0.6;
    int runs = 9;
    std::string only; // one row, e.g. "h265_d1.265:kit", to profile it alone
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--fixtures" && i + 1 < argc)
            dir = argv[++i];
        else if (a == "--seconds" && i + 1 < argc)
            seconds = std::max(0.05, std::atof(argv[++i]));
        else if (a == "--runs" && i + 1 < argc)
            runs = std::max(kMinRounds, std::atoi(argv[++i]));
        else if (a == "--only" && i + 1 < argc)
            only = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: %s [--fixtures DIR] [--seconds S] [--runs N] [--only CLIP[:kit]]\n",
                         argv[0]);
            return 2;
        }
    }

    const Clip clips[] = {
        {"h264_cif.264", 352, 288, 1, false},   {"h264_d1.264", 704, 576, 1, false},
        {"h264_1080p.264", 1920, 1080, 1, false}, {"h265_cif.265", 352, 288, 8, false},
        {"h265_d1.265", 704, 576, 8, false},    {"h265_1080p.265", 1920, 1080, 8, false},
        {"h265_cif.265", 352, 288, 7, true},    {"h265_d1.265", 704, 576, 7, true},
        {"h265_1080p.265", 1920, 1080, 7, true},
    };

    stayOnThisProcessor();

    char tmpl[] = "/tmp/tq-bench-decode-XXXXXX";
    const char* work = mkdtemp(tmpl);
    if (!work) {
        std::perror("mkdtemp");
        return 1;
    }

    std::printf("%-16s %-7s %7s %12s %12s %7s   %s\n", "clip", "decoder", "frames", "sdk ms/frm",
                "ffmpeg ms/frm", "median", "rounds' ratios, verdict");
    int failures = 0;
    int met = 0, noise = 0, overGoal = 0;
    bench::Verdict verdict = bench::Verdict::NotRun;
    for (const Clip& c : clips) {
        if (!only.empty() && only != std::string(c.name) + (c.kit ? ":kit" : ""))
            continue;
        const std::string path = dir + "/" + c.name;
        // Same suffix as the clip: the access-unit splitter goes by it.
        const std::string suffix = std::strrchr(c.name, '.');
        const std::string looped = std::string(work) + "/looped" + suffix;
        const std::string single = std::string(work) + "/single" + suffix;
        const RemoveOnExit removeLooped{looped}, removeSingle{single};
        const std::vector<uint8_t> clip = tqtest::ReadFile(path);
        if (clip.empty()) {
            std::fprintf(stderr, "%s: cannot read (build the fixtures target)\n", path.c_str());
            ++failures;
            continue;
        }
        // Size the loop from one pass so each measurement lasts about `seconds`.
        auto once = framesOf(path, c.width, c.height, c.codec);
        int pictures = 0;
        // The first decoder of the process loads the decoding libraries:
        // size from a second pass, or the measurement would last a fraction
        // of `seconds`.
        sdkCpuSeconds(c.kit, once, &pictures);
        const double onePass = std::max(1e-4, sdkCpuSeconds(c.kit, once, &pictures));
        const int repeats = std::clamp(int(std::ceil(seconds / onePass)), 2, 200);

        std::vector<uint8_t> bytes;
        bytes.reserve(clip.size() * size_t(repeats));
        for (int r = 0; r < repeats; ++r)
            bytes.insert(bytes.end(), clip.begin(), clip.end());
        const auto firstUnit = tqtest::SplitAccessUnits(clip, tqtest::CodecOfFile(path));
        if (!writeFile(looped, bytes) || firstUnit.empty() ||
            !writeFile(single, firstUnit.front().bytes)) {
            std::fprintf(stderr, "%s: cannot write the looped file\n", c.name);
            ++failures;
            continue;
        }
        auto frames = framesOf(looped, c.width, c.height, c.codec);
        auto first = framesOf(single, c.width, c.height, c.codec);
        const int n = int(frames.size());

        std::vector<double> sdk, ff;
        double sdkBase = 1e30, ffBase = 1e30;
        bool ok = first.size() == 1;
        bench::alternate(
            runs,
            [&](int) {
                if (!ok)
                    return;
                sdk.push_back(sdkCpuSeconds(c.kit, frames, &pictures));
                ok = pictures == n;
                int one = 0;
                sdkBase = std::min(sdkBase, sdkCpuSeconds(c.kit, first, &one));
                ok = ok && one == 1;
            },
            [&](int) {
                if (!ok)
                    return;
                const double f = ffmpegCpuSeconds(looped);
                const double b = ffmpegCpuSeconds(single);
                ok = f >= 0 && b >= 0;
                ff.push_back(f);
                ffBase = std::min(ffBase, b);
            });
        if (!ok) {
            std::fflush(stdout);
            std::fprintf(stderr, "%s: %s\n", c.name,
                         pictures != n || first.size() != 1 ? "the SDK decoder dropped pictures"
                                                            : "ffmpeg failed");
            ++failures;
            continue;
        }
        auto perFrameMs = [n](double seconds, double base) { return std::max(seconds - base, 1e-6) / (n - 1) * 1000.0; };
        std::vector<double> ratios, sdkMs, ffMs;
        for (size_t r = 0; r < sdk.size(); ++r) {
            sdkMs.push_back(perFrameMs(sdk[r], sdkBase));
            ffMs.push_back(perFrameMs(ff[r], ffBase));
            ratios.push_back(sdkMs.back() / ffMs.back());
        }
        const bench::Judged j = bench::judge(ratios, bench::Goal::AtMost, kGoal);
        verdict = bench::heaviest({verdict, j.verdict});
        ++(j.verdict == bench::Verdict::Met ? met : j.verdict == bench::Verdict::Noise ? noise : overGoal);
        std::printf("%-16s %-7s %7d %12.3f %12.3f %7.3f   %.3f-%.3f  %s\n", c.name, c.kit ? "kit" : "ffmpeg", n,
                    bench::median(sdkMs), bench::median(ffMs), j.median, j.low, j.high, bench::said(j.verdict));
        std::fflush(stdout);
    }
    rmdir(work);
    std::printf("goal: sdk/ffmpeg CPU per frame, the median of %d alternated rounds, at most %.2f for every clip "
                "(inside the noise where the rounds' spread covers it); %d met, %d inside the noise, %d NOT met, "
                "%d failed\n",
                runs, kGoal, met, noise, overGoal, failures);
    std::printf("verdict: decode %s\n", failures ? "NOT met" : bench::said(verdict));
    return failures ? 1 : 0;
}
