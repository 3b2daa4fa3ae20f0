#include "mp4_atoms.h"

#include "atom_trak.h"
#include "avc_nal.h"
#include "hevc_config.h"
#include "mp4file.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

// Reads a leaf's payload into memory; the caller has checked that it lies
// inside its parent and the file.
bool ReadPayload(mp4file* file, long long size, std::vector<uint8_t>& out)
{
    if (size < 0)
        return false;
    out.resize(size_t(size));
    return size == 0 || file->read(out.data(), out.size()) == 1;
}

// Duration converted to 1/1000 s, rounded up.
uint64_t ToMilliseconds(uint64_t duration, uint32_t timescale)
{
    if (timescale == 0)
        return 0;
    const unsigned __int128 ms = (unsigned __int128)duration * 1000u + timescale - 1;
    return uint64_t(ms / timescale);
}

void WriteHeader(fixbuffer& b, const char* type)
{
    b.clear();
    b.wb32(0); // patched by update_size
    b.wtag(type);
}

} // namespace

atom_ftyp::atom_ftyp(mp4file* file, bool h264) : atom_basic(file, "ftyp")
{
    m_hasOwn = true;
    WriteHeader(m_own, "ftyp");
    m_own.wtag("isom");
    m_own.wb32(0x200);
    m_own.wtag("isom");
    m_own.wtag("iso2");
    if (h264)
        m_own.wtag("avc1");
    m_own.wtag("mp41");
    m_own.patch32(0, uint32_t(m_own.size()));
}

atom_mdat::atom_mdat(mp4file* file) : atom_basic(file, "mdat")
{
    m_hasOwn = true;
    m_sizeInOwn = false;
    m_own.wb32(8);
    m_own.wtag("free");
    m_own.wb32(0);
    m_own.wtag("mdat");
}

bool atom_mdat::read(long long, atom_trak*)
{
    m_payload = m_file->ftell();
    return true;
}

bool atom_mdat::update_file_size(uint64_t media_bytes)
{
    fixbuffer b;
    if (media_bytes + 8 < (uint64_t(1) << 32)) {
        b.wb32(uint32_t(media_bytes + 8));
        if (m_file->fseek(m_pos + 8, SEEK_SET) != 0 || m_file->write(b.data(), 4) != 4)
            return false;
    } else {
        b.wb32(1);
        b.wtag("mdat");
        b.avio_wb64(media_bytes + 16);
        if (m_file->fseek(m_pos, SEEK_SET) != 0 || m_file->write(b.data(), 16) != 16)
            return false;
    }
    return m_file->fseek(0, SEEK_END) == 0;
}

atom_mvhd::atom_mvhd(mp4file* file) : atom_basic(file, "mvhd")
{
    m_hasOwn = true;
}

void atom_mvhd::write()
{
    uint64_t duration = 0;
    uint32_t nextTrackId = 1;
    for (atom_basic* sibling : m_parent->children()) {
        if (!sibling->is_type("trak"))
            continue;
        const auto* t = static_cast<const atom_trak*>(sibling);
        duration = std::max(duration, ToMilliseconds(t->duration, t->timescale));
        nextTrackId = std::max(nextTrackId, t->track_id + 1);
    }
    const bool v1 = duration >= 0xFFFFFFFFull;
    WriteHeader(m_own, "mvhd");
    m_own.w8(v1 ? 1 : 0);
    m_own.wb24(0);
    if (v1) {
        m_own.avio_wb64(0);
        m_own.avio_wb64(0);
        m_own.wb32(1000);
        m_own.avio_wb64(duration);
    } else {
        m_own.wb32(0);
        m_own.wb32(0);
        m_own.wb32(1000);
        m_own.wb32(uint32_t(duration));
    }
    m_own.wb32(0x00010000); // rate 1.0
    m_own.wb16(0x0100);     // volume 1.0
    m_own.wzero(10);
    m_own.write_matrix(1, 0, 0, 1, 0, 0);
    m_own.wzero(24);
    m_own.wb32(nextTrackId);
}

void atom_tkhd::write()
{
    const bool empty = m_trak->samples.empty();
    const uint64_t ms = ToMilliseconds(m_trak->duration, m_trak->timescale);
    const bool v1 = ms >= 0x7FFFFFFFull;
    WriteHeader(m_own, "tkhd");
    m_own.w8(v1 ? 1 : 0);
    m_own.wb24(0x000001); // enabled
    if (v1) {
        m_own.avio_wb64(0);
        m_own.avio_wb64(0);
    } else {
        m_own.wb32(0);
        m_own.wb32(0);
    }
    m_own.wb32(m_trak->track_id);
    m_own.wb32(0);
    if (v1)
        m_own.avio_wb64(empty ? 0 : ms);
    else
        m_own.wb32(empty ? 0 : uint32_t(ms));
    m_own.wzero(12);
    m_own.wb16(m_trak->kind == TQ_TRAK_AUDIO ? 0x0100 : 0);
    m_own.wb16(0);
    m_own.write_matrix(1, 0, 0, 1, 0, 0);
    // Players size the presentation from here: the real picture size, 16.16.
    const bool video = m_trak->kind == TQ_TRAK_VIDEO;
    m_own.wb32(video ? m_trak->width << 16 : 0);
    m_own.wb32(video ? m_trak->height << 16 : 0);
}

