// Local record files: conversion against `ffmpeg -c copy` remuxing the same
// stream to the same container, and the memory of playing a long file against
// ffmpeg decoding the same stream, in one run.
//
//   bench_localplay [--minutes N] [--rounds R] [--play-minutes N] [--dir DIR] [--fixtures DIR]
//
// Conversion: N minutes (default 10) of the 1080p H.264 fixture, repeated, as
// a private-format file converted to AVI and MP4 through a local-file
// instance (start to the report of 100). ffmpeg copies the same frames, read
// from a NUT file that holds them frame by frame as ours does, to the same
// containers, less its start (the same copy of a one-frame file). Both
// writes end with fsync, so that the disk is timed and not the page cache.
// The two take turns, R rounds (5) per container, each round giving a ratio. Goal:
// at most 1.3 times ffmpeg's wall time, the median of the rounds' ratios
// (inside the noise where their spread covers it).
//
// Playing: N minutes (default 60) of the CIF fixture as a private-format
// file played to its end, not paced, into a headless view. The resident set
// is sampled as the file plays; goal: a peak under 64 MiB that does not grow
// with the length played. ffmpeg's peak decoding the same raw stream is shown
// beside it.
#include "AnnexB.h"
#include "BenchUtil.h"
#include "FfmpegReference.h"
#include "FrameSource.h"
#include "FrameWriter.h"
#include "Rounds.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "TQPlay.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifndef TQ_DEFAULT_FIXTURES
#define TQ_DEFAULT_FIXTURES "fixtures"
#endif

namespace {

using bench::ChildRun;
using bench::Clock;
using bench::FileMiB;
using bench::RunChild;
using bench::Seconds;

double ResidentMiB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Writes the clip repeated to the given number of frames as a private-format
// file, and the same access units as a raw stream for ffmpeg.
long MakeInput(const std::string& clip, long frames, const std::string& recordPath,
               const std::string& rawPath, int width, int height)
{
    const std::vector<uint8_t> stream = tqtest::ReadFile(clip);
    if (stream.empty()) {
        std::fprintf(stderr, "no fixture %s (build the fixtures target)\n", clip.c_str());
        return 0;
    }
    const auto units = tqtest::SplitAccessUnits(stream, tqtest::VideoCodec::H264);
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(recordPath.c_str()));
    if (!file || file->Open(recordPath.c_str(), false) != 0) {
        std::fprintf(stderr, "%s: cannot create\n", recordPath.c_str());
        return 0;
    }
    std::ofstream raw(rawPath, std::ios::binary | std::ios::trunc);
    uint64_t time = 1700000000000000ull;
    long written = 0;
    for (uint32_t seq = 1; written < frames; ++seq, ++written) {
        const tqtest::AccessUnit& au = units[size_t(written) % units.size()];
        tqtest::FrameFields f;
        f.type = au.key ? 'I' : 'P';
        f.codec = 1;
        f.seq = seq;
        f.time = f.timestamp = time;
        f.width = uint16_t(width);
        f.height = uint16_t(height);
        f.fps = 25;
        time += 40000;
        std::vector<uint8_t> frame = tqtest::MakeFrame(f, au.bytes);
        int size = int(frame.size());
        file->WriteFrame(frame.data(), size);
        raw.write(reinterpret_cast<const char*>(au.bytes.data()), std::streamsize(au.bytes.size()));
    }
    if (file->Close() != 0)
        std::fprintf(stderr, "%s: close failed\n", recordPath.c_str());
    return written;
}

struct Waiter {
    std::mutex m;
    std::condition_variable cv;
    int last = 0;
    bool ended = false;

    static int progress(int percent, void* user)
    {
        auto* self = static_cast<Waiter*>(user);
        std::lock_guard<std::mutex> lock(self->m);
        self->last = percent;
        self->ended = percent == 100 || percent < 0;
        self->cv.notify_all();
        return 0;
    }
    static void message(unsigned code, void* user)
    {
        auto* self = static_cast<Waiter*>(user);
        if (code != 11)
            return;
        std::lock_guard<std::mutex> lock(self->m);
        self->ended = true;
        self->cv.notify_all();
    }
    bool waitFor(double seconds)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return ended; });
    }
};

