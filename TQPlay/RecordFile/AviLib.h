// A small AVI 1.0 library for record files: a fixed 2048-byte header block,
// media chunks from offset 2048 each followed (outside its declared size) by
// the frame's stored header, an idx1 index and a "JUNK" chunk with the time
// of every video chunk. Reading walks the chunks with those stored headers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

struct avi_index_entry {
    char tag[4];
    uint32_t flags;  // 0x10 for key frames
    uint32_t offset; // absolute file offset of the chunk's tag
    uint32_t size;   // payload bytes
};

struct avi_video_chunk {
    uint64_t pos;      // payload position
    uint32_t len;
    bool key;          // 'I' chunk, or a 'V' chunk (a seek target too)
    uint64_t refPos;   // payload position of the 'I' chunk it depends on
    int64_t refIndex;  // its index, -1 before the first 'I'
};

struct avi_audio_chunk {
    uint64_t pos;
    uint32_t len;
    uint64_t total; // audio bytes before this chunk
};

struct avi_t {
    FILE* file = nullptr;
    char* streamBuffer = nullptr;
    bool writing = false;
    bool failed = false; // a write failed; the file is incomplete

    // Stream values.
    bool haveVideo = false;
    uint32_t width = 0, height = 0;
    uint16_t bitCount = 12;
    double fps = 0;
    char handler[4] = {'H', '2', '6', '4'};
    uint32_t videoChunks = 0;
    bool haveAudio = false;
    uint16_t audioFormat = 0, audioChannels = 0, audioBits = 0, audioBlockAlign = 0;
    uint32_t audioRate = 0, audioBitRate = 0;
    uint64_t audioBytes = 0;

    // Writing.
    uint64_t pos = 0;          // current write position (end of the data)
    bool haveFirstTime = false;
    uint64_t firstTimeSec = 0; // whole seconds of the first and last media chunk
    uint64_t lastTimeSec = 0;
    std::vector<avi_index_entry> idx;
    std::vector<uint64_t> times; // per video chunk, microseconds

    // Reading.
    uint64_t fileSize = 0;
    uint64_t moviStart = 0; // first chunk of the movi list
    char videoTag[4] = {'0', '0', 'd', 'b'};
    char audioTag[4] = {'9', '9', 'w', 'b'};
    std::vector<avi_video_chunk> video;
    std::vector<avi_audio_chunk> audio;
    uint64_t readPos = 0;
    int64_t jumpIndex = -1; // video chunk to go on with after the next frame
    bool shownStart = true;
    bool markPending = true;
};

// Writing.
avi_t* AVI_open_output_file(const char* path);
void AVI_set_video(avi_t* avi, uint32_t width, uint32_t height, double fps, const char handler[4]);
void AVI_set_audio(avi_t* avi, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t format,
                   uint16_t blockAlign, uint32_t bitRate);
// The payload as a chunk, then the stored header (its first 40 bytes are a
// frame header whose time the time list takes). 0 or -1.
int AVI_write_frame(avi_t* avi, const void* data, uint32_t len, bool keyFrame,
                    const void* stored, uint32_t storedLen);
int AVI_write_audio(avi_t* avi, const void* data, uint32_t len, const void* stored,
                    uint32_t storedLen);

// Reading.
avi_t* AVI_open_input_file(const char* path, int getIndex);
// The next frame into buf: the stored header, then the payload; its bytes,
// or -1 at the end, on a damaged chunk or when it does not fit.
int AVI_read_data(avi_t* avi, void* buf, int capacity);
int AVI_seek_by_time(avi_t* avi, uint64_t time);
int AVI_get_time_range(avi_t* avi, uint64_t* start, uint64_t* end);

// Finishes a written file (index, time list, final header) and frees the
// handle; -1 when the file could not be completed.
int AVI_close(avi_t* avi);

// Layout constants shared with tests and tools.
constexpr uint32_t kAviHeaderBlockSize = 2048;
constexpr uint64_t kAviMaxFileSize = 2000000001ull;
