/*
 * Feeds arbitrary bytes to the private, AVI and MP4 record-file readers and to the two
 * parameter-set builders, and makes the seed inputs to start from. Each reader entry point creates
 * a fresh file object and hands it to Exercise, which presents the bytes as a file through
 * MemoryFile. Seeds take the opposite way: SmallRecording makes frames, WriteWith records them
 * with the same classes and returns the finished file's bytes. Parameter-set seeds are literal
 * byte lists instead.
 */
#include "FuzzTargets.h"

#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/TQAVIRecordFile.h"
#include "RecordFile/TQMP4RecordFile.h"
#include "RecordFile/TQPrivateRecordFile.h"
#include "RecordFile/mp4/avc_nal.h"
#include "RecordFile/mp4/hevc_config.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rffuzz {

namespace {

// The input as a file without touching the disk.
class MemoryFile {
public:
    // Holds the bytes in an anonymous memory file. The readers open by name, so the descriptor is
    // offered as a /proc/self/fd path, which works only while this object keeps it open.
    MemoryFile(const uint8_t* data, size_t size)
    {
        m_fd = ::memfd_create("tqfuzz", 0);
        if (m_fd >= 0) {
            size_t at = 0;
            // write may take fewer bytes than asked, so the loop goes on from where it stopped. An
            // error leaves a shorter file, which is still a valid input.
            while (at < size) {
                const ssize_t n = ::write(m_fd, data + at, size - at);
                if (n <= 0)
                    break;
                at += size_t(n);
            }
            std::snprintf(m_path, sizeof m_path, "/proc/self/fd/%d", m_fd);
        }
    }
    ~MemoryFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // Null when the memory file could not be created; Exercise then skips the input.
    const char* path() const { return m_fd >= 0 ? m_path : nullptr; }

private:
    int m_fd = -1;
    char m_path[64] = {};
};

// Opens, reads every frame, seeks around and reads again: everything a
// player does with a file.
int Exercise(CBaseRecordFile& file, const uint8_t* data, size_t size)
{
    MemoryFile mem(data, size);
    // Input that the reader refuses to open ends here with the same 0 as a full run, since no
    // result is judged.
    if (!mem.path() || file.Open(mem.path(), true) != 0)
        return 0;
    std::vector<unsigned char> buf(256 * 1024);
    unsigned long long start = 0, end = 0;
    file.GetTimeRange(start, end);
    // The cap bounds the run even if damaged input makes the reader return frames without end.
    for (int i = 0; i < 10000; ++i) {
        int n = int(buf.size());
        if (file.ReadFrame(buf.data(), n) != 0)
            break;
    }
    // Covers both ends of the range, its middle and times outside it. The values come from the
    // input and may be extreme; being unsigned, the sum and end + 1 simply wrap, so an end of ~0
    // gives 0.
    const unsigned long long times[] = {0, start, (start + end) / 2, end, end + 1, ~0ull};
    for (unsigned long long t : times) {
        file.SeekByTime(t);
        // A few reads after each seek check that the position it left can be read from, whether or
        // not the seek succeeded.
        for (int i = 0; i < 4; ++i) {
            int n = int(buf.size());
            if (file.ReadFrame(buf.data(), n) != 0)
                break;
        }
    }
    // The 40-byte header leaves room for 24 payload bytes.
    int n = 64; // a buffer too small for most frames
    file.ReadFrame(buf.data(), n);
    file.Close();
    return 0;
}

std::vector<uint8_t> Frame(char type, uint8_t codec, uint32_t seq, uint64_t time,
                           const std::vector<uint8_t>& payload, uint16_t extra = 0)
{
    // The zero fill matters: bytes 6 and 7 are never written below. The payload follows the
    // 40-byte header, so 24 bytes of payload make a 64-byte frame.
    std::vector<uint8_t> f(40 + payload.size(), 0);
    std::memcpy(f.data(), "TQFm", 4);
    f[4] = uint8_t(type);
    f[5] = codec;
    // memcpy stores numbers in the host's byte order, which matches the low-byte-first width and
    // height below on a little-endian machine.
    std::memcpy(&f[8], &seq, 4);
    const uint32_t len = uint32_t(payload.size());
    std::memcpy(&f[12], &len, 4);
    std::memcpy(&f[16], &time, 8);
    std::memcpy(&f[24], &time, 8);
    if (type == 'A') {
        const uint32_t rate = 8000;
        std::memcpy(&f[32], &rate, 4);
        f[36] = 1;
        f[37] = 16;
    } else {
        f[32] = 0x60;
        f[33] = 0x01; // 352
        f[34] = 0x20;
        f[35] = 0x01; // 288
        f[36] = 25;
    }
    // For audio SmallRecording passes 12 here with a 24-byte payload; for a V frame it passes the
    // shifted reference distance.
    std::memcpy(&f[38], &extra, 2);
    std::copy(payload.begin(), payload.end(), f.begin() + 40);
    return f;
}

std::vector<uint8_t> WriteWith(CBaseRecordFile& file, const char* suffix,
                               const std::vector<std::vector<uint8_t>>& frames)
{
    // mkstemp reserves a unique name, but the recording goes to a second file with the suffix
    // added, so both are unlinked at the end.
    char path[] = "/tmp/tqfuzzseed.XXXXXX";
    const int fd = ::mkstemp(path);
    if (fd < 0)
        return {};
    ::close(fd);
    const std::string name = std::string(path) + suffix;
    std::vector<uint8_t> out;
    if (file.Open(name.c_str(), false) == 0) {
        // Taken by value because WriteFrame gets a mutable buffer.
        for (std::vector<uint8_t> f : frames) {
            int size = int(f.size());
            file.WriteFrame(f.data(), size);
        }
        // Closing before the read brings in whatever the writer still adds or flushes at the end.
        // If Open fails, the result stays empty.
        file.Close();
        std::ifstream in(name, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    ::unlink(name.c_str());
    ::unlink(path);
    return out;
}

// A short recording with every kind of frame and tiny payloads.
std::vector<std::vector<uint8_t>> SmallRecording(uint8_t codec)
{
    // Parameter sets have four-byte start codes and the slices below three-byte ones, so a seed
    // contains both forms. The payloads keep their H.264 form for either codec value; only the
    // header byte changes.
    const std::vector<uint8_t> sps = {0, 0, 0, 1, 0x67, 0x42, 0, 0x1e, 0xab};
    const std::vector<uint8_t> pps = {0, 0, 0, 1, 0x68, 0xce, 0x38};
    std::vector<std::vector<uint8_t>> frames;
    const char pattern[] = "IAPPVAPIPAV";
    uint32_t seq = 1, lastI = 1;
    for (int i = 0; pattern[i]; ++i) {
        const uint64_t t = 1700000000000000ull + uint64_t(i) * 40000;
        if (pattern[i] == 'A') {
            frames.push_back(Frame('A', 1, 0, t, std::vector<uint8_t>(24, 0xD5), 12));
            continue;
        }
        std::vector<uint8_t> payload;
        if (pattern[i] == 'I') {
            lastI = seq;
            payload = sps;
            payload.insert(payload.end(), pps.begin(), pps.end());
        }
        payload.insert(payload.end(), {0, 0, 1, uint8_t(pattern[i] == 'I' ? 0x65 : 0x41), uint8_t(i), 7});
        frames.push_back(Frame(pattern[i], codec, seq, t, payload,
                               uint16_t(pattern[i] == 'V' ? (seq - lastI) << 2 : 0)));
        ++seq;
    }
    return frames;
}

} // namespace

int FuzzPrivateReader(const uint8_t* data, size_t size)
{
    CTQPrivateRecordFile file;
    return Exercise(file, data, size);
}

int FuzzAviReader(const uint8_t* data, size_t size)
{
    CTQAVIRecordFile file;
    return Exercise(file, data, size);
}

int FuzzMp4Reader(const uint8_t* data, size_t size)
{
    CTQMP4RecordFile file;
    return Exercise(file, data, size);
}

int FuzzParameterSets(const uint8_t* data, size_t size)
{
    // Both builders get every input, so each also meets parameter sets of the other codec.
    BuildHvccRecord(data, size);
    BuildAvccRecord(data, size);
    return 0;
}

std::vector<std::vector<uint8_t>> SeedInputs(Target target)
{
    std::vector<std::vector<uint8_t>> seeds;
    switch (target) {
    case Target::Private: {
        CTQPrivateRecordFile f;
        seeds.push_back(WriteWith(f, ".rf", SmallRecording(1)));
        break;
    }
    case Target::Avi: {
        CTQAVIRecordFile f;
        // One object writes both recordings, so it has to be ready for another Open after Close.
        seeds.push_back(WriteWith(f, ".avi", SmallRecording(1)));
        seeds.push_back(WriteWith(f, ".avi", SmallRecording(8)));
        break;
    }
    case Target::Mp4: {
        CTQMP4RecordFile f;
        seeds.push_back(WriteWith(f, ".mp4", SmallRecording(1)));
        seeds.push_back(WriteWith(f, ".mp4", SmallRecording(8)));
        break;
    }
    case Target::ParameterSets:
        // An H.265 VPS, SPS (with VUI) and PPS as an encoder writes them,
        // and an H.264 SPS and PPS.
        seeds.push_back({0, 0, 0, 1, 0x40, 0x01, 0x0c, 0x01, 0xff, 0xff, 0x01, 0x60, 0x00, 0x00, 0x03, 0x00,
                         0x90, 0x00, 0x00, 0x03, 0x00, 0x00, 0x03, 0x00, 0x5d, 0x95, 0x98, 0x09,
                         0, 0, 0, 1, 0x42, 0x01, 0x01, 0x01, 0x60, 0x00, 0x00, 0x03, 0x00, 0x90, 0x00,
                         0x00, 0x03, 0x00, 0x00, 0x03, 0x00, 0x5d, 0xa0, 0x02, 0xc0, 0x80, 0x24, 0x16,
                         0x59, 0x59, 0xa4, 0x93, 0x2b, 0xc0, 0x5a, 0x70, 0x80, 0x00, 0x01, 0xf4, 0x80,
                         0x00, 0x30, 0xd4, 0x20,
                         0, 0, 0, 1, 0x44, 0x01, 0xc1, 0x72, 0xb4, 0x62, 0x40});
        seeds.push_back({0, 0, 0, 1, 0x67, 0x64, 0x00, 0x1f, 0xac, 0xd9, 0x40, 0x50, 0x05, 0xbb, 0x01, 0x10,
                         0, 0, 0, 1, 0x68, 0xeb, 0xe3, 0xcb, 0x22, 0xc0});
        break;
    }
    return seeds;
}

void WriteSeeds(Target target, const std::string& dir)
{
    ::mkdir(dir.c_str(), 0755);
    // Files are named seed0, seed1 and so on, and a rerun overwrites them. The mkdir result is
    // ignored because the directory may already exist; its parent must.
    int i = 0;
    for (const std::vector<uint8_t>& s : SeedInputs(target)) {
        std::ofstream out(dir + "/seed" + std::to_string(i++), std::ios::binary);
        out.write(reinterpret_cast<const char*>(s.data()), std::streamsize(s.size()));
    }
}

} // namespace rffuzz
