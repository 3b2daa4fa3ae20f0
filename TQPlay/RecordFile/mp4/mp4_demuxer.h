// The MP4 reader: files of this system's writer, frames back with their own
// 40-byte headers from the frame-header table.
#pragma once

#include "mp4file.h"

#include <cstdint>

class atom_basic;
class atom_trak;

class mp4_demuxer {
public:
    mp4_demuxer() = default;
    ~mp4_demuxer();
    mp4_demuxer(const mp4_demuxer&) = delete;
    mp4_demuxer& operator=(const mp4_demuxer&) = delete;

    // 0, or -1 for a file that is not a closed file of this writer.
    int open(const char* path);
    void close();
    // The next frame into frame (capacity size); size becomes its bytes.
    int ReadFrame(uint8_t* frame, int& size);
    int SeekByTime(uint64_t time);
    int GetTimeRange(uint64_t& start, uint64_t& end);

    atom_trak* video_track() const { return m_video; }
    atom_trak* audio_track() const { return m_audio; }
    uint32_t get_total_key_frame_count() const;

private:
    bool read_atom_tag(atom_basic* parent, long long start, long long payload_size, atom_trak* track,
                       int depth);
    bool do_after_read_all();
    void build_key_frame_index();
    int read_sample(atom_trak* trak, size_t index, uint8_t* frame, int& size);

    mp4file m_file;
    long long m_fileSize = 0;
    atom_basic* m_root = nullptr;
    atom_trak* m_video = nullptr;
    atom_trak* m_audio = nullptr;
    long long m_mdatPayload = 0;
    uint64_t m_readPos = 0;
    uint64_t m_jump = 0;
    bool m_markPending = false;
    bool m_cut = false; // the file ends inside its frame-header table
};
