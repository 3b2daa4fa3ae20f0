// Local playback: the windows' decoding against ffmpeg decoding the same
// streams, and the lists and bars of a full page, in one run.
//
//   bench_localplayback [--seconds N] [--rounds R] [--dir DIR] [--fixtures DIR] [--only cif|1080p]
//
// Windows: 32 CIF windows, then 16 1080p windows, each playing its own
// private-format file of N seconds (default 10) of the H.264 fixture as a
// one-entry file list, at normal speed, into headless views, as the page's
// windows do. The process's CPU time from the start to the last end of list
// is set against the CPU time of ffmpeg (one thread a decoder) decoding every
// window's stream once, in one process, from NUT files that hold it frame by
// frame as ours do. Each side less its start, measured as the same run on
// one-frame files: ffmpeg's loading its libraries, probing each input and
// opening its decoders; ours making the windows and opening theirs. The
// two take turns, R rounds (5) per set, each giving a ratio. Goal: at most
// 1.3 times ffmpeg's CPU time, the median of the rounds' ratios (inside the
// noise where their spread covers it).
//
// Lists and bars: 32 channels with 1440 one-minute files each, merged into
// their day lists in the index's order, turned into the play library's file
// arrays, and drawn on 32 record-time bars of a 1920-pixel ruler. Against it:
// the same number of entries sorted with std::sort and the same rectangles
// filled on one image. Goal: at most 100 ms.
#include "AnnexB.h"
#include "BenchUtil.h"
#include "FfmpegReference.h"
#include "FrameSource.h"
#include "Rounds.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"
#include "TQPlay.h"

#include <LocalRecTimeLabel.h>
#include <TQTreeModel.h>

#include <QApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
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
#include <unistd.h>
#include <vector>

#ifndef TQ_DEFAULT_FIXTURES
#define TQ_DEFAULT_FIXTURES "fixtures"
#endif

namespace {

using bench::Clock;
using bench::Seconds;

double OwnCpu()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// ffmpeg decoding the framed streams, each on one thread, in one process,
// less its start. Its CPU time, negative on failure.
double FfmpegDecodeCpu(const std::vector<std::string>& nuts, const std::string& oneFrame, double& startShare)
{
    std::string inputs, starts, maps;
    for (size_t i = 0; i < nuts.size(); ++i) {
        inputs += " -threads 1 -i " + bench::Quoted(nuts[i]);
        starts += " -threads 1 -i " + bench::Quoted(oneFrame);
        maps += " -map " + std::to_string(i) + ":v";
    }
    const std::string tail = maps + " -f null - 2>/dev/null";
    const bench::NetRun r =
        bench::RunLessStart("ffmpeg -v error -nostdin" + inputs + tail, "ffmpeg -v error -nostdin" + starts + tail);
    startShare = r.startShare;
    return r.ok ? r.cpu : -1;
}

// The first access unit of a clip alone, as a raw stream.
bool WriteOneFrame(const std::string& clip, const std::string& rawPath)
{
    const std::vector<uint8_t> stream = tqtest::ReadFile(clip);
    const auto units = tqtest::SplitAccessUnits(stream, tqtest::VideoCodec::H264);
    if (units.empty())
        return false;
    std::ofstream raw(rawPath, std::ios::binary | std::ios::trunc);
    raw.write(reinterpret_cast<const char*>(units.front().bytes.data()), std::streamsize(units.front().bytes.size()));
    return bool(raw);
}

// A private-format file and the raw stream of the same frames.
bool MakeInput(const std::string& clip, long frames, const std::string& recordPath, const std::string& rawPath,
               int width, int height)
{
    const std::vector<uint8_t> stream = tqtest::ReadFile(clip);
    if (stream.empty()) {
        std::fprintf(stderr, "no fixture %s (build the fixtures target)\n", clip.c_str());
        return false;
    }
    const auto units = tqtest::SplitAccessUnits(stream, tqtest::VideoCodec::H264);
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(recordPath.c_str()));
    if (!file || file->Open(recordPath.c_str(), false) != 0) {
        std::fprintf(stderr, "%s: cannot create\n", recordPath.c_str());
        return false;
    }
    std::ofstream raw(rawPath, std::ios::binary | std::ios::trunc);
    uint64_t time = 1700000000000000ull;
    for (long n = 0; n < frames; ++n) {
        const tqtest::AccessUnit& au = units[size_t(n) % units.size()];
        tqtest::FrameFields f;
        f.type = au.key ? 'I' : 'P';
        f.codec = 1;
        f.seq = uint32_t(n + 1);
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
    return file->Close() == 0;
}

// Counts the windows whose list has ended.
struct Ends {
    std::mutex m;
    std::condition_variable cv;
    int ended = 0;

    static void message(unsigned code, void* user)
    {
        if (code != 11)
            return;
        auto* self = static_cast<Ends*>(user);
        std::lock_guard<std::mutex> lock(self->m);
        ++self->ended;
        self->cv.notify_all();
    }
    bool waitFor(int count, double seconds)
    {
        std::unique_lock<std::mutex> lock(m);
        return cv.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return ended >= count; });
    }
};

