/*
 * Rebuilds frames from packs, either cut from a byte stream by feed() and next() or handed over
 * whole to addPack(). Both ways end in addPack(), which holds one open frame at a time and places
 * data by pack number, so the packs of a frame may come in any order.
 */
#include "PackJoiner.h"

#include <algorithm>

namespace devsim {

void PackJoiner::feed(const uint8_t* data, size_t len)
{
    if (m_pos > 0 && m_pos == m_stream.size()) {
        m_stream.clear();
        m_pos = 0;
    }
    m_stream.insert(m_stream.end(), data, data + len);
}

PackJoiner::Status PackJoiner::next(Bytes& out, std::string* error)
{
    for (;;) {
        const size_t avail = m_stream.size() - m_pos;
        if (avail < PackHeader::kSize)
            return Status::NeedMore;
        const PackHeader h = PackHeader::decode(m_stream.data() + m_pos);
        // Refused before the rest of the pack has arrived, since the length computed from it
        // decides where the next head starts.
        if (h.packSize > PackHeader::kMaxData) {
            if (error)
                *error = "pack size " + std::to_string(h.packSize) + " above 8192";
            return Status::Error;
        }
        const size_t len = PackHeader::kSize + h.extLength + h.packSize;
        if (avail < len)
            return Status::NeedMore;
        const Status s = addPack(m_stream.data() + m_pos, len, out, error);
        m_pos += len;
        if (s != Status::NeedMore)
            return s;
    }
}

PackJoiner::Status PackJoiner::addPack(const uint8_t* pack, size_t len, Bytes& out,
                                       std::string* error)
{
    if (len < PackHeader::kSize) {
        if (error)
            *error = "pack shorter than its head";
        return Status::Error;
    }
    const PackHeader h = PackHeader::decode(pack);
    if (len != PackHeader::kSize + h.extLength + h.packSize) {
        if (error)
            *error = "pack length disagrees with its head";
        return Status::Error;
    }
    if (h.packType != 0) {
        // Not media: whatever frame was being joined is lost.
        ++m_nonMedia;
        if (m_open)
            ++m_incomplete;
        m_open = false;
        return Status::NeedMore;
    }
    // A packNum of 0 fails here as well, so the countdown of missing packs starts from at least 1.
    if (h.packNo >= h.packNum || h.packSize > PackHeader::kMaxData) {
        if (error)
            *error = "invalid pack " + std::to_string(h.packNo) + "/" + std::to_string(h.packNum);
        return Status::Error;
    }
    const size_t unit = h.unit();
    if (!m_open || h.frameNo != m_frameNo) {
        if (m_open && m_missing > 0)
            ++m_incomplete;
        m_open = true;
        m_frameNo = h.frameNo;
        m_missing = h.packNum;
        m_bytes = 0;
        // Sized for full units because the last pack's length may not be known yet. A 3000-byte
        // frame in 1400-byte units gets 4200 bytes; its last pack ends at 2800 + 200, and the
        // final resize cuts the frame to 3000.
        m_frame.assign(size_t(h.packNum) * unit, 0);
    }
    const uint8_t* data = pack + PackHeader::kSize + h.extLength;
    std::copy(data, data + h.packSize, m_frame.begin() + long(size_t(h.packNo) * unit));
    m_bytes = std::max(m_bytes, size_t(h.packNo) * unit + h.packSize);
    if (--m_missing > 0)
        return Status::NeedMore;
    m_open = false;
    m_frame.resize(m_bytes);
    out = std::move(m_frame);
    m_frame.clear();
    return Status::Frame;
}

} // namespace devsim
