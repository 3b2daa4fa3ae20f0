// tqrecord_tool: record files from the command line.
//
//   tqrecord_tool write CLIP OUT [--frames N] [--audio RAW --acodec C --packet BYTES
//                                 --per-frame N] [--refresh]
//       Writes the Annex B clip (.264/.265) as frames, with optional audio
//       frames, into OUT; the suffix of OUT chooses the format.
//   tqrecord_tool read FILE [--seek MICROSECONDS] [--count N]
//       Lists the frames: type, codec, flags, sequence, payload length, time.
//   tqrecord_tool range FILE
//       Prints the file's time range.
#include "RecordFile/BaseRecordFile.h"
#include "FrameSource.h"
#include "RecordFile/RecordFileFactory.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Room for a 2 MiB payload plus the 40-byte header; Read offers this size to each ReadFrame call.
constexpr int kFrameBufferSize = 2 * 1024 * 1024 + 40;

int Usage()
{
    std::fprintf(stderr,
                 "usage: tqrecord_tool write CLIP OUT [--frames N] [--audio RAW --acodec C "
                 "--packet BYTES --per-frame N] [--refresh]\n"
                 "       tqrecord_tool read FILE [--seek MICROSECONDS] [--count N]\n"
                 "       tqrecord_tool range FILE\n");
    return 2;
}

// Returns the argument after the first match, as a pointer into argv, or null. The loop stops one
// short of the end, so a name given last, with no value behind it, counts as absent.
const char* Option(int argc, char** argv, const char* name)
{
    for (int i = 0; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return argv[i + 1];
    return nullptr;
}

bool Flag(int argc, char** argv, const char* name)
{
    for (int i = 0; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

// Null means the reason has already been printed, so callers just return 1. The file object is
// released on each failing path by its unique_ptr.
std::unique_ptr<CBaseRecordFile> OpenFile(const char* path, bool forRead)
{
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(path));
    if (!file) {
        std::fprintf(stderr, "%s: the name has no suffix\n", path);
        return nullptr;
    }
    if (file->Open(path, forRead) != 0) {
        std::fprintf(stderr, "%s: cannot open\n", path);
        return nullptr;
    }
    return file;
}

// Reads argv[2] and argv[3] unchecked; main calls it only with at least four arguments. The frames
// are all prepared in memory before the output is opened.
int Write(int argc, char** argv)
{
    const char* clip = argv[2];
    const char* out = argv[3];
    const char* frames = Option(argc, argv, "--frames");
    tqtest::FrameSource source;
    // The clip's picture size from its name (..._cif, _d1, _1080p).
    int width = 352, height = 288;
    // Searches the whole path, folders included, and is case-sensitive. "d1" is tried first, so a
    // path with both marks gets 704x576; one with neither keeps 352x288.
    if (std::strstr(clip, "d1")) {
        width = 704;
        height = 576;
    } else if (std::strstr(clip, "1080p")) {
        width = 1920;
        height = 1080;
    }
    // Codec 0 leaves the choice to appendClip, and -1 is its own default for the frame limit.
    source.appendClip(clip, width, height, 0, frames ? std::atoi(frames) : -1);
    // Relabels before any audio is added, while the source holds the clip's frames alone.
    if (Flag(argc, argv, "--refresh"))
        source.refreshFrames();
    if (const char* audio = Option(argc, argv, "--audio")) {
        const char* codec = Option(argc, argv, "--acodec");
        const char* packet = Option(argc, argv, "--packet");
        const char* perFrame = Option(argc, argv, "--per-frame");
        source.appendAudio(audio, uint8_t(codec ? std::atoi(codec) : 1),
                           uint16_t(packet ? std::atoi(packet) : 160), perFrame ? std::atoi(perFrame) : 1);
    }
    auto file = OpenFile(out, false);
    if (!file)
        return 1;
    int written = 0;
    for (const tqtest::SourceFrame& f : source.frames()) {
        // An end marker is a null frame, yet bytes() would still build a header for it, so it must
        // be skipped here.
        if (f.endMarker)
            continue;
        std::vector<uint8_t> bytes = f.bytes();
        int size = int(bytes.size());
        if (file->WriteFrame(bytes.data(), size) < 0) {
            std::fprintf(stderr, "%s: write failed at frame %d\n", out, written);
            return 1;
        }
        ++written;
    }
    // Closed explicitly so that a failure while finishing the file reaches the exit status instead
    // of being lost in the destructor.
    if (file->Close() != 0) {
        std::fprintf(stderr, "%s: close failed\n", out);
        return 1;
    }
    std::printf("%d frames written to %s\n", written, out);
    return 0;
}

int Read(int argc, char** argv)
{
    auto file = OpenFile(argv[2], true);
    if (!file)
        return 1;
    if (const char* seek = Option(argc, argv, "--seek")) {
        // A failed seek is not fatal: the message is printed and the listing goes on with whatever
        // ReadFrame delivers next.
        if (file->SeekByTime(std::strtoull(seek, nullptr, 10)) != 0)
            std::printf("seek failed\n");
    }
    const char* countText = Option(argc, argv, "--count");
    // Without --count the limit is -1 and the loop runs until a read fails; --count 0 lists
    // nothing.
    const long limit = countText ? std::atol(countText) : -1;
    std::vector<unsigned char> buf(kFrameBufferSize);
    long n = 0;
    for (; limit < 0 || n < limit; ++n) {
        // Set back to the full capacity on each round, so that a smaller size from one frame
        // cannot limit the next.
        int size = int(buf.size());
        // Any nonzero result ends the list, so the end of the file and a read error look the same,
        // and the exit status is 0 for both.
        if (file->ReadFrame(buf.data(), size) != 0)
            break;
        uint16_t flags;
        uint32_t seq, length;
        uint64_t time;
        // Copies at the offsets MakeFrame writes: flags at 6, sequence at 8, payload length at 12,
        // time at 16. memcpy avoids unaligned access, but takes the bytes in host order, so the
        // values are right on a little-endian machine.
        std::memcpy(&flags, &buf[6], 2);
        std::memcpy(&seq, &buf[8], 4);
        std::memcpy(&length, &buf[12], 4);
        std::memcpy(&time, &buf[16], 8);
        std::printf("%ld %c codec=%u flags=0x%04x seq=%u length=%u time=%" PRIu64 " size=%d\n", n, buf[4],
                    buf[5], flags, seq, length, time, size);
    }
    std::printf("%ld frames\n", n);
    return 0;
}

// Relies on main having checked that argv[2] exists. A file without a time range gives exit status
// 1.
int Range(char** argv)
{
    auto file = OpenFile(argv[2], true);
    if (!file)
        return 1;
    unsigned long long start = 0, end = 0;
    if (file->GetTimeRange(start, end) != 0) {
        std::printf("no time range\n");
        return 1;
    }
    std::printf("start=%llu end=%llu\n", start, end);
    return 0;
}

} // namespace

// The argument counts tested here are what lets the commands index argv directly, so a new
// positional argument needs a higher minimum. Unknown commands and short command lines both end in
// the usage text and status 2.
int main(int argc, char** argv)
{
    if (argc >= 4 && std::strcmp(argv[1], "write") == 0)
        return Write(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "read") == 0)
        return Read(argc, argv);
    if (argc >= 3 && std::strcmp(argv[1], "range") == 0)
        return Range(argv);
    return Usage();
}
