// The writing half of the AVI library.
#include "LittleEndian_p.h"
#include "AviLib.h"

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace tqrec;

constexpr size_t kStreamBufferSize = 1024 * 1024;
// Both sizes follow from the fixed offsets in avi_flush_header: 4 for the list type, 64 for avih
// and 124 for the video strl give 192; the audio strl adds 108 for 300.
constexpr uint32_t kHdrlVideoOnly = 192;
constexpr uint32_t kHdrlWithAudio = 300;

void PutTag(unsigned char* p, const char* tag)
{
    std::memcpy(p, tag, 4);
}

// Rounds to the nearest: 25 gives 40000 and 29.97 gives 33367. Rates below 0.001 give 0, which
// avoids a division by zero and which the reader turns back into an fps of 0.
uint32_t MicrosecondsPerFrame(double fps)
{
    return fps < 0.001 ? 0 : uint32_t(1000000.0 / fps + 0.5);
}

// stored must hold at least 24 bytes. It is copied out because the pointer need not be aligned for
// a 64-bit read.
uint64_t LoadTime(const void* stored)
{
    uint64_t t;
    std::memcpy(&t, static_cast<const unsigned char*>(stored) + 16, 8);
    return t;
}

// A failed flush of the stream buffer does not always shorten fwrite's
// count; the stream's error flag tells it.
bool WriteAll(avi_t* avi, const void* data, size_t len)
{
    if (len != 0 && std::fwrite(data, 1, len, avi->file) != len)
        return false;
    return !std::ferror(avi->file);
}

// The 2048-byte header block with the values known now, written at offset 0;
// writing then goes on at the end of the data.
bool avi_flush_header(avi_t* avi, bool withIndex, uint64_t moviEnd, uint64_t fileEnd)
{
    // Zeroed first, so each field not set below is written as 0.
    unsigned char h[kAviHeaderBlockSize] = {};
    const bool audio = avi->haveAudio;
    const uint32_t usPerFrame = MicrosecondsPerFrame(avi->fps);

    PutTag(h + 0, "RIFF");
    PutLe32(h + 4, uint32_t(fileEnd - 8));
    PutTag(h + 8, "AVI ");
    PutTag(h + 12, "LIST");
    PutLe32(h + 16, audio ? kHdrlWithAudio : kHdrlVideoOnly);
    PutTag(h + 20, "hdrl");
    PutTag(h + 24, "avih");
    PutLe32(h + 28, 56);
    PutLe32(h + 32, usPerFrame);
    PutLe32(h + 36, 10000000);
    // The 0x10 bit announces an idx1 chunk, so it is set only by avi_finish, which has written one
    // by then.
    PutLe32(h + 44, withIndex ? 0x10030 : 0x10020);
    PutLe32(h + 48, avi->videoChunks);
    PutLe32(h + 56, audio ? 2 : 1);
    PutLe32(h + 64, avi->width);
    PutLe32(h + 68, avi->height);

    PutTag(h + 88, "LIST");
    PutLe32(h + 92, 116);
    PutTag(h + 96, "strl");
    PutTag(h + 100, "strh");
    PutLe32(h + 104, 56);
    PutTag(h + 108, "vids");
    std::memcpy(h + 112, avi->handler, 4);
    PutLe32(h + 116, 1);
    PutLe32(h + 128, usPerFrame);
    PutLe32(h + 132, 1000000);
    PutLe32(h + 140, avi->videoChunks);
    PutLe32(h + 152, 0xFFFFFFFFu);
    PutTag(h + 164, "strf");
    PutLe32(h + 168, 40);
    PutLe32(h + 172, 40);
    PutLe32(h + 176, avi->width);
    PutLe32(h + 180, avi->height);
    PutLe16(h + 184, 1);
    PutLe16(h + 186, avi->bitCount);
    std::memcpy(h + 188, avi->handler, 4);
    PutLe32(h + 192, avi->width * avi->height * 4);

    uint32_t junkAt = 212;
    if (audio) {
        PutTag(h + 212, "LIST");
        PutLe32(h + 216, 100);
        PutTag(h + 220, "strl");
        PutTag(h + 224, "strh");
        PutLe32(h + 228, 64);
        PutTag(h + 232, "auds");
        PutLe32(h + 252, avi->audioBlockAlign);
        PutLe32(h + 256, avi->audioBitRate / 8);
        PutLe32(h + 264, avi->audioBlockAlign ? uint32_t(avi->audioBytes / avi->audioBlockAlign) : 0);
        PutLe32(h + 272, 0xFFFFFFFFu);
        PutLe32(h + 276, avi->audioBlockAlign);
        PutTag(h + 296, "strf");
        PutLe32(h + 300, 16);
        PutLe16(h + 304, avi->audioFormat);
        PutLe16(h + 306, avi->audioChannels);
        PutLe32(h + 308, avi->audioRate);
        PutLe32(h + 312, avi->audioBitRate / 8);
        PutLe16(h + 316, avi->audioBlockAlign);
        PutLe16(h + 318, avi->audioBits);
        junkAt = 320;
    }
    PutTag(h + junkAt, "JUNK");
    // The filler ends at 2036 in both layouts, where the movi list header starts: 212 + 8 + 1816
    // without audio, 320 + 8 + 1708 with it. Media can therefore begin at 2048 whether or not
    // there is audio.
    PutLe32(h + junkAt + 4, 2028 - junkAt);
    PutLe32(h + junkAt + 12, uint32_t(avi->lastTimeSec - avi->firstTimeSec));
    PutTag(h + 2036, "LIST");
    // The size counts from the movi type at 2044, so a list without chunks has 2048 - 2044 = 4.
    PutLe32(h + 2040, uint32_t(moviEnd - 2044));
    PutTag(h + 2044, "movi");

    if (std::fseek(avi->file, 0, SEEK_SET) != 0 || !WriteAll(avi, h, sizeof h))
        return false;
    return std::fseek(avi->file, long(avi->pos), SEEK_SET) == 0;
}

