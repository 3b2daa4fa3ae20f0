// A track: the trak atom and the state its atoms are built from (writing) or
// read into (reading).
#pragma once

#include "atom_basic.h"

#include <cstdint>
#include <vector>

enum TQTrakType { TQ_TRAK_UNKNOWN = -1, TQ_TRAK_VIDEO = 0, TQ_TRAK_AUDIO = 1 };

// One sample as written.
struct mp4_sample_record {
    uint64_t offset;
    uint64_t duration;          // low 32 bits go into stts
    uint32_t size;
    uint32_t samples_in_chunk;  // on a chunk's first sample; 1 elsewhere
    uint32_t chunk_number;      // from 1 on a chunk's first sample, 0 elsewhere
    uint32_t samples_in_record; // always 1
    uint32_t key;               // 1 key, 2 not key
};

// One sample as read back.
struct mp4_read_sample {
    char type; // 'I' or 'P' for video, 'A' for audio
    uint32_t size;
    uint64_t offset;
    uint32_t duration;
};

// A seek target: an 'I' or 'V' frame of the video track.
struct mp4_key_entry {
    uint64_t time;    // microseconds, from the stored header
    uint64_t offset;  // the frame's own sample offset
    uint64_t iOffset; // the 'I' frame it depends on (its own for an 'I')
    bool skip;        // a hidden reference, never a seek target
};

class atom_trak : public atom_basic {
public:
    static constexpr size_t kStoredHeaderSize = 48;
    static constexpr uint32_t kMaxChunkBytes = 0xFFFFF;

    // Writing: the track numbered trackId; a video track is described as
    // H.264 (avcC) when avc, else as H.265 (hvcC).
    atom_trak(mp4file* file, TQTrakType kind, int codec, uint32_t timescale,
              uint32_t widthOrChannels, uint32_t heightOrBits, uint32_t trackId, bool avc);
    // Reading.
    explicit atom_trak(mp4file* file);

    bool read(long long payload_size, atom_trak* track) override;

    void update_samle_info(uint64_t offset, uint32_t size, int64_t duration, bool key);
    // The duration of the latest sample, once the next frame's time is known.
    void set_last_duration(uint64_t duration);
    void add_extra_data(const uint8_t* data, size_t length, char frameType, bool converted,
                        uint32_t convertedLength);
    void build_chunks_write();
    void build_atoms();

    // Reading: the sample table from the read atoms; false when they do not
    // describe the stored headers' samples inside the file.
    bool build_chunks_read(uint64_t fileSize, bool cut = false);
    uint32_t stored_header_count() const { return uint32_t(extra.size() / kStoredHeaderSize); }
    const uint8_t* stored_header(size_t i) const { return extra.data() + i * kStoredHeaderSize; }

    TQTrakType kind;
    uint32_t track_id = 0;
    int codec = 0;
    uint16_t language = 0x55C4; // "und"
    uint32_t timescale = 0;
    uint64_t duration = 0;
    uint64_t total_bytes = 0;
    uint32_t channels = 1;
    uint32_t bits = 16;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t has_keyframes = 0;
    uint32_t chunk_count = 0;
    std::vector<mp4_sample_record> samples;
    std::vector<uint8_t> config_source; // the first key frame, Annex B
    std::vector<uint8_t> extra;         // stored headers, 48 bytes per sample
    bool avc = false;                   // written video described as H.264

    // Read from the sample-table atoms.
    std::vector<std::pair<uint32_t, uint32_t>> r_stts; // count, delta
    std::vector<uint32_t> r_stss;                      // 1-based key samples
    std::vector<std::pair<uint32_t, uint32_t>> r_stsc; // first chunk, samples per chunk
    uint32_t r_stsz_common = 0;
    uint32_t r_stsz_count = 0;
    std::vector<uint32_t> r_sizes;
    std::vector<uint64_t> r_chunks;
    bool r_have_stts = false, r_have_stsc = false, r_have_stsz = false, r_have_stco = false;

    std::vector<mp4_read_sample> table;
    std::vector<mp4_key_entry> keys;
    size_t next = 0; // the sample to read next

private:
    void build_stbl_tag(atom_basic* minf);
};
