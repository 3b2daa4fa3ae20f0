// Helpers shared by the record-file tests: frames by their documented bytes,
// whole-file write and read through the record-file interface, the ffmpeg
// command-line tools as oracle.
#pragma once

#include "FrameSource.h"
#include "FrameWriter.h"

#include <cstdint>
#include <string>
#include <vector>

class CBaseRecordFile;

namespace rftest {

using Bytes = std::vector<uint8_t>;

// Start of the test recordings, microseconds since 1970.
constexpr uint64_t kT0 = 1700000000000000ull;
// Time of the i-th frame at 25 frames a second from kT0.
uint64_t At(int i);

// A video or audio frame with a payload of n bytes counting up from seed.
Bytes VideoFrame(char type, uint32_t seq, uint64_t time, size_t n, uint8_t codec = 1,
                 uint16_t refDistance = 0, uint8_t seed = 0);
Bytes AudioFrame(uint64_t time, size_t n, uint8_t codec = 1, uint16_t packetLength = 164);
// A GOP pattern as frames, the i-th at At(i): I starts a group, V refers
// back to the last I, P and A as they are. Video payload sizes cycle through
// odd and even lengths; an audio frame holds one to three packets.
std::vector<Bytes> Sequence(const std::string& pattern, uint8_t fps = 25, uint16_t packet = 164);
// Annex B payload: the given NAL units each behind 00 00 00 01.
Bytes AnnexB(const std::vector<Bytes>& nals);

struct WriteResult {
    std::vector<int> results; // WriteFrame's result per frame
    int closeResult = 0;
};
WriteResult WriteAll(const std::string& path, const std::vector<Bytes>& frames);
// Every frame the file gives back, with the size ReadFrame reported.
std::vector<Bytes> ReadAll(const std::string& path, int* openResult = nullptr,
                           int capacity = 2 * 1024 * 1024 + 40);
std::vector<Bytes> ReadAll(CBaseRecordFile& file, int max = -1, int capacity = 2 * 1024 * 1024 + 40);

// The types of the video frames the file gives back through its own reader,
// in order: "IPPP...V...".
std::string VideoTypes(const std::string& path);
// The CIF H.264 fixture (50 pictures, key frames at 0 and 25), or its first n
// pictures, written to path with frame times from start on; with refresh its
// second key frame is a 'V' frame. The frames as written.
std::vector<tqtest::SourceFrame> WriteClipFile(const std::string& path, int n = -1,
                                               uint64_t start = kT0, bool refresh = false);

Bytes ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const Bytes& b);

uint32_t Le32(const Bytes& b, size_t at);
uint64_t Le64(const Bytes& b, size_t at);
uint32_t Be32(const Bytes& b, size_t at);
std::string Tag(const Bytes& b, size_t at);
// Offset of the first occurrence of a four-character tag at or after from.
size_t FindTag(const Bytes& b, const char* tag, size_t from = 0);

// Runs a shell command line (fixed arguments and test-made paths only);
// its standard output, and its exit status in *status.
std::string Run(const std::string& command, int* status = nullptr);

struct ProbePacket {
    int stream;
    int size;
    bool key;
};
std::vector<ProbePacket> ProbePackets(const std::string& path);
// The key flags of the video frames ffprobe decodes from the file, in order:
// "K" for a key frame, "." for another ("K....K...."); empty when it cannot
// read the file.
std::string ProbeKeyFrames(const std::string& path);
// Per-frame MD5 of ffmpeg's decode of the file's video stream.
std::vector<std::string> DecodeMd5(const std::string& path);

// While it lives, files of this process cannot grow past the given size: a
// write beyond it fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(uint64_t bytes);
    ~FileSizeLimit();

private:
    uint64_t m_soft = 0;
    uint64_t m_hard = 0;
};

// A fresh temporary directory for one test object, removed with it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    std::string path(const std::string& name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
};

} // namespace rftest
