// Record files at 1080p: our writers and readers against `ffmpeg -c copy`
// remuxing the same stream to the same container, in one run.
//
//   bench_recordfile [--size-mb N] [--dir DIR] [--fixtures DIR] [--rounds R]
//
// The input is the 1080p H.264 fixture repeated to N MiB (default 1024).
// Our side writes the frames from memory through WriteFrame (per-frame
// latency measured, p50/p99/max reported) and reads them back through
// ReadFrame; ffmpeg remuxes the same frames, from a NUT file that holds them
// frame by frame, to the container and reads the result back with
// `-c copy -f null`. Both writes end with fsync, so that the disk is timed
// and not the page cache; ffmpeg's times are less its start (the same
// commands on a one-frame file). The private format has no ffmpeg
// counterpart; it is compared with ffmpeg's copy to a raw stream file. The
// two sides take turns, R rounds (5) per format, each round giving a ratio
// of speeds; each figure is the median of its rounds, with their spread.
// Goals: writing and reading each format at least 0.8 times ffmpeg's speed,
// and no frame's write taking as long as a frame lasts (p99 and the longest
// of each round under 40 ms at 25 frames a second: a recording keeps up
// with its stream); inside the noise where a spread covers its goal.
#include "AnnexB.h"
#include "BenchUtil.h"
#include "FfmpegReference.h"
#include "FrameSource.h"
#include "FrameWriter.h"
#include "Rounds.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef TQ_DEFAULT_FIXTURES
#define TQ_DEFAULT_FIXTURES "fixtures"
#endif

namespace {

using bench::Clock;
using bench::FileMiB;
using bench::Seconds;

struct Result {
    double writeSeconds = 0;
    double readSeconds = 0;
    double p50us = 0, p99us = 0, maxus = 0;
    long frames = 0;
    double mib = 0;
    bool ok = false; // every frame written and read back
};

Result RunOurs(const std::string& path, const std::vector<tqtest::AccessUnit>& units, long repeats)
{
    Result r;
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(path.c_str()));
    if (!file || file->Open(path.c_str(), false) != 0) {
        std::fprintf(stderr, "%s: cannot create\n", path.c_str());
        return r;
    }
    std::vector<double> latency;
    latency.reserve(size_t(repeats) * units.size());
    std::vector<uint8_t> frame;
    uint32_t seq = 1;
    uint64_t time = 1700000000000000ull;
    double busy = 0;
    for (long rep = 0; rep < repeats; ++rep)
        for (const tqtest::AccessUnit& au : units) {
            tqtest::FrameFields f;
            f.type = au.key ? 'I' : 'P';
            f.codec = 1;
            f.seq = seq++;
            f.time = f.timestamp = time;
            f.width = 1920;
            f.height = 1080;
            f.fps = 25;
            time += 40000;
            frame = tqtest::MakeFrame(f, au.bytes);
            int size = int(frame.size());
            const auto t0 = Clock::now();
            const int rc = file->WriteFrame(frame.data(), size);
            const auto t1 = Clock::now();
            if (rc < 0) {
                std::fprintf(stderr, "%s: write failed\n", path.c_str());
                return r;
            }
            latency.push_back(Seconds(t0, t1) * 1e6);
            busy += Seconds(t0, t1);
        }
    const auto c0 = Clock::now();
    if (file->Close() != 0 || !bench::SyncFile(path))
        std::fprintf(stderr, "%s: close failed\n", path.c_str());
    busy += Seconds(c0, Clock::now());
    r.writeSeconds = busy;
    r.frames = long(latency.size());
    std::sort(latency.begin(), latency.end());
    r.p50us = latency[latency.size() / 2];
    r.p99us = latency[latency.size() * 99 / 100];
    r.maxus = latency.back();
    r.mib = FileMiB(path);

