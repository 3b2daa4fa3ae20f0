/*
 * Keeps one track's sample list in both directions. When writing, samples and their 48-byte stored
 * headers are collected as frames arrive, build_chunks_write groups neighbouring samples into
 * chunks, and build_atoms hangs the describing atoms below the trak. When reading, the r_ fields
 * have to be filled from the file first, and build_chunks_read then expands them into one table
 * entry per stored header.
 */
#include "atom_trak.h"

#include "mp4_atoms.h"
#include "mp4file.h"

#include <cstring>

atom_trak::atom_trak(mp4file* file, TQTrakType k, int c, uint32_t ts, uint32_t widthOrChannels,
                     uint32_t heightOrBits, uint32_t trackId, bool h264)
    : atom_basic(file, "trak"), kind(k), track_id(trackId), codec(c), timescale(ts), avc(h264)
{
    if (kind == TQ_TRAK_VIDEO) {
        width = widthOrChannels;
        height = heightOrBits;
    } else {
        channels = widthOrChannels;
        bits = heightOrBits;
    }
}

atom_trak::atom_trak(mp4file* file) : atom_basic(file, "trak"), kind(TQ_TRAK_UNKNOWN) {}

bool atom_trak::read(long long, atom_trak*)
{
    return true; // children are read by the demuxer's walk
}

void atom_trak::update_samle_info(uint64_t offset, uint32_t size, int64_t d, bool key)
{
    // Growing to twice the count plus 2048 keeps reallocations rare in long recordings: room for
    // 2048 samples, then for 6144.
    if (samples.size() == samples.capacity())
        samples.reserve(samples.size() * 2 + 2048);
    // Time going backwards repeats the previous duration.
    if (d < 0)
        d = samples.empty() ? 0 : int64_t(samples.back().duration);
    // The chunk fields start out as those of a lone sample and are settled by build_chunks_write.
    samples.push_back({offset, uint64_t(d), size, 1, 0, 1, key ? 1u : 2u});
    if (key)
        ++has_keyframes;
    total_bytes += size;
}

void atom_trak::set_last_duration(uint64_t d)
{
    if (!samples.empty())
        samples.back().duration = d;
}

void atom_trak::add_extra_data(const uint8_t* data, size_t length, char frameType, bool converted,
                               uint32_t convertedLength)
{
    if (extra.size() + kStoredHeaderSize > extra.capacity())
        extra.reserve((extra.size() / kStoredHeaderSize * 2 + 2048) * kStoredHeaderSize);
    const size_t at = extra.size();
    // The slot is zeroed over its full 48 bytes, so a shorter header leaves zeros behind it and
    // the index arithmetic of stored_header holds.
    extra.resize(at + kStoredHeaderSize, 0);
    std::memcpy(&extra[at], data, length < kStoredHeaderSize ? length : kStoredHeaderSize);
    if (frameType == 'A' && converted) {
        // Now 16-bit PCM: codec 0, the PCM byte count, no packet head.
        extra[at + 5] = 0;
        // Little-endian: 640 bytes are stored as 80 02 00 00.
        for (int i = 0; i < 4; ++i)
            extra[at + 12 + i] = uint8_t(convertedLength >> (8 * i));
        std::memset(&extra[at + 40], 0, 8);
    }
}

void atom_trak::build_chunks_write()
{
    chunk_count = 0;
    mp4_sample_record* first = nullptr;
    uint64_t bytes = 0;
    for (mp4_sample_record& r : samples) {
        // A sample joins the open chunk when it begins right where that chunk ends and the sum
        // stays within kMaxChunkBytes. With 400 bytes at 1000, 100 at 1400 and 50 at 1600, the
        // first two share chunk 1 and the third opens chunk 2, as 1500 is not 1600. A sample above
        // the limit still gets a chunk of its own.
        if (first && r.offset == first->offset + bytes && bytes + r.size <= kMaxChunkBytes) {
            ++first->samples_in_chunk;
            bytes += r.size;
            r.chunk_number = 0;
            r.samples_in_chunk = 1;
            continue;
        }
        first = &r;
        r.chunk_number = ++chunk_count;
        r.samples_in_chunk = 1;
        bytes = r.size;
    }
    duration = 0;
    for (const mp4_sample_record& r : samples)
        duration += r.duration;
}

