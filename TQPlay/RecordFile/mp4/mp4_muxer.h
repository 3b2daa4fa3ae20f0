// The MP4 writer: frames in, one video track (H.264 or H.265) and at most one
// audio track out, plus the frame-header table that lets the reader rebuild
// every frame's own header.
#pragma once

#include "mp4file.h"

#include <cstdint>
#include <vector>

class atom_basic;
class atom_mdat;
class atom_trak;
struct g726_state_s;

class mp4_muxer {
public:
    static constexpr uint32_t kVideoTimescale = 90000;

    mp4_muxer() = default;
    ~mp4_muxer();
    mp4_muxer(const mp4_muxer&) = delete;
    mp4_muxer& operator=(const mp4_muxer&) = delete;

    // Finishes any file in progress and creates path; 0 or -1.
    int open(const char* path);
    // One whole frame (40-byte header and payload); 0, or -1 when it could
    // not be written.
    int WriteFrame(const uint8_t* frame, int size);
    // Writes the movie atom and the frame-header table and closes; -1 when
    // the file could not be completed.
    int close();

private:
    void build_root_atom();
    void add_video_track(uint32_t timescale, uint32_t width, uint32_t height, int codec, int fps);
    void add_audio_track(uint32_t sampleRate, uint32_t channels, uint32_t bits, int codec);
    atom_basic* moov();
    int write_sample(const uint8_t* data, uint32_t length, const uint8_t* header, uint64_t time,
                     char type);
    bool write_free_tag();
    void reset();

    mp4file m_file;
    atom_basic* m_root = nullptr;
    atom_mdat* m_mdat = nullptr;
    atom_trak* m_video = nullptr;
    atom_trak* m_audio = nullptr;
    uint32_t m_nextTrackId = 1;
    bool m_h264 = true;
    uint64_t m_prevVideoTime = 0;
    uint64_t m_prevAudioTime = 0;
    int m_g726Bits = 0;
    g726_state_s* m_g726 = nullptr;
    std::vector<int16_t> m_pcm;
};