bool atom_tkhd::read(long long size, atom_trak* track)
{
    std::vector<uint8_t> p;
    if (!track || !ReadPayload(m_file, size, p) || p.size() < 4)
        return false;
    const size_t at = 4 + (p[0] == 1 ? 16 : 8);
    if (p.size() < at + 4)
        return false;
    track->track_id = avio_rb32(&p[at]);
    return true;
}

void atom_mdhd::write()
{
    const bool empty = m_trak->samples.empty();
    const bool v1 = m_trak->duration >= 0x7FFFFFFFull;
    WriteHeader(m_own, "mdhd");
    m_own.w8(v1 ? 1 : 0);
    m_own.wb24(0);
    if (v1) {
        m_own.avio_wb64(0);
        m_own.avio_wb64(0);
        m_own.wb32(m_trak->timescale);
        m_own.avio_wb64(empty ? 0 : m_trak->duration);
    } else {
        m_own.wb32(0);
        m_own.wb32(0);
        m_own.wb32(m_trak->timescale);
        m_own.wb32(empty ? 0 : uint32_t(m_trak->duration));
    }
    m_own.wb16(m_trak->language);
    m_own.wb16(0);
}

void atom_hdlr::write()
{
    const bool video = m_trak->kind == TQ_TRAK_VIDEO;
    WriteHeader(m_own, "hdlr");
    m_own.wb32(0);
    m_own.wb32(0);
    m_own.wtag(video ? "vide" : "soun");
    m_own.wzero(12);
    const char* name = video ? "VideoHandler" : "SoundHandler";
    m_own.wbytes(reinterpret_cast<const uint8_t*>(name), std::strlen(name) + 1);
}

bool atom_hdlr::read(long long size, atom_trak* track)
{
    std::vector<uint8_t> p;
    if (!track || !ReadPayload(m_file, size, p) || p.size() < 12)
        return false;
    if (std::memcmp(&p[8], "soun", 4) == 0)
        track->kind = TQ_TRAK_AUDIO;
    else if (std::memcmp(&p[8], "vide", 4) == 0)
        track->kind = TQ_TRAK_VIDEO;
    return true;
}

void atom_vmhd::write()
{
    WriteHeader(m_own, "vmhd");
    m_own.wb32(0x000001);
    m_own.wzero(8);
}

void atom_smhd::write()
{
    WriteHeader(m_own, "smhd");
    m_own.wb32(0);
    m_own.wzero(4);
}

void atom_dref::write()
{
    WriteHeader(m_own, "dref");
    m_own.wb32(0);
    m_own.wb32(1);
    m_own.wb32(12);
    m_own.wtag("url ");
    m_own.wb32(0x000001); // media in this file
}

void atom_stsd::write()
{
    WriteHeader(m_own, "stsd");
    m_own.wb32(0);
    m_own.wb32(1);
    atom_basic::write();
}

void atom_video::write()
{
    WriteHeader(m_own, type());
    m_own.wzero(6);
    m_own.wb16(1); // data reference index
    m_own.wzero(16);
    m_own.wb16(m_trak->width);
    m_own.wb16(m_trak->height);
    m_own.wb32(0x00480000); // 72 dpi
    m_own.wb32(0x00480000);
    m_own.wb32(0);
    m_own.wb16(1); // frame count
    m_own.wzero(32);
    m_own.wb16(0x0018);
    m_own.wb16(0xFFFF);
    atom_basic::write();
}

atom_audio::atom_audio(mp4file* file, atom_trak* track) : atom_track_leaf(file, "", track)
{
    static const char kTypes[4][4] = {{'m', 's', 0, 1}, {'a', 'l', 'a', 'w'}, {'u', 'l', 'a', 'w'},
                                      {'m', 's', 0, 0x61}};
    const int codec = track->codec;
    std::memcpy(m_type, (codec >= 0 && codec <= 3) ? kTypes[codec] : "\0\0\0\0", 4);
}