struct Windows {
    int count;
    const char* clip;
    int width;
    int height;
    const char* name;
};

// Our CPU time for playing each file as its own window's one-entry list,
// from the first window made to the last end of list; `all` says whether
// every list ended, `wall` how long that took.
double PlayFiles(const std::vector<std::string>& files, long frames, double seconds, bool& all, double& wall)
{
    std::vector<char> views(files.size());
    std::vector<void*> plays;
    Ends ends;
    const double cpu0 = OwnCpu();
    const auto t0 = Clock::now();
    for (size_t i = 0; i < files.size(); ++i) {
        void* h = TQPlayCreatePlayInstance(TQPLAY_LOCAL_FILE);
        TQPlaySetPlayWnd(h, &views[i]);
        TQPlaySetCallbackMessageEx(h, &Ends::message, &ends);
        __VIDEO_FILEINFO_S__ entry{};
        std::strncpy(entry.path, files[i].c_str(), sizeof entry.path - 1);
        entry.startTime = 1700000000000000ull;
        entry.endTime = entry.startTime + uint64_t(frames) * 40000;
        TQPlayOpenPlayFileListEx(h, reinterpret_cast<const char*>(&entry), 1);
        TQPlayStartPlay(h);
        plays.push_back(h);
    }
    all = ends.waitFor(int(files.size()), seconds * 4 + 30);
    wall = Seconds(t0, Clock::now());
    const double cpu = OwnCpu() - cpu0;
    for (void* h : plays) {
        TQPlayStopPlay(h);
        TQPlayDestroyPlayInstance(h);
    }
    return cpu;
}

// The rounds' ratios of our CPU time to ffmpeg's, none when a run failed.
// Each side is charged less its start, measured the same way: the same
// windows (the same ffmpeg inputs) on files of the first frame alone, so
// that neither side pays for making its decoders and the other not. The
// sides take turns.
std::vector<double> PlayWindows(const Windows& set, double seconds, int rounds, const std::string& dir,
                                const std::string& fixtures)
{
    const long frames = long(seconds * 25);
    std::vector<std::string> files, raws, nuts, oneFiles;
    for (int i = 0; i < set.count; ++i) {
        const std::string base = dir + "/bench_localplayback_" + set.name + std::to_string(i);
        files.push_back(base + ".rf");
        raws.push_back(base + ".264");
        nuts.push_back(base + ".nut");
        oneFiles.push_back(base + "_one.rf");
        const std::string oneRaw = base + "_one_raw.264";
        const bool made = MakeInput(fixtures + "/" + set.clip, frames, files.back(), raws.back(), set.width,
                                    set.height) &&
                          MakeInput(fixtures + "/" + set.clip, 1, oneFiles.back(), oneRaw, set.width, set.height);
        std::remove(oneRaw.c_str());
        if (!made)
            return {};
    }
    const std::string oneRaw = dir + "/bench_localplayback_" + set.name + "_one.264";
    const std::string oneNut = dir + "/bench_localplayback_" + set.name + "_one.nut";
    bool ok = bench::FramedCopies(raws, nuts) && WriteOneFrame(fixtures + "/" + set.clip, oneRaw) &&
              bench::FramedCopies({oneRaw}, {oneNut});
    ::sync();
    std::vector<double> ours, theirs;
    bench::alternate(
        ok ? rounds : 0,
        [&](int r) {
            bool all = false, oneAll = false;
            double wall = 0, oneWall = 0;
            const double start = PlayFiles(oneFiles, 1, 1, oneAll, oneWall);
            ours.push_back(PlayFiles(files, frames, seconds, all, wall) - start);
            ok = ok && all && oneAll;
            std::printf("%2d x %-6s round %d: ours %6.1f s played%s, CPU %7.2f s (start %.2f s taken off)\n",
                        set.count, set.name, r + 1, wall, all ? "" : " (not every list ended)", ours.back(), start);
        },
        [&](int r) {
            double startShare = 0;
            theirs.push_back(FfmpegDecodeCpu(nuts, oneNut, startShare));
            ok = ok && theirs.back() > 0;
            std::printf("%2d x %-6s round %d: ffmpeg CPU %7.2f s (start %.1f %% of its run, taken off)\n", set.count,
                        set.name, r + 1, theirs.back(), startShare * 100);
        });
    std::remove(oneRaw.c_str());
    std::remove(oneNut.c_str());
    for (size_t i = 0; i < files.size(); ++i) {
        std::remove(files[i].c_str());
        std::remove(oneFiles[i].c_str());
        std::remove(raws[i].c_str());
        std::remove(nuts[i].c_str());
    }
    return ok ? bench::ratios(ours, theirs) : std::vector<double>{};
}

