/*
 * Builds frames with predictable bytes, writes them to a recording through the CBaseRecordFile
 * that TQCreateRecordFile returns for the path, and reads the file back for comparison. Reading
 * goes two ways: ReadAll uses the program's own reader, while Run starts ffprobe and ffmpeg to
 * judge the same file independently. Failures mostly show as result codes or empty results, so a
 * caller that expects data has to check that it got some.
 */
#include "RecordTestUtil.h"

#include "FrameSource.h"
#include "RecordFile/BaseRecordFile.h"
#include "RecordFile/RecordFileFactory.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace rftest {

// Payload byte i is seed + seq + i modulo 256, so seq 3 with seed 0 starts 3, 4, 5 and
// neighbouring frames differ.
Bytes VideoFrame(char type, uint32_t seq, uint64_t time, size_t n, uint8_t codec,
                 uint16_t refDistance, uint8_t seed)
{
    tqtest::FrameFields f;
    f.type = type;
    f.codec = codec;
    f.seq = seq;
    f.time = time;
    f.timestamp = time;
    f.width = 352;
    f.height = 288;
    f.fps = 25;
    f.refDistance = refDistance;
    Bytes payload(n);
    for (size_t i = 0; i < n; ++i)
        payload[i] = uint8_t(seed + seq + i);
    return tqtest::MakeFrame(f, payload);
}

// Sets no sequence number. The payload climbs in steps of 3 (0x55, 0x58, 0x5b), unlike the steps
// of one in VideoFrame.
Bytes AudioFrame(uint64_t time, size_t n, uint8_t codec, uint16_t packetLength)
{
    tqtest::FrameFields f;
    f.type = 'A';
    f.codec = codec;
    f.time = time;
    f.timestamp = time;
    f.packetLength = packetLength;
    Bytes payload(n);
    for (size_t i = 0; i < n; ++i)
        payload[i] = uint8_t(0x55 + i * 3);
    return tqtest::MakeFrame(f, payload);
}

// The step is 40000 microseconds, so i = 25 lands exactly one second after kT0.
uint64_t At(int i)
{
    return kT0 + uint64_t(i) * 40000;
}

std::vector<Bytes> Sequence(const std::string& pattern, uint8_t fps, uint16_t packet)
{
    std::vector<Bytes> out;
    uint32_t seq = 1, lastI = 0;
    // Indexed by position in the pattern, audio included, so a video frame at position 7 or 17 has
    // an empty payload.
    static const size_t sizes[] = {1, 7, 8, 9, 13, 100, 1001, 0, 64, 4095};
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char t = pattern[i];
        if (t == 'A') {
            out.push_back(AudioFrame(At(int(i)), size_t(packet) * (1 + i % 3), 1, packet));
            continue;
        }
        if (t == 'I')
            lastI = seq;
        Bytes f = VideoFrame(t, seq, At(int(i)), sizes[i % 10], 1, t == 'V' ? uint16_t(seq - lastI) : 0);
        // Replaces the 25 that VideoFrame set. Only this header byte follows fps; the times stay
        // 40 ms apart.
        f[36] = fps;
        out.push_back(f);
        ++seq;
    }
    return out;
}

Bytes AnnexB(const std::vector<Bytes>& nals)
{
    Bytes out;
    for (const Bytes& n : nals) {
        out.insert(out.end(), {0, 0, 0, 1});
        out.insert(out.end(), n.begin(), n.end());
    }
    return out;
}

WriteResult WriteAll(const std::string& path, const std::vector<Bytes>& frames)
{
    WriteResult r;
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(path.c_str()));
    if (!file || file->Open(path.c_str(), false) != 0) {
        // No WriteFrame result is stored on this path, so -2 with empty results means that nothing
        // was written.
        r.closeResult = -2;
        return r;
    }
    for (const Bytes& f : frames) {
        // WriteFrame gets a mutable buffer, so it works on a copy and the caller's frames stay
        // intact for comparison. A failed frame does not stop the loop, which keeps results
        // aligned with frames.
        Bytes copy = f;
        int size = int(copy.size());
        r.results.push_back(file->WriteFrame(copy.data(), size));
    }
    r.closeResult = file->Close();
    return r;
}

std::vector<Bytes> ReadAll(CBaseRecordFile& file, int max, int capacity)
{
    std::vector<Bytes> out;
    Bytes buf(static_cast<size_t>(capacity));
    while (max < 0 || int(out.size()) < max) {
        // ReadFrame takes the capacity in size and leaves the frame's length there, so size must
        // be reset before each call. Any nonzero result ends the loop, be it end of file or an
        // error.
        int size = capacity;
        if (file.ReadFrame(buf.data(), size) != 0)
            break;
        out.emplace_back(buf.begin(), buf.begin() + size);
    }
    return out;
}

std::vector<Bytes> ReadAll(const std::string& path, int* openResult, int capacity)
{
    std::unique_ptr<CBaseRecordFile> file(TQCreateRecordFile(path.c_str()));
    // The open result is the only way to tell a file that would not open from one without frames,
    // as both return an empty list.
    const int rc = file ? file->Open(path.c_str(), true) : -2;
    if (openResult)
        *openResult = rc;
    if (rc != 0)
        return {};
    return ReadAll(*file, -1, capacity);
}