bool avi_add_index_entry(avi_t* avi, const char tag[4], uint32_t flags, uint64_t offset,
                         uint32_t size)
{
    // Grows in steps of 4096 entries, which keeps reallocations rare during a recording.
    if (avi->idx.size() == avi->idx.capacity())
        avi->idx.reserve(avi->idx.size() + 4096);
    avi_index_entry e;
    std::memcpy(e.tag, tag, 4);
    e.flags = flags;
    e.offset = uint32_t(offset);
    e.size = size;
    avi->idx.push_back(e);
    return true;
}

// Writes one chunk and takes it into the counts only when all of it was accepted. Reaching the
// size limit returns false without setting failed, so the file can still be closed as complete; a
// write error sets failed and blocks further writes.
bool avi_write_data(avi_t* avi, const char tag[4], const void* data, uint32_t len,
                    const void* stored, uint32_t storedLen, bool video)
{
    // Keep every file below 2 GB, room for its index included.
    if (avi->pos + len + storedLen + 16u * avi->idx.size() + 32u >= kAviMaxFileSize)
        return false;
    const uint64_t start = avi->pos;
    avi_add_index_entry(avi, tag, std::memcmp(tag + 2, "db", 2) == 0 ? 0x10 : 0, start, len);

    unsigned char head[8];
    std::memcpy(head, tag, 4);
    // The declared size leaves out the stored header, so a reader has to know of those bytes to
    // find the next chunk.
    PutLe32(head + 4, len);
    const bool pad = ((len + storedLen) & 1) != 0;
    static const unsigned char zero = 0;
    if (!WriteAll(avi, head, 8) || !WriteAll(avi, data, len) || !WriteAll(avi, stored, storedLen) ||
        (pad && !WriteAll(avi, &zero, 1))) {
        // The index entry was added before writing and is taken back here. pos has not moved, so
        // the index written at close starts over the partial chunk.
        avi->idx.pop_back();
        std::fseek(avi->file, long(start), SEEK_SET);
        avi->failed = true;
        return false;
    }
    avi->pos = start + 8 + len + storedLen + (pad ? 1 : 0);

    const uint64_t sec = LoadTime(stored) / 1000000u;
    if (!avi->haveFirstTime) {
        avi->firstTimeSec = sec;
        avi->haveFirstTime = true;
    }
    avi->lastTimeSec = sec;
    if (video) {
        ++avi->videoChunks;
        if (avi->times.size() == avi->times.capacity())
            avi->times.reserve(avi->times.size() + 4096);
        // One time for each video chunk, in the same order; audio times only affect the duration
        // in the header.
        avi->times.push_back(LoadTime(stored));
    } else {
        avi->audioBytes += len;
    }
    return true;
}

} // namespace

avi_t* AVI_open_output_file(const char* path)
{
    if (!path)
        return nullptr;
    // An existing file is emptied, and a new one is accessible to its owner only.
    const int fd = ::open(path, O_RDWR | O_CREAT | O_TRUNC, 0600);
    if (fd < 0)
        return nullptr;
    // The stream owns the descriptor only if fdopen succeeds; otherwise it has to be closed by
    // hand.
    FILE* f = ::fdopen(fd, "w+b");
    if (!f) {
        ::close(fd);
        return nullptr;
    }
    avi_t* avi = new avi_t;
    avi->file = f;
    avi->writing = true;
    avi->streamBuffer = new char[kStreamBufferSize];
    std::setvbuf(f, avi->streamBuffer, _IOFBF, kStreamBufferSize);
    // Leaves room for the header block, which is filled in later by seeking back.
    avi->pos = kAviHeaderBlockSize;
    if (std::fseek(f, long(avi->pos), SEEK_SET) != 0) {
        AVI_close(avi);
        return nullptr;
    }
    return avi;
}