double Convert(const std::string& source, const std::string& target)
{
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    Waiter w;
    const auto t0 = Clock::now();
    if (TQPlayConvertFileStart(h, source.c_str(), target.c_str(), &w, &Waiter::progress) != 0) {
        std::fprintf(stderr, "%s: conversion refused\n", target.c_str());
        TQPlayDestroyPlayInstance(h);
        return 0;
    }
    w.waitFor(1e9);
    const double s = Seconds(t0, Clock::now());
    TQPlayConvertFileStop(h);
    TQPlayDestroyPlayInstance(h);
    if (w.last != 100)
        std::fprintf(stderr, "%s: conversion ended with %d\n", target.c_str(), w.last);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    double minutes = 10;
    int rounds = 5;
    double playMinutes = 60;
    std::string dir = "/tmp";
    std::string fixtures = std::getenv("TQ_FIXTURES") ? std::getenv("TQ_FIXTURES") : TQ_DEFAULT_FIXTURES;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--minutes"))
            minutes = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--play-minutes"))
            playMinutes = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--fixtures"))
            fixtures = argv[i + 1];
    }
    TQPlayInitPlayLib(nullptr, 0, nullptr);

    // ---- Conversion.
    const std::string source = dir + "/bench_localplay_1080p.rf";
    const std::string raw = dir + "/bench_localplay_1080p.264";
    const long frames =
        MakeInput(fixtures + "/h264_1080p.264", long(minutes * 60 * 25), source, raw, 1920, 1080);
    if (frames == 0)
        return 1;
    const std::string framed = dir + "/bench_localplay_1080p.nut";
    const std::string oneFrame = dir + "/bench_localplay_1080p_one.nut";
    {
        const std::string oneRecord = dir + "/bench_localplay_1080p_one.rf";
        const std::string oneRaw = dir + "/bench_localplay_1080p_one.264";
        const bool made = MakeInput(fixtures + "/h264_1080p.264", 1, oneRecord, oneRaw, 1920, 1080) == 1 &&
                          bench::FramedCopies({raw, oneRaw}, {framed, oneFrame});
        std::remove(oneRecord.c_str());
        std::remove(oneRaw.c_str());
        if (!made)
            return 1;
    }
    ::sync(); // the input's write-back must not land in the first measurement
    std::printf("conversion: %ld frames of 1080p H.264 (%.1f min), %.0f MiB\n", frames, minutes,
                FileMiB(source));
    std::printf("%-6s %5s %10s %10s %8s\n", "to", "round", "ours s", "ffmpeg s", "ratio");
    bench::Verdict conversion = bench::Verdict::NotRun;
    for (const char* suffix : {"avi", "mp4"}) {
        const std::string ours = dir + "/bench_localplay_ours." + suffix;
        const std::string theirs = dir + "/bench_localplay_ffmpeg." + suffix;
        const std::string theirsOne = dir + "/bench_localplay_ffmpeg_one." + suffix;
        const auto copy = [&](const std::string& from, const std::string& to) {
            return "ffmpeg -v error -nostdin -y -i " + bench::Quoted(from) + " -c copy " + bench::Quoted(to);
        };
        std::vector<double> oursS, ffS, startShare;
        bool ok = true;
        bench::alternate(
            rounds,
            [&](int) {
                const double converted = Convert(source, ours);
                const auto s0 = Clock::now();
                ok = bench::SyncFile(ours) && ok;
                oursS.push_back(converted + Seconds(s0, Clock::now()));
                std::remove(ours.c_str());
                ::sync();
            },
            [&](int) {
                // The copy to the disk, less ffmpeg's start: the same copy of
                // a one-frame file, into a file of its own.
                const bench::ChildRun all = bench::RunChild(copy(framed, theirs));
                const auto s0 = Clock::now();
                ok = ok && all.ok && bench::SyncFile(theirs);
                const double synced = Seconds(s0, Clock::now());
                const bench::ChildRun start = bench::RunChild(copy(oneFrame, theirsOne));
                ok = ok && start.ok;
                ffS.push_back(std::max(0.0, all.seconds + synced - start.seconds));
                startShare.push_back(all.cpu > 0 ? start.cpu / all.cpu : 0);
                std::remove(theirs.c_str());
                std::remove(theirsOne.c_str());
                ::sync();
            });
        const std::vector<double> r = bench::ratios(oursS, ffS);
        for (size_t i = 0; i < r.size(); ++i)
            std::printf("%-6s %5zu %10.2f %10.2f %7.2fx  (ffmpeg's start, %.1f %% of its CPU time, taken off)\n",
                        suffix, i + 1, oursS[i], ffS[i], r[i], startShare[i] * 100);
        const std::string what = std::string("conversion to ") + suffix + ", ours to ffmpeg";
        // A failed ffmpeg run counts as far over the goal.
        const bench::Judged j =
            bench::report(what.c_str(), ok ? r : std::vector<double>{1e9}, bench::Goal::AtMost, 1.3, "x");
        conversion = bench::heaviest({conversion, j.verdict});
    }
    std::remove(source.c_str());
    std::remove(raw.c_str());
    std::remove(framed.c_str());
    std::remove(oneFrame.c_str());

    // ---- Playing a long file.
    const std::string longFile = dir + "/bench_localplay_cif.rf";
    const std::string longRaw = dir + "/bench_localplay_cif.264";
    const std::string longFramed = dir + "/bench_localplay_cif.nut";
    const long playFrames =
        MakeInput(fixtures + "/h264_cif.264", long(playMinutes * 60 * 25), longFile, longRaw, 352, 288);
    if (playFrames == 0 || !bench::FramedCopies({longRaw}, {longFramed}))
        return 1;
    std::printf("\nplaying: %ld frames of CIF H.264 (%.0f min), %.0f MiB, not paced\n", playFrames,
                playMinutes, FileMiB(longFile));
    const double before = ResidentMiB();
    void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
    static char view;
    TQPlaySetPlayWnd(h, &view);
    TQPlaySetCushionRange(h, 0, 0);
    Waiter w;
    TQPlaySetCallbackMessageEx(h, &Waiter::message, &w);
    TQPlayOpenPlayFile(h, longFile.c_str());
    const auto t0 = Clock::now();
    TQPlayStartPlay(h);
    std::vector<std::pair<uint64_t, double>> samples; // played frame time, resident MiB
    double peak = 0;
    while (!w.waitFor(1.0)) {
        const double rss = ResidentMiB();
        peak = std::max(peak, rss);
        samples.emplace_back(TQPlayGetCurPlayedTime(h), rss);
    }
    const double played = Seconds(t0, Clock::now());
    peak = std::max(peak, ResidentMiB());
    TQPlayStopPlay(h);
    TQPlayDestroyPlayInstance(h);
    const ChildRun ff =
        RunChild("ffmpeg -v error -nostdin -threads 1 -i " + bench::Quoted(longFramed) + " -f null - 2>/dev/null");
    std::remove(longFile.c_str());
    std::remove(longRaw.c_str());
    std::remove(longFramed.c_str());

    std::printf("%-22s %10s %12s\n", "", "seconds", "peak RSS MiB");
    std::printf("%-22s %10.1f %12.1f (%.1f before the instance)\n", "ours", played, peak, before);
    std::printf("%-22s %10.1f %12.1f\n", "ffmpeg -threads 1", ff.seconds, ff.peakMiB);
    double growth = 0;
    if (samples.size() >= 4) {
        const auto& q = samples[samples.size() / 4];
        const auto& e = samples.back();
        growth = e.second - q.second;
        std::printf("resident at a quarter: %.1f MiB, at the end: %.1f MiB (growth %.1f MiB)\n", q.second,
                    e.second, growth);
    }
    std::printf("goals: conversion <= 1.3x ffmpeg; playing peak < 64 MiB, not growing with length (< 2 MiB "
                "from a quarter to the end)\n");
    std::printf("verdict: conversion %s, playing memory %s\n", bench::said(conversion),
                peak < 64 && growth < 2 ? "met" : "NOT met");
    TQPlayDeinitPlayLib();
    return 0;
}