std::string VideoTypes(const std::string& path)
{
    std::string types;
    for (const Bytes& f : ReadAll(path))
        if (f[4] != 'A')
            types += char(f[4]);
    return types;
}

std::vector<tqtest::SourceFrame> WriteClipFile(const std::string& path, int n, uint64_t start,
                                               bool refresh)
{
    tqtest::FrameSource src;
    src.startTime = start;
    src.appendClip(tqtest::FixturePath("h264_cif.264"), 352, 288, 1, n);
    if (refresh)
        src.refreshFrames();
    std::vector<Bytes> frames;
    for (const tqtest::SourceFrame& f : src.frames())
        frames.push_back(f.bytes());
    WriteAll(path, frames);
    // These are the frames as generated, not as read back, so a test can hold them against what a
    // reader returns.
    return src.frames();
}

Bytes ReadFileBytes(const std::string& path)
{
    return tqtest::ReadFile(path);
}

void WriteFileBytes(const std::string& path, const Bytes& b)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

// The caller must make sure that four bytes exist from at on; Le64 needs eight.
uint32_t Le32(const Bytes& b, size_t at)
{
    return tqtest::GetU32(&b[at]);
}

uint64_t Le64(const Bytes& b, size_t at)
{
    return tqtest::GetU64(&b[at]);
}

uint32_t Be32(const Bytes& b, size_t at)
{
    // Widening before the shift keeps a top byte of 0x80 or more out of the sign bit of int. Bytes
    // 00 00 01 02 give 258.
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

std::string Tag(const Bytes& b, size_t at)
{
    return at + 4 <= b.size() ? std::string(reinterpret_cast<const char*>(&b[at]), 4) : std::string();
}

size_t FindTag(const Bytes& b, const char* tag, size_t from)
{
    // The last offset tried is size - 4, and a buffer shorter than four bytes gives npos at once.
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if (std::equal(tag, tag + 4, b.begin() + long(i)))
            return i;
    return std::string::npos;
}

std::string Run(const std::string& command, int* status)
{
    std::string out;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) {
        if (status)
            *status = -1;
        return out;
    }
    char buf[4096];
    size_t n;
    // Drains the pipe to its end before pclose, so the command can finish writing. Standard error
    // is not captured.
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        out.append(buf, n);
    const int rc = ::pclose(p);
    // A command ended by a signal has no exit status and reports -1, the same as a failed popen.
    if (status)
        *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    return out;
}

std::vector<ProbePacket> ProbePackets(const std::string& path)
{
    std::vector<ProbePacket> out;
    const std::string text = Run("ffprobe -v error -show_entries packet=stream_index,size,flags "
                                 "-of csv=p=0 '" + path + "'");
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        ProbePacket p{};
        char flags[8] = {};
        // A line such as "0,1234,K__" becomes stream 0, size 1234, key true. Lines without all
        // three fields are dropped, and %7s leaves room for the terminator in flags.
        if (std::sscanf(line.c_str(), "%d,%d,%7s", &p.stream, &p.size, flags) == 3) {
            p.key = flags[0] == 'K';
            out.push_back(p);
        }
    }
    return out;
}

std::string ProbeKeyFrames(const std::string& path)
{
    const std::string text = Run("ffprobe -v error -select_streams v -show_entries frame=key_frame "
                                 "-of csv=p=0 '" + path + "'");
    std::string out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty())
            out += line[0] == '1' ? 'K' : '.';
    return out;
}

std::vector<std::string> DecodeMd5(const std::string& path)
{
    const std::string out = path + ".framemd5";
    // With -nostdin ffmpeg cannot ask about overwriting, so -y is needed when the list exists from
    // an earlier call. The fixed pixel format keeps the hashes comparable between files.
    Run("ffmpeg -v error -nostdin -y -threads 1 -i '" + path + "' -map 0:v -pix_fmt yuv420p -f framemd5 '" +
        out + "'");
    return tqtest::ReadFrameMd5(out);
}

FileSizeLimit::FileSizeLimit(uint64_t bytes)
{
    // By default SIGXFSZ ends the process; ignored, it lets the oversized write return an error
    // instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit r;
    ::getrlimit(RLIMIT_FSIZE, &r);
    m_soft = r.rlim_cur;
    m_hard = r.rlim_max;
    // Lowers only the soft limit, since an unprivileged process could not raise a lowered hard
    // limit again. Commands started through Run inherit the limit.
    r.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit r;
    r.rlim_cur = rlim_t(m_soft);
    r.rlim_max = rlim_t(m_hard);
    ::setrlimit(RLIMIT_FSIZE, &r);
}

TempDir::TempDir()
{
    char tmpl[] = "/tmp/tqrecordfile.XXXXXX";
    // mkdtemp fills in the X characters in place, hence the writable array.
    const char* d = ::mkdtemp(tmpl);
    m_dir = d ? d : "/tmp";
}

TempDir::~TempDir()
{
    // After a failed mkdtemp m_dir is the shared /tmp itself, which must not be deleted.
    if (m_dir != "/tmp")
        Run("rm -rf '" + m_dir + "'");
}

} // namespace rftest