// Our time in each round, in ms.
std::vector<double> ListsAndBars()
{
    constexpr int kChannels = 32;
    constexpr int kFiles = 1440;
    const QDate day(2024, 5, 5);
    // The index's entries of each channel, as its search hands them over:
    // the newest first.
    std::vector<std::vector<_Local_recfile_info_t>> found(kChannels);
    const QString folder = day.toString(QStringLiteral("yyyyMMdd"));
    for (int c = 0; c < kChannels; ++c) {
        for (int m = kFiles - 1; m >= 0; --m) {
            _Local_recfile_info_t f;
            f.path = QStringLiteral("/video/%1/ch%2_%3.rf").arg(folder).arg(c).arg(m);
            f.start = QDateTime(day, QTime(0, 0).addSecs(m * 60), Qt::UTC);
            f.end = f.start.addSecs(59);
            found[size_t(c)].push_back(f);
        }
    }
    std::vector<double> oursMs, refMs;
    for (int run = 0; run < 5; ++run) {
        // Ours: the day lists in index order, the play library's arrays, the
        // bars.
        const auto t0 = Clock::now();
        std::vector<QList<_Local_recfile_info_t>> lists(kChannels);
        size_t entries = 0;
        for (int c = 0; c < kChannels; ++c) {
            for (const _Local_recfile_info_t& f : found[size_t(c)])
                TQTreeModel::mergeFileTimeAndSort(&lists[size_t(c)], f);
            _Local_WndInfo record;
            record.files = &lists[size_t(c)];
            entries += TQTreeModel::createVideoFileInfoFromLocalWndInfo(&record).size();
        }
        QImage canvas(1920, 25, QImage::Format_RGB32);
        for (int c = 0; c < kChannels; ++c) {
            LocalRecTimeLabel bar(nullptr);
            bar.resize(1920, 25);
            bar.setFiles(lists[size_t(c)]);
            bar.SetZoomChange(7200, QTime(0, 0));
            bar.SetRulerWidth((1920 - 6) / 12);
            bar.render(&canvas);
        }
        oursMs.push_back(Seconds(t0, Clock::now()) * 1000);
        if (entries != size_t(kChannels * kFiles))
            std::fprintf(stderr, "lists hold %zu entries, not %d\n", entries, kChannels * kFiles);

        // The reference: the same entries sorted and the same rectangles
        // filled, without the lists' checks or the scale's arithmetic.
        const auto t1 = Clock::now();
        QImage plain(1920, 25, QImage::Format_RGB32);
        for (int c = 0; c < kChannels; ++c) {
            std::vector<std::pair<qint64, qint64>> spans;
            for (int m = kFiles - 1; m >= 0; --m)
                spans.emplace_back(qint64(m) * 60, qint64(m) * 60 + 59);
            std::sort(spans.begin(), spans.end());
            QPainter p(&plain);
            for (const auto& s : spans) {
                const int x = 3 + int(s.first * 159 / 7200);
                QLinearGradient g(x, 0, x, 24);
                g.setColorAt(0, QColor(0, 255, 0));
                g.setColorAt(1, Qt::black);
                p.fillRect(QRect(x, 1, 2, 22), g);
            }
        }
        refMs.push_back(Seconds(t1, Clock::now()) * 1000);
    }
    std::printf("lists and bars, %d channels x %d files (median of 5): ours %.1f ms, reference %.1f ms\n", kChannels,
                kFiles, bench::median(oursMs), bench::median(refMs));
    return oursMs;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    double seconds = 10;
    int rounds = 5;
    std::string dir = "/tmp";
    std::string fixtures = std::getenv("TQ_FIXTURES") ? std::getenv("TQ_FIXTURES") : TQ_DEFAULT_FIXTURES;
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--seconds"))
            seconds = std::atof(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--rounds"))
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--dir"))
            dir = argv[i + 1];
        else if (!std::strcmp(argv[i], "--fixtures"))
            fixtures = argv[i + 1];
        else if (!std::strcmp(argv[i], "--only"))
            only = argv[i + 1];
    }
    TQPlayInitPlayLib(nullptr, 0, nullptr);
    std::printf("windows playing %.0f s of H.264 from local files, headless views:\n", seconds);
    // A set left out is not judged; the verdict then says which set it judged.
    auto judged = [&](const Windows& set) {
        if (!only.empty() && only != set.name)
            return bench::Judged{};
        const std::vector<double> r = PlayWindows(set, seconds, rounds, dir, fixtures);
        const std::string what = std::to_string(set.count) + " x " + set.name + ", ours to ffmpeg";
        // A failed run: one round far over the goal.
        return bench::report(what.c_str(), r.empty() ? std::vector<double>{1e9} : r, bench::Goal::AtMost, 1.3, "x");
    };
    const bench::Judged cif = judged({32, "h264_cif.264", 352, 288, "cif"});
    const bench::Judged full = judged({16, "h264_1080p.264", 1920, 1080, "1080p"});
    TQPlayDeinitPlayLib();
    const bench::Judged lists = bench::report("lists and bars", ListsAndBars(), bench::Goal::AtMost, 100, "ms", 1);
    std::printf("goals: decoding <= 1.3x ffmpeg's CPU time; lists and bars <= 100 ms\n");
    if (!only.empty())
        std::printf("(decoding judged on the %s windows only)\n", only.c_str());
    std::printf("verdict: decoding %s (CIF %s, 1080p %s), lists and bars %s\n", bench::said(bench::heaviest({cif, full})),
                bench::said(cif.verdict), bench::said(full.verdict), bench::said(lists.verdict));
    return 0;
}