void atom_audio::write()
{
    m_own.clear();
    m_own.wb32(0);
    m_own.wbytes(reinterpret_cast<const uint8_t*>(m_type), 4);
    m_own.wzero(6);
    m_own.wb16(1);
    m_own.wb16(m_trak->codec == 3 ? 1 : 0); // version
    m_own.wb16(0);                          // revision
    m_own.wb32(0);                          // vendor
    m_own.wb16(m_trak->channels);
    m_own.wb16(m_trak->bits);
    m_own.wb16(0); // compression ID
    m_own.wb16(0); // packet size
    m_own.wb32(m_trak->timescale < 65536 ? m_trak->timescale << 16 : 0);
}

void atom_avcC::write()
{
    const std::vector<uint8_t> record =
        BuildAvccRecord(m_trak->config_source.data(), m_trak->config_source.size());
    WriteHeader(m_own, "avcC");
    m_own.wbytes(record.data(), record.size());
}

void atom_hvcC::write()
{
    const std::vector<uint8_t> record =
        BuildHvccRecord(m_trak->config_source.data(), m_trak->config_source.size());
    WriteHeader(m_own, "hvcC");
    m_own.wbytes(record.data(), record.size());
}

void atom_stts::write()
{
    std::vector<std::pair<uint32_t, uint32_t>> runs;
    for (const mp4_sample_record& r : m_trak->samples) {
        const uint32_t d = uint32_t(r.duration);
        if (!runs.empty() && runs.back().second == d)
            ++runs.back().first;
        else
            runs.emplace_back(1, d);
    }
    WriteHeader(m_own, "stts");
    m_own.set_dynamic(16 + 8 * runs.size());
    m_own.wb32(0);
    m_own.wb32(uint32_t(runs.size()));
    for (const auto& run : runs) {
        m_own.wb32(run.first);
        m_own.wb32(run.second);
    }
}

bool atom_stts::read(long long size, atom_trak* track)
{
    std::vector<uint8_t> p;
    if (!track || !ReadPayload(m_file, size, p) || p.size() < 8)
        return false;
    const uint32_t count = avio_rb32(&p[4]);
    if (count > (p.size() - 8) / 8)
        return false;
    track->r_stts.clear();
    track->r_stts.reserve(count);
    uint64_t samples = 0, duration = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t n = avio_rb32(&p[8 + 8 * i]);
        const uint32_t delta = avio_rb32(&p[12 + 8 * i]);
        track->r_stts.emplace_back(n, delta);
        // A lone long last sample (a recording's gap before its end) counts
        // with the average duration.
        const uint64_t average = samples ? duration / samples : 0;
        if (i + 1 == count && n == 1 && samples > 100 && delta > 10 * average)
            duration += average;
        else
            duration += uint64_t(n) * delta;
        samples += n;
    }
    track->duration = duration;
    track->r_have_stts = true;
    return true;
}

void atom_stss::write()
{
    WriteHeader(m_own, "stss");
    m_own.set_dynamic(16 + 4 * size_t(m_trak->has_keyframes));
    m_own.wb32(0);
    m_own.wb32(m_trak->has_keyframes);
    uint32_t index = 0;
    for (size_t i = 0; i < m_trak->samples.size(); ++i)
        if (m_trak->samples[i].key & 1) {
            m_own.wb32(uint32_t(i + 1));
            ++index;
        }
    assert(index == m_trak->has_keyframes && "index == trak_.has_keyframes");
    (void)index;
}

bool atom_stss::read(long long size, atom_trak* track)
{
    std::vector<uint8_t> p;
    if (!track || !ReadPayload(m_file, size, p) || p.size() < 8)
        return false;
    const uint32_t count = avio_rb32(&p[4]);
    if (count > (p.size() - 8) / 4)
        return false;
    track->r_stss.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        track->r_stss[i] = avio_rb32(&p[8 + 4 * i]);
    return true;
}

void atom_stsc::write()
{
    std::vector<std::pair<uint32_t, uint32_t>> entries;
    for (const mp4_sample_record& r : m_trak->samples)
        if (r.chunk_number != 0 && (entries.empty() || entries.back().second != r.samples_in_chunk))
            entries.emplace_back(r.chunk_number, r.samples_in_chunk);
    WriteHeader(m_own, "stsc");
    m_own.set_dynamic(16 + 12 * entries.size());
    m_own.wb32(0);
    m_own.wb32(uint32_t(entries.size()));
    for (const auto& e : entries) {
        m_own.wb32(e.first);
        m_own.wb32(e.second);
        m_own.wb32(1);
    }
}

bool atom_stsc::read(long long size, atom_trak* track)
{
    std::vector<uint8_t> p;
    if (!track || !ReadPayload(m_file, size, p) || p.size() < 8)
        return false;
    const uint32_t count = avio_rb32(&p[4]);
    if (count > (p.size() - 8) / 12)
        return false;
    track->r_stsc.clear();
    track->r_stsc.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        track->r_stsc.emplace_back(avio_rb32(&p[8 + 12 * i]), avio_rb32(&p[12 + 12 * i]));
    track->r_have_stsc = true;
    return true;
}

