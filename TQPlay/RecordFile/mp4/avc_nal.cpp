/*
 * Converts NAL units between start-code and length-prefixed form and builds the avcC record. The
 * start-code search drives ForEachNalUnit, on which both the writer and the record builder rest.
 * The way back works in place, because a 4-byte length and a 4-byte start code take equal room.
 */
#include "avc_nal.h"

#include "mp4file.h"

#include <cstring>

namespace {

const uint8_t* FindStartCodeInternal(const uint8_t* p, const uint8_t* end)
{
    if (end - p < 4)
        return end;
    // Look for the 01 of 00 00 01; the start code must begin before end - 3.
    const uint8_t* s = p + 2;
    // The 01 must have a byte behind it, so that a unit is not empty: 00 00 01 65 matches, a bare
    // 00 00 01 at the end does not.
    const uint8_t* last = end - 1;
    while (s < last) {
        s = static_cast<const uint8_t*>(std::memchr(s, 1, size_t(last - s)));
        if (!s)
            break;
        if (s[-1] == 0 && s[-2] == 0)
            return s - 2;
        ++s;
    }
    return end;
}

} // namespace

const uint8_t* ff_avc_find_startcode(const uint8_t* p, const uint8_t* end)
{
    const uint8_t* out = FindStartCodeInternal(p, end);
    // Counts the extra zero of a 4-byte start code to the code, not to the preceding unit; p < out
    // keeps the look back inside the data.
    if (p < out && out < end && out[-1] == 0)
        --out;
    return out;
}

long long ff_avc_parse_nal_units(const uint8_t* data, size_t length, mp4file* file)
{
    long long written = 0;
    bool ok = true;
    ForEachNalUnit(data, length, [&](const uint8_t* nal, size_t size) {
        const uint8_t len[4] = {uint8_t(size >> 24), uint8_t(size >> 16), uint8_t(size >> 8),
                                uint8_t(size)};
        if (file->write(len, 4) != 4 || file->write(nal, size) != (long long)size)
            ok = false;
        // The total can differ from length: 00 00 01 67 42 becomes 00 00 00 02 67 42, six bytes
        // from five.
        written += 4 + (long long)size;
    });
    return ok ? written : -1;
}

bool ff_avc_unparse_nal_units_in_place(uint8_t* sample, size_t size)
{
    size_t at = 0;
    while (at < size) {
        if (size - at < 4)
            return false;
        const uint32_t len = uint32_t(sample[at]) << 24 | uint32_t(sample[at + 1]) << 16 |
                             uint32_t(sample[at + 2]) << 8 | sample[at + 3];
        // On false, the prefixes before this one have already been rewritten.
        if (len > size - at - 4)
            return false;
        sample[at] = 0;
        sample[at + 1] = 0;
        sample[at + 2] = 0;
        sample[at + 3] = 1;
        at += 4 + len;
    }
    return true;
}

std::vector<uint8_t> BuildAvccRecord(const uint8_t* frame, size_t length)
{
    const uint8_t* sps = nullptr;
    const uint8_t* pps = nullptr;
    size_t spsSize = 0, ppsSize = 0;
    ForEachNalUnit(frame, length, [&](const uint8_t* nal, size_t size) {
        const int type = nal[0] & 0x1F;
        // Four bytes are needed because sps[1] to sps[3] are read below; the record stores lengths
        // in 16 bits.
        if (type == 7 && size >= 4 && size <= 0xFFFF) {
            sps = nal;
            spsSize = size;
        } else if (type == 8 && size <= 0xFFFF) {
            pps = nal;
            ppsSize = size;
        }
    });
    std::vector<uint8_t> r;
    // Six leading bytes, the PPS count and two 2-byte lengths make 11.
    r.reserve(11 + spsSize + ppsSize);
    r.push_back(1); // configurationVersion
    r.push_back(sps ? sps[1] : 0);
    r.push_back(sps ? sps[2] : 0);
    r.push_back(sps ? sps[3] : 0);
    r.push_back(0xFF); // lengthSizeMinusOne 3
    r.push_back(uint8_t(0xE0 | (sps ? 1 : 0)));
    if (sps) {
        r.push_back(uint8_t(spsSize >> 8));
        r.push_back(uint8_t(spsSize));
        r.insert(r.end(), sps, sps + spsSize);
    }
    r.push_back(pps ? 1 : 0);
    if (pps) {
        r.push_back(uint8_t(ppsSize >> 8));
        r.push_back(uint8_t(ppsSize));
        r.insert(r.end(), pps, pps + ppsSize);
    }
    return r;
}