    std::unique_ptr<CBaseRecordFile> reader(TQCreateRecordFile(path.c_str()));
    std::vector<uint8_t> buf(4 * 1024 * 1024);
    const auto t0 = Clock::now();
    long read = 0;
    if (reader->Open(path.c_str(), true) == 0) {
        int size = int(buf.size());
        while (reader->ReadFrame(buf.data(), size) == 0) {
            ++read;
            size = int(buf.size());
        }
        reader->Close();
    }
    r.readSeconds = Seconds(t0, Clock::now());
    r.ok = read == r.frames && r.frames == repeats * long(units.size());
    if (!r.ok)
        std::fprintf(stderr, "%s: %ld frames read of %ld\n", path.c_str(), read, r.frames);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    double sizeMb = 1024;
    int rounds = 5;
    std::string dir = "/tmp";
    std::string fixtures = std::getenv("TQ_FIXTURES") ? std::getenv("TQ_FIXTURES") : TQ_DEFAULT_FIXTURES;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--size-mb"))
            sizeMb = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir"))
            dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--fixtures"))
            fixtures = argv[i + 1];
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    const std::string clip = fixtures + "/h264_1080p.264";
    const std::vector<uint8_t> stream = tqtest::ReadFile(clip);
    if (stream.empty()) {
        std::fprintf(stderr, "no fixture %s (build the fixtures target)\n", clip.c_str());
        return 1;
    }
    const auto units = tqtest::SplitAccessUnits(stream, tqtest::VideoCodec::H264);
    const long repeats = std::max(1L, long(sizeMb * 1024 * 1024 / double(stream.size())));

    // The same frames for ffmpeg, framed, and its first frame alone.
    const std::string raw = dir + "/bench_recordfile_input.264";
    const std::string oneRaw = dir + "/bench_recordfile_one.264";
    const std::string framed = dir + "/bench_recordfile_input.nut";
    const std::string oneFrame = dir + "/bench_recordfile_one.nut";
    {
        std::ofstream out(raw, std::ios::binary | std::ios::trunc);
        for (long i = 0; i < repeats; ++i)
            out.write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
        std::ofstream one(oneRaw, std::ios::binary | std::ios::trunc);
        one.write(reinterpret_cast<const char*>(units.front().bytes.data()),
                  std::streamsize(units.front().bytes.size()));
    }
    const bool framedMade = bench::FramedCopies({raw, oneRaw}, {framed, oneFrame});
    std::remove(raw.c_str());
    std::remove(oneRaw.c_str());
    if (!framedMade)
        return 1;
    ::sync(); // the input's write-back must not land in the first format's time
    std::printf("input: %ld frames of 1080p H.264, %.0f MiB\n\n", repeats * long(units.size()), FileMiB(framed));
    std::printf("%-8s %10s %10s %9s %9s %9s | %10s %10s   %6s %6s\n", "format", "write MB/s", "read MB/s",
                "p50 us", "p99 us", "max us", "ffmpeg w", "ffmpeg r", "w x", "r x");

