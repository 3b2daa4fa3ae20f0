// Splits H.264 and H.265 Annex B byte streams into access units.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tqtest {

enum class VideoCodec { H264, H265 };

struct AccessUnit {
    std::vector<uint8_t> bytes; // the NAL units of one picture, with start codes
    bool key = false;           // holds an IDR (H.264) or IRAP (H.265) picture
};

// Offsets of the start codes (00 00 01 or 00 00 00 01) and the NAL units after them.
struct NalUnit {
    size_t start;   // first byte of the start code
    size_t payload; // first byte of the NAL header
    size_t end;     // one past the last byte
};
std::vector<NalUnit> SplitNalUnits(const std::vector<uint8_t>& stream);

std::vector<AccessUnit> SplitAccessUnits(const std::vector<uint8_t>& stream, VideoCodec codec);

// The codec of a fixture by its file name (.264 or .265).
VideoCodec CodecOfFile(const std::string& path);

} // namespace tqtest
