/*
 * Cuts a stream at its start codes and gathers the units into pictures. SplitNalUnits finds the
 * offsets, Classify reads each unit's header, and SplitAccessUnits copies units until one opens
 * the next picture. Bytes before the first start code are dropped, and a stream without one gives
 * an empty list.
 */
#include "AnnexB.h"

namespace tqtest {

std::vector<NalUnit> SplitNalUnits(const std::vector<uint8_t>& s)
{
    std::vector<NalUnit> nals;
    const size_t n = s.size();
    size_t i = 0;
    auto findStart = [&](size_t from, size_t& codeLen) -> size_t {
        for (size_t k = from; k + 3 <= n; ++k) {
            if (s[k] == 0 && s[k + 1] == 0) {
                if (s[k + 2] == 1) {
                    codeLen = 3;
                    return k;
                }
                // The long code is matched at its first zero; otherwise the short code inside it
                // would match one byte later and leave that zero to the unit before.
                if (k + 4 <= n && s[k + 2] == 0 && s[k + 3] == 1) {
                    codeLen = 4;
                    return k;
                }
            }
        }
        codeLen = 0;
        return n;
    };
    size_t len = 0;
    i = findStart(0, len);
    while (i < n) {
        const size_t payload = i + len;
        size_t nextLen = 0;
        const size_t next = findStart(payload, nextLen);
        // A unit ends where the next start code begins: 00 00 01 65 00 00 00 01 41 gives {0, 3, 4}
        // and {4, 8, 9}.
        nals.push_back({i, payload, next});
        i = next;
        len = nextLen;
    }
    return nals;
}

namespace {

struct NalInfo {
    bool vcl = false;
    bool firstSlice = false; // first slice of its picture
    bool key = false;
    bool startsUnit = false; // a non-VCL unit that opens a new access unit
};

NalInfo Classify(const std::vector<uint8_t>& s, const NalUnit& u, VideoCodec codec)
{
    NalInfo info;
    // A start code directly followed by another, or by the end, has no header byte to read.
    if (u.payload >= u.end)
        return info;
    if (codec == VideoCodec::H264) {
        const int type = s[u.payload] & 0x1F;
        info.vcl = type >= 1 && type <= 5;
        info.key = type == 5;
        // first_mb_in_slice is ue(v); the value 0 is the single bit 1.
        info.firstSlice = info.vcl && u.payload + 1 < u.end && (s[u.payload + 1] & 0x80);
        info.startsUnit = type == 6 || type == 7 || type == 8 || type == 9;
    } else {
        // The type is in bits 1 to 6: 0x26 gives 19, a key picture.
        const int type = (s[u.payload] >> 1) & 0x3F;
        info.vcl = type <= 31;
        info.key = type >= 16 && type <= 21;
        // first_slice_segment_in_pic_flag follows the 2-byte header.
        info.firstSlice = info.vcl && u.payload + 2 < u.end && (s[u.payload + 2] & 0x80);
        info.startsUnit = type == 32 || type == 33 || type == 34 || type == 35 || type == 39;
    }
    return info;
}

} // namespace

std::vector<AccessUnit> SplitAccessUnits(const std::vector<uint8_t>& s, VideoCodec codec)
{
    std::vector<AccessUnit> units;
    AccessUnit cur;
    bool curHasVcl = false;
    for (const NalUnit& u : SplitNalUnits(s)) {
        const NalInfo info = Classify(s, u, codec);
        // Parameter sets before the first slice stay with it, and further slices of a picture do
        // not open a new one.
        const bool opens = curHasVcl && (info.startsUnit || (info.vcl && info.firstSlice));
        if (opens) {
            units.push_back(std::move(cur));
            // Moving out of cur leaves its key flag set, so it is reset here.
            cur = AccessUnit();
            curHasVcl = false;
        }
        cur.bytes.insert(cur.bytes.end(), s.begin() + long(u.start), s.begin() + long(u.end));
        if (info.vcl) {
            curHasVcl = true;
            cur.key = cur.key || info.key;
        }
    }
    // No later unit pushes the last picture.
    if (!cur.bytes.empty())
        units.push_back(std::move(cur));
    return units;
}

VideoCodec CodecOfFile(const std::string& path)
{
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".265") == 0 ? VideoCodec::H265
                                                                            : VideoCodec::H264;
}

} // namespace tqtest