void atom_stsz::write()
{
    const std::vector<mp4_sample_record>& s = m_trak->samples;
    bool same = true;
    for (size_t i = 1; i < s.size() && same; ++i)
        same = s[i].size == s[0].size;
    WriteHeader(m_own, "stsz");
    m_own.wb32(0);
    if (same && !s.empty()) {
        m_own.wb32(s[0].size ? s[0].size / s[0].samples_in_record : 1);
        m_own.wb32(uint32_t(s.size()));
        return;
    }
    m_own.set_dynamic(20 + 4 * s.size());
    m_own.wb32(0);
    m_own.wb32(uint32_t(s.size()));
    for (const mp4_sample_record& r : s)
        m_own.wb32(r.size / r.samples_in_record);
}

bool atom_stsz::read(long long size, atom_trak* track)
{
    std::vector<uint8_t> p;
    if (!track || !ReadPayload(m_file, size, p) || p.size() < 12)
        return false;
    track->r_stsz_common = avio_rb32(&p[4]);
    track->r_stsz_count = avio_rb32(&p[8]);
    track->r_sizes.clear();
    if (track->r_stsz_common == 0) {
        if (track->r_stsz_count > (p.size() - 12) / 4)
            return false;
        track->r_sizes.resize(track->r_stsz_count);
        for (uint32_t i = 0; i < track->r_stsz_count; ++i)
            track->r_sizes[i] = avio_rb32(&p[12 + 4 * i]);
    }
    track->r_have_stsz = true;
    return true;
}

void atom_stco::write()
{
    const bool co64 = is_type("co64");
    std::vector<uint64_t> offsets;
    for (const mp4_sample_record& r : m_trak->samples)
        if (r.chunk_number != 0)
            offsets.push_back(r.offset);
    WriteHeader(m_own, type());
    m_own.set_dynamic(16 + (co64 ? 8 : 4) * offsets.size());
    m_own.wb32(0);
    m_own.wb32(uint32_t(offsets.size()));
    for (uint64_t o : offsets) {
        if (co64)
            m_own.avio_wb64(o);
        else
            m_own.wb32(uint32_t(o));
    }
}

bool atom_stco::read(long long size, atom_trak* track)
{
    std::vector<uint8_t> p;
    if (!track || !ReadPayload(m_file, size, p) || p.size() < 8)
        return false;
    const bool co64 = is_type("co64");
    const size_t width = co64 ? 8 : 4;
    const uint32_t count = avio_rb32(&p[4]);
    if (count > (p.size() - 8) / width)
        return false;
    track->r_chunks.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        track->r_chunks[i] = co64 ? avio_rb64(&p[8 + 8 * i]) : avio_rb32(&p[8 + 4 * i]);
    track->r_have_stco = true;
    return true;
}

bool atom_free::read(long long size, atom_trak*)
{
    std::vector<uint8_t> p;
    if (!ReadPayload(m_file, size, p) || p.size() < 8)
        return false;
    const uint32_t count = avio_rb32(&p[0]);
    size_t at = 8;
    records.clear();
    for (uint32_t i = 0; i < count; ++i) {
        if (p.size() - at < 24)
            return cut && !records.empty();
        record r;
        r.track_id = avio_rb32(&p[at]);
        const uint32_t bytes = avio_rb32(&p[at + 8]);
        at += 24;
        if (bytes > p.size() - at) {
            // A record running past its atom makes the whole table unusable,
            // unless the file was cut there: the headers that arrived serve
            // their samples. A stored header that lost only bytes the reader
            // does not use (its copy of the payload's first bytes past the
            // audio packet head) is completed with zeros.
            if (!cut)
                return false;
            constexpr size_t kStoredHeaderSize = atom_trak::kStoredHeaderSize;
            // The frame header and an audio frame's packet head.
            constexpr size_t kUsedHeaderBytes = 44;
            const size_t whole = (p.size() - at) / kStoredHeaderSize * kStoredHeaderSize;
            const size_t rest = p.size() - at - whole;
            r.headers.assign(p.begin() + long(at), p.begin() + long(at + whole));
            if (rest >= kUsedHeaderBytes) {
                r.headers.insert(r.headers.end(), p.begin() + long(at + whole), p.end());
                r.headers.resize(whole + kStoredHeaderSize, 0);
            }
            records.push_back(std::move(r));
            return true;
        }
        r.headers.assign(p.begin() + long(at), p.begin() + long(at + bytes));
        at += bytes;
        records.push_back(std::move(r));
    }
    return true;
}