void atom_trak::build_atoms()
{
    // An empty track gets no children; build_stbl_tag relies on this when it takes the last
    // sample.
    if (samples.empty())
        return;
    add_child_atom(new atom_tkhd(m_file, this));
    atom_basic* mdia = new atom_basic(m_file, "mdia");
    add_child_atom(mdia);
    mdia->add_child_atom(new atom_mdhd(m_file, this));
    mdia->add_child_atom(new atom_hdlr(m_file, this));
    atom_basic* minf = new atom_basic(m_file, "minf");
    mdia->add_child_atom(minf);
    if (kind == TQ_TRAK_VIDEO)
        minf->add_child_atom(new atom_vmhd(m_file, this));
    else
        minf->add_child_atom(new atom_smhd(m_file, this));
    atom_basic* dinf = new atom_basic(m_file, "dinf");
    minf->add_child_atom(dinf);
    dinf->add_child_atom(new atom_dref(m_file, this));
    build_stbl_tag(minf);
}

void atom_trak::build_stbl_tag(atom_basic* minf)
{
    atom_basic* stbl = new atom_basic(m_file, "stbl");
    minf->add_child_atom(stbl);
    atom_stsd* stsd = new atom_stsd(m_file, this);
    stbl->add_child_atom(stsd);
    if (kind == TQ_TRAK_VIDEO) {
        const bool h264 = avc && !m_file->is_reading();
        atom_video* entry = new atom_video(m_file, this, h264);
        stsd->add_child_atom(entry);
        if (h264)
            entry->add_child_atom(new atom_avcC(m_file, this));
        else
            entry->add_child_atom(new atom_hvcC(m_file, this));
    } else {
        stsd->add_child_atom(new atom_audio(m_file, this));
    }
    stbl->add_child_atom(new atom_stts(m_file, this));
    // stss is left out when every sample is a key frame; build_chunks_read takes an empty list to
    // mean just that.
    if (kind == TQ_TRAK_VIDEO && has_keyframes > 0 && has_keyframes < samples.size())
        stbl->add_child_atom(new atom_stss(m_file, this));
    stbl->add_child_atom(new atom_stsc(m_file, this));
    stbl->add_child_atom(new atom_stsz(m_file, this));
    // The last sample stands for the largest offset, which holds while samples are added in file
    // order. From 4294967296 on, an offset no longer fits 32 bits.
    const bool co64 = samples.back().offset >= (uint64_t(1) << 32);
    stbl->add_child_atom(new atom_stco(m_file, this, co64 ? "co64" : "stco"));
}

bool atom_trak::build_chunks_read(uint64_t fileSize, bool cut)
{
    table.clear();
    next = 0;
    if (!r_have_stts || !r_have_stsc || !r_have_stsz || !r_have_stco)
        return true; // a track without samples
    // Every sample has a stored header; their number bounds the table. In a
    // file cut inside its header table, the samples whose headers were lost
    // are left out.
    if (r_stsz_count != stored_header_count() && !(cut && r_stsz_count > stored_header_count()))
        return false;
    const uint32_t count = stored_header_count();
    table.reserve(count);
    size_t stsc = 0, stts = 0, stss = 0;
    uint32_t sttsLeft = r_stts.empty() ? 0 : r_stts[0].first;
    for (size_t k = 0; k < r_chunks.size() && table.size() < count; ++k) {
        // Chunk numbers in stsc count from 1, k from 0. With entries (1,3) and (4,2), chunks 1 to
        // 3 hold three samples and later ones two.
        while (stsc + 1 < r_stsc.size() && r_stsc[stsc + 1].first <= k + 1)
            ++stsc;
        if (r_stsc.empty())
            return false;
        const uint32_t perChunk = r_stsc[stsc].second;
        uint64_t offset = r_chunks[k];
        for (uint32_t j = 0; j < perChunk && table.size() < count; ++j) {
            const size_t n = table.size();
            mp4_read_sample s;
            s.size = r_stsz_common ? r_stsz_common : r_sizes[n];
            s.offset = offset;
            // Subtracting keeps the test from wrapping, as offset plus size could.
            if (s.offset > fileSize || s.size > fileSize - s.offset)
                return false;
            offset += s.size;
            if (kind == TQ_TRAK_AUDIO) {
                s.type = 'A';
            } else if (r_stss.empty()) {
                s.type = 'I';
            } else if (stss < r_stss.size() && r_stss[stss] == n + 1) {
                s.type = 'I';
                ++stss;
            } else {
                s.type = 'P';
            }
            // Steps over entries with a zero count; once the list runs out, the last duration goes
            // on. Entries (2,3000) and (1,4000) give 3000, 3000, 4000.
            while (sttsLeft == 0 && stts + 1 < r_stts.size())
                sttsLeft = r_stts[++stts].first;
            s.duration = r_stts.empty() ? 0 : r_stts[stts].second;
            if (sttsLeft)
                --sttsLeft;
            table.push_back(s);
        }
    }
    // False when the chunks run out before the stored headers do.
    return table.size() == count;
}
