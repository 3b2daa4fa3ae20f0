// A scripted sequence of media frames made from fixture clips, with the faults
// a network brings: sequence gaps, delivery jitter and bursts, resolution and
// codec switches, end markers, pack chains and refresh ('V') frames.
#pragma once

#include "AnnexB.h"
#include "FrameWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tqtest {

struct SourceFrame {
    FrameFields fields;
    std::vector<uint8_t> payload;
    uint64_t deliverAtUs = 0; // when a feeder hands it over, from the start
    bool endMarker = false;   // a null frame: the end of the stream

    std::vector<uint8_t> bytes() const { return MakeFrame(fields, payload); }
};

class FrameSource {
public:
    // The clip's access units as frames: 'I' for key units, else 'P'; codec 1
    // for H.264 and 8 for H.265 unless given; size from the clip name's
    // WxH if not given.
    FrameSource& appendClip(const std::string& path, int width, int height, uint8_t codec = 0,
                            int maxFrames = -1);
    // Audio frames of packetLength-byte packets, interleaved by time.
    FrameSource& appendAudio(const std::string& rawPath, uint8_t codec, uint16_t packetLength,
                             int perFrame);
    FrameSource& appendEndMarker();

    // Removes the frame with this sequence number (a gap in the sequence).
    FrameSource& dropSeq(uint32_t seq);
    // Moves each delivery time by up to +-us, deterministically from seed.
    FrameSource& jitter(uint64_t us, unsigned seed);
    // Delivers frames in groups of n at the time of the group's first frame.
    FrameSource& burst(int n);
    // Relabels every key frame after the first as a 'V' frame referring back to
    // the previous key frame: still decodable on its own.
    FrameSource& refreshFrames();
    // Sets the decode-only mark on the frame with this sequence number.
    FrameSource& decodeOnly(uint32_t seq);

    std::vector<SourceFrame>& frames() { return m_frames; }
    const std::vector<SourceFrame>& frames() const { return m_frames; }

    uint32_t nextSeq = 1;
    uint64_t startTime = 1700000000000000ull; // wall clock of the first frame, µs
    int fps = 25;

private:
    uint64_t m_nextTime = 0; // offset from startTime, µs
    std::vector<SourceFrame> m_frames;
};

// Reads a whole file; empty when it cannot be read.
std::vector<uint8_t> ReadFile(const std::string& path);

// Path of a fixture made at build time (TQ_FIXTURES).
std::string FixturePath(const std::string& name);

// The per-frame MD5 texts of an ffmpeg framemd5 file, in order.
std::vector<std::string> ReadFrameMd5(const std::string& path);

} // namespace tqtest
