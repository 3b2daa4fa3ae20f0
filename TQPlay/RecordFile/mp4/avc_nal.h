// NAL units of Annex B data (units behind 00 00 01 or 00 00 00 01 start
// codes) and their length-prefixed form in MP4 samples.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class mp4file;

// The first byte of the next start code at or after p (one byte earlier for a
// 4-byte start code); end when none begins before end - 3.
const uint8_t* ff_avc_find_startcode(const uint8_t* p, const uint8_t* end);

// Calls f(nal, size) for every NAL unit of the Annex B data; bytes before the
// first start code belong to none.
template <class F>
void ForEachNalUnit(const uint8_t* data, size_t length, F&& f)
{
    const uint8_t* end = data + length;
    const uint8_t* p = ff_avc_find_startcode(data, end);
    while (p < end) {
        while (p < end && *p == 0)
            ++p;
        if (p == end)
            break;
        ++p; // the 01 of the start code
        const uint8_t* next = ff_avc_find_startcode(p, end);
        if (next > p)
            f(p, size_t(next - p));
        p = next;
    }
}

// Writes the data to the file as 4-byte big-endian lengths and NAL units;
// the bytes written, or -1 on a write error.
long long ff_avc_parse_nal_units(const uint8_t* data, size_t length, mp4file* file);

// Turns a length-prefixed sample in place into Annex B with 4-byte start
// codes (same size); false when a length runs past the sample.
bool ff_avc_unparse_nal_units_in_place(uint8_t* sample, size_t size);

// AVCDecoderConfigurationRecord (without the atom header) from the last SPS
// and the last PPS of an Annex B key frame.
std::vector<uint8_t> BuildAvccRecord(const uint8_t* frame, size_t length);
