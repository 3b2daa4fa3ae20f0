/*
 * Builds a list of timed frames from files and then alters it. Clips continue at m_nextTime and
 * nextSeq, while audio starts at time zero and is merged in by delivery time. The altering methods
 * work on the frames present when they are called, so their order among the append calls matters.
 * Each method returns the object for chaining.
 */
#include "FrameSource.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

namespace tqtest {

FrameSource& FrameSource::appendClip(const std::string& path, int width, int height,
                                     uint8_t codec, int maxFrames)
{
    const VideoCodec vc = CodecOfFile(path);
    // Codec 0 means choose by file name; another value is stored as given.
    if (codec == 0)
        codec = vc == VideoCodec::H265 ? 8 : 1;
    const auto units = SplitAccessUnits(ReadFile(path), vc);
    // In microseconds, rounded down: 25 fps gives 40000, 30 gives 33333. fps must be set and not 0
    // before this call.
    const uint64_t step = 1000000ull / uint64_t(fps);
    int count = 0;
    for (const AccessUnit& au : units) {
        // A negative maxFrames takes the whole clip, 0 takes nothing.
        if (maxFrames >= 0 && count++ >= maxFrames)
            break;
        SourceFrame f;
        f.fields.type = au.key ? 'I' : 'P';
        f.fields.codec = codec;
        f.fields.seq = nextSeq++;
        f.fields.time = startTime + m_nextTime;
        f.fields.timestamp = f.fields.time;
        f.fields.width = uint16_t(width);
        f.fields.height = uint16_t(height);
        f.fields.fps = uint8_t(fps);
        f.payload = au.bytes;
        f.deliverAtUs = m_nextTime;
        m_frames.push_back(std::move(f));
        m_nextTime += step;
    }
    return *this;
}

FrameSource& FrameSource::appendAudio(const std::string& rawPath, uint8_t codec,
                                      uint16_t packetLength, int perFrame)
{
    const auto raw = ReadFile(rawPath);
    // Both factors must be above 0, or the loop below would never advance. 160 bytes times 2 gives
    // 320 bytes and a step of 40000 us.
    const size_t frameBytes = size_t(packetLength) * size_t(perFrame);
    // 8 kHz, one byte per sample for G.711: a frame lasts frameBytes/8 ms.
    const uint64_t step = uint64_t(frameBytes) * 1000000ull / 8000ull;
    uint64_t t = 0;
    std::vector<SourceFrame> audio;
    // Bytes at the end that do not fill a frame are left out. Audio takes no sequence number and
    // does not move m_nextTime.
    for (size_t at = 0; at + frameBytes <= raw.size(); at += frameBytes, t += step) {
        SourceFrame f;
        f.fields.type = 'A';
        f.fields.codec = codec;
        f.fields.time = startTime + t;
        f.fields.timestamp = f.fields.time;
        f.fields.sampleRate = 8000;
        f.fields.channels = 1;
        f.fields.bits = 16;
        f.fields.packetLength = packetLength;
        f.payload.assign(raw.begin() + long(at), raw.begin() + long(at + frameBytes));
        f.deliverAtUs = t;
        audio.push_back(std::move(f));
    }
    // Interleave by delivery time, audio after video of the same instant.
    std::vector<SourceFrame> merged;
    // std::merge needs both lists sorted by delivery time, and for equal times it takes from the
    // first, the frames already there.
    std::merge(std::make_move_iterator(m_frames.begin()), std::make_move_iterator(m_frames.end()),
               std::make_move_iterator(audio.begin()), std::make_move_iterator(audio.end()),
               std::back_inserter(merged),
               [](const SourceFrame& a, const SourceFrame& b) { return a.deliverAtUs < b.deliverAtUs; });
    m_frames = std::move(merged);
    return *this;
}

FrameSource& FrameSource::appendEndMarker()
{
    SourceFrame f;
    f.endMarker = true;
    // One step after the last clip frame, where the next clip would begin.
    f.deliverAtUs = m_nextTime;
    m_frames.push_back(std::move(f));
    return *this;
}

FrameSource& FrameSource::dropSeq(uint32_t seq)
{
    // The other frames keep their numbers and times, so a gap remains. Audio is excluded because
    // appendAudio gives it no number to match.
    m_frames.erase(std::remove_if(m_frames.begin(), m_frames.end(),
                                  [seq](const SourceFrame& f) {
                                      return !f.endMarker && f.fields.type != 'A' &&
                                             f.fields.seq == seq;
                                  }),
                   m_frames.end());
    return *this;
}

FrameSource& FrameSource::jitter(uint64_t us, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int64_t> d(-int64_t(us), int64_t(us));
    for (SourceFrame& f : m_frames) {
        // Signed, because the shift can go below zero: 10000 shifted by -15000 is held at 0. The
        // times in fields stay as they were.
        const int64_t t = int64_t(f.deliverAtUs) + d(rng);
        f.deliverAtUs = uint64_t(std::max<int64_t>(0, t));
    }
    // A stable sort keeps frames with equal times, such as several held at 0, in their former
    // order.
    std::stable_sort(m_frames.begin(), m_frames.end(),
                     [](const SourceFrame& a, const SourceFrame& b) { return a.deliverAtUs < b.deliverAtUs; });
    return *this;
}

FrameSource& FrameSource::burst(int n)
{
    // Each group of n takes the time of its first frame: with n = 4, frames 4 to 7 take that of
    // frame 4. Audio and end markers count too, and n must not be 0.
    for (size_t i = 0; i < m_frames.size(); ++i)
        m_frames[i].deliverAtUs = m_frames[i - i % size_t(n)].deliverAtUs;
    return *this;
}

FrameSource& FrameSource::refreshFrames()
{
    bool seenKey = false;
    uint32_t lastKeySeq = 0;
    for (SourceFrame& f : m_frames) {
        if (f.endMarker || f.fields.type != 'I')
            continue;
        // The first key frame stays 'I'. The distance runs to the key frame just before: with keys
        // at 0, 25 and 50, the last gets 25, not 50.
        if (seenKey) {
            f.fields.type = 'V';
            f.fields.refDistance = uint16_t(f.fields.seq - lastKeySeq);
        } else {
            seenKey = true;
        }
        lastKeySeq = f.fields.seq;
    }
    return *this;
}

FrameSource& FrameSource::decodeOnly(uint32_t seq)
{
    for (SourceFrame& f : m_frames)
        if (!f.endMarker && f.fields.type != 'A' && f.fields.seq == seq)
            f.fields.flags |= 0x0100;
    return *this;
}

std::vector<uint8_t> ReadFile(const std::string& path)
{
    // A file that cannot be opened reads as empty, so appendClip then adds no frames.
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FixturePath(const std::string& name)
{
    const char* dir = std::getenv("TQ_FIXTURES");
    return std::string(dir ? dir : "fixtures") + "/" + name;
}

std::vector<std::string> ReadFrameMd5(const std::string& path)
{
    std::vector<std::string> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // stream, dts, pts, duration, size, hash
        const size_t comma = line.rfind(',');
        if (comma == std::string::npos)
            continue;
        std::string hash = line.substr(comma + 1);
        hash.erase(std::remove(hash.begin(), hash.end(), ' '), hash.end());
        out.push_back(hash);
    }
    return out;
}

} // namespace tqtest
