// Media frames and the packs a device cuts them into, written byte by byte
// for the joiner tests: whole frames, their packs in units of 1400 or 8192
// bytes, and each pack's wire form (12-byte head, its extension, then its
// data).
#pragma once

#include "FrameWriter.h"
#include "PackBuf.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace packscript {

using Bytes = std::vector<uint8_t>;

struct Pack {
    PackHead head;
    Bytes data;
    Bytes ext; // as long as the head's extension bits say
};

// A frame whose payload bytes depend on seq and position; extraClaim makes
// the header promise that many payload bytes more than it holds.
inline Bytes Frame(char type, uint32_t seq, size_t payload, uint32_t extraClaim = 0)
{
    tqtest::FrameFields f;
    f.type = type;
    f.seq = seq;
    Bytes p(payload);
    for (size_t i = 0; i < payload; ++i)
        p[i] = uint8_t(seq * 31 + i * 7);
    Bytes b = tqtest::MakeFrame(f, p);
    if (extraClaim)
        tqtest::PutU32(b, 12, uint32_t(payload + extraClaim));
    return b;
}

// The frame as a device sends it: whole units, the last pack the rest.
inline std::vector<Pack> Packs(const Bytes& frame, uint32_t frameNo, uint8_t unitCode)
{
    const size_t unit = unitCode == 0 ? 1400 : 8192;
    const size_t n = (frame.size() + unit - 1) / unit;
    std::vector<Pack> packs;
    for (size_t i = 0; i < n; ++i) {
        Pack p;
        p.head.UnitExt = unitCode;
        p.head.PackNum = uint16_t(n);
        p.head.FrameNo = frameNo;
        p.head.PackNo = uint16_t(i);
        const size_t size = std::min(unit, frame.size() - i * unit);
        p.head.PackSize = uint16_t(size);
        p.data.assign(frame.begin() + long(i * unit), frame.begin() + long(i * unit + size));
        packs.push_back(p);
    }
    return packs;
}

inline Bytes Wire(const Pack& p)
{
    Bytes w(sizeof p.head);
    memcpy(w.data(), &p.head, sizeof p.head);
    w.insert(w.end(), p.ext.begin(), p.ext.end());
    w.insert(w.end(), p.data.begin(), p.data.end());
    return w;
}

inline Bytes Wire(const std::vector<Pack>& packs)
{
    Bytes all;
    for (const Pack& p : packs) {
        const Bytes w = Wire(p);
        all.insert(all.end(), w.begin(), w.end());
    }
    return all;
}

} // namespace packscript