    struct Format {
        const char* name;
        const char* ours;
        const char* ffmpegOut;
        const char* ffmpegMuxer;
    };
    const Format formats[] = {{"private", "rf", "h264", "h264"}, {"avi", "avi", "avi", "avi"},
                              {"mp4", "mp4", "mp4", "mp4"}};
    bench::Verdict speed = bench::Verdict::NotRun, latency = bench::Verdict::NotRun;
    std::vector<std::string> judgements;
    for (const Format& f : formats) {
        const std::string ours = dir + "/bench_recordfile_ours." + f.ours;
        const std::string theirs = dir + "/bench_recordfile_ffmpeg." + f.ffmpegOut;
        const std::string theirsOne = dir + "/bench_recordfile_ffmpeg_one." + f.ffmpegOut;
        const auto write = [&](const std::string& from, const std::string& to) {
            return "ffmpeg -v error -nostdin -y -i " + bench::Quoted(from) + " -c copy -f " + f.ffmpegMuxer + " " +
                   bench::Quoted(to);
        };
        const auto read = [](const std::string& from) {
            return "ffmpeg -v error -nostdin -i " + bench::Quoted(from) + " -c copy -f null - 2>/dev/null";
        };
        std::vector<double> write_, read_, p50, p99, worst, ffWrite_, ffRead_;
        bool ok = true;
        bench::alternate(
            rounds,
            [&](int) {
                const Result r = RunOurs(ours, units, repeats);
                ok = ok && r.ok;
                write_.push_back(r.mib / std::max(r.writeSeconds, 1e-9));
                read_.push_back(r.mib / std::max(r.readSeconds, 1e-9));
                p50.push_back(r.p50us);
                p99.push_back(r.p99us);
                worst.push_back(r.maxus);
                std::remove(ours.c_str());
                ::sync();
            },
            [&](int) {
                const bench::ChildRun written = bench::RunChild(write(framed, theirs));
                const auto s0 = Clock::now();
                if (!bench::SyncFile(theirs))
                    std::fprintf(stderr, "%s: fsync failed\n", theirs.c_str());
                const double synced = Seconds(s0, Clock::now());
                const bench::ChildRun writeStart = bench::RunChild(write(oneFrame, theirsOne));
                const double ffWrite = written.seconds + synced - writeStart.seconds;
                const bench::NetRun ffRead = bench::RunLessStart(read(theirs), read(theirsOne));
                ok = ok && written.ok && writeStart.ok && ffRead.ok;
                const double ffMib = FileMiB(theirs);
                ffWrite_.push_back(ffMib / std::max(ffWrite, 1e-9));
                ffRead_.push_back(ffMib / std::max(ffRead.seconds, 1e-9));
                std::remove(theirsOne.c_str());
                std::remove(theirs.c_str());
                ::sync();
            });
        const std::vector<double> wx = bench::ratios(write_, ffWrite_), rx = bench::ratios(read_, ffRead_);
        std::printf("%-8s %10.0f %10.0f %9.1f %9.1f %9.0f | %10.0f %10.0f   %5.2fx %5.2fx\n", f.name,
                    bench::median(write_), bench::median(read_), bench::median(p50), bench::median(p99),
                    bench::largest(worst), bench::median(ffWrite_), bench::median(ffRead_), bench::median(wx),
                    bench::median(rx));
        // A round that lost frames, or whose ffmpeg failed, counts as far
        // from every goal.
        const bench::Judged w = bench::judge(ok ? wx : std::vector<double>{0}, bench::Goal::AtLeast, 0.8);
        const bench::Judged r = bench::judge(ok ? rx : std::vector<double>{0}, bench::Goal::AtLeast, 0.8);
        const bench::Judged l99 = bench::judge(p99, bench::Goal::AtMost, 40000);
        const bench::Judged lmax = bench::judge(worst, bench::Goal::AtMost, 40000);
        speed = bench::heaviest({speed, w.verdict, r.verdict});
        latency = bench::heaviest({latency, l99.verdict, lmax.verdict});
        judgements.push_back(std::string("  => ") + f.name + " write " + bench::spread(w, 3, "x") + ", " +
                             bench::against(w) + "; read " + bench::spread(r, 3, "x") + ", " + bench::against(r));
        judgements.push_back(std::string("  => ") + f.name + " frame write p99 " + bench::spread(l99, 0, "us") + ", " +
                             bench::against(l99, 0) + "; longest " + bench::spread(lmax, 0, "us") + ", " +
                             bench::against(lmax, 0));
    }
    std::remove(framed.c_str());
    std::remove(oneFrame.c_str());
    std::printf("\nMB/s of the file written (to the disk, fsync included) or read; ffmpeg columns: `ffmpeg -c "
                "copy` from the framed stream to the same container (private: to a raw stream), and reading that "
                "back, less ffmpeg's start; medians of %d alternated rounds (the longest: of all rounds).\n",
                rounds);
    for (const std::string& line : judgements)
        std::printf("%s\n", line.c_str());
    std::printf("verdict: speed %s (at least 0.8x ffmpeg's, writing and reading), frame writes %s (p99 and "
                "longest under 40 ms)\n",
                bench::said(speed), bench::said(latency));
    return 0;
}