// Only stores the values; they reach the file with the next header write. Set them before the
// first frame, so the early headers carry them.
void AVI_set_video(avi_t* avi, uint32_t width, uint32_t height, double fps, const char handler[4])
{
    avi->haveVideo = true;
    avi->width = width;
    avi->height = height;
    avi->fps = fps;
    std::memcpy(avi->handler, handler, 4);
}

// May come after video has started, since the header block has a fixed size with room for the
// audio stream and is rewritten at the first audio chunk and at close.
void AVI_set_audio(avi_t* avi, uint16_t channels, uint32_t rate, uint16_t bits, uint16_t format,
                   uint16_t blockAlign, uint32_t bitRate)
{
    avi->haveAudio = true;
    avi->audioChannels = channels;
    avi->audioRate = rate;
    avi->audioBits = bits;
    avi->audioFormat = format;
    avi->audioBlockAlign = blockAlign;
    avi->audioBitRate = bitRate;
}

// The early header goes out before the first two frames, with frame counts 0 and 1. The second is
// needed because AVI_open_input_file refuses a count of 0.
int AVI_write_frame(avi_t* avi, const void* data, uint32_t len, bool keyFrame, const void* stored,
                    uint32_t storedLen)
{
    if (!avi || !avi->writing || avi->failed)
        return -1;
    // A header is on disk early, so a file whose writer dies still plays.
    if (avi->videoChunks < 2 && !avi_flush_header(avi, false, avi->pos, avi->pos)) {
        avi->failed = true;
        return -1;
    }
    return avi_write_data(avi, keyFrame ? "00db" : "00dc", data, len, stored, storedLen, true) ? 0
                                                                                                 : -1;
}

int AVI_write_audio(avi_t* avi, const void* data, uint32_t len, const void* stored,
                    uint32_t storedLen)
{
    if (!avi || !avi->writing || avi->failed)
        return -1;
    // Written again at the first audio, so that a file left unfinished also describes its audio
    // stream.
    if (avi->audioBytes == 0 && !avi_flush_header(avi, false, avi->pos, avi->pos)) {
        avi->failed = true;
        return -1;
    }
    return avi_write_data(avi, "01wb", data, len, stored, storedLen, false) ? 0 : -1;
}

namespace {

bool avi_finish(avi_t* avi)
{
    const uint64_t moviEnd = avi->pos;
    // Index and time list are built as one block: two video chunks and one audio chunk need 8 + 48
    // + 8 + 16 = 80 bytes.
    std::vector<unsigned char> tail(8 + 16 * avi->idx.size() + 8 + 8 * avi->times.size());
    unsigned char* p = tail.data();
    PutTag(p, "idx1");
    PutLe32(p + 4, uint32_t(16 * avi->idx.size()));
    p += 8;
    for (const avi_index_entry& e : avi->idx) {
        std::memcpy(p, e.tag, 4);
        PutLe32(p + 4, e.flags);
        PutLe32(p + 8, e.offset);
        PutLe32(p + 12, e.size);
        p += 16;
    }
    // Players skip JUNK chunks, so the times do not disturb them.
    PutTag(p, "JUNK");
    PutLe32(p + 4, uint32_t(8 * avi->times.size()));
    p += 8;
    for (uint64_t t : avi->times) {
        for (int i = 0; i < 8; ++i)
            p[i] = uint8_t(t >> (8 * i));
        p += 8;
    }
    if (std::fseek(avi->file, long(moviEnd), SEEK_SET) != 0 || !WriteAll(avi, tail.data(), tail.size()))
        return false;
    // pos now includes the tail, so the RIFF size covers it, while moviEnd still ends the movi
    // list before idx1. The header comes after the tail because it announces the index.
    avi->pos = moviEnd + tail.size();
    if (!avi_flush_header(avi, true, moviEnd, avi->pos) || std::fflush(avi->file) != 0)
        return false;
    // Cuts off what a failed chunk may have left beyond the tail. The flush has to come first, as
    // ftruncate does not see the stream's buffer.
    return ::ftruncate(::fileno(avi->file), off_t(avi->pos)) == 0;
}

} // namespace

// A file with a failed write is still given its index and header, so the chunks before the failure
// stay readable, but the result is -1.
int AVI_close(avi_t* avi)
{
    if (!avi)
        return -1;
    bool ok = true;
    if (avi->writing && avi->file)
        ok = avi_finish(avi) && !avi->failed;
    if (avi->file && std::fclose(avi->file) != 0 && avi->writing)
        ok = false;
    // fclose may still write from this buffer, so it is freed only afterwards.
    delete[] avi->streamBuffer;
    delete avi;
    return ok ? 0 : -1;
}
