// The reading half of the AVI library.
#include "LittleEndian_p.h"
#include "AviLib.h"

#include "TQPlay.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using namespace tqrec;

constexpr size_t kStreamBufferSize = 256 * 1024;
constexpr uint32_t kMaxHeaderListSize = 64 * 1024;
constexpr uint32_t kVideoStoredHead = 40;
constexpr uint32_t kAudioStoredHead = 48;

// The length is compared with what is left after pos, so a huge length from a damaged file cannot
// wrap a sum. On success the stream stands right behind the bytes read, and AVI_read_data relies
// on that to go on with a plain fread.
bool ReadAt(avi_t* avi, uint64_t pos, void* buf, size_t len)
{
    if (pos > avi->fileSize || len > avi->fileSize - pos)
        return false;
    if (std::fseek(avi->file, long(pos), SEEK_SET) != 0)
        return false;
    return std::fread(buf, 1, len, avi->file) == len;
}

// Printable ASCII only; the top-level walk in AVI_open_input_file ends at the first tag that fails
// this.
bool IsFourCC(const unsigned char* p)
{
    for (int i = 0; i < 4; ++i)
        if (p[i] < 0x20 || p[i] > 0x7E)
            return false;
    return true;
}

struct HdrlInfo {
    // Streams are numbered from 0 in the order of their strl lists, and -1 means not found. The
    // numbers later become the first two characters of the chunk tags.
    int videoStream = -1;
    int audioStream = -1;
    uint32_t videoFrames = 0;
};

// Stream headers and formats from the hdrl list.
void ParseHdrl(avi_t* avi, const unsigned char* p, uint32_t size, HdrlInfo& info)
{
    int stream = -1;
    char streamType[4] = {};
    uint32_t at = 0;
    while (at + 8 <= size) {
        const unsigned char* c = p + at;
        const uint32_t len = Le32(c + 4);
        if (len > size - at - 8)
            break;
        const unsigned char* body = c + 8;
        if (std::memcmp(c, "LIST", 4) == 0 && len >= 4) {
            if (std::memcmp(body, "strl", 4) == 0)
                ++stream;
            // Only tag, size and list type are stepped over, 12 bytes, so the nested chunks are
            // met by this same loop without recursion.
            at += 12; // descend into the list
            continue;
        }
        if (std::memcmp(c, "strh", 4) == 0 && len >= 36) {
            // Kept for the strf chunk that follows, whose layout depends on the stream type.
            std::memcpy(streamType, body, 4);
            if (std::memcmp(body, "vids", 4) == 0 && info.videoStream < 0) {
                info.videoStream = stream;
                std::memcpy(avi->handler, body + 4, 4);
                const uint32_t scale = Le32(body + 20);
                const uint32_t rate = Le32(body + 24);
                // The writer stores the microseconds per frame as scale and 1000000 as rate, so
                // 1000000 / 40000 gives 25 frames per second. A scale of 0 stands for an unknown
                // rate.
                avi->fps = scale ? double(rate) / scale : 0;
                info.videoFrames = Le32(body + 32);
            } else if (std::memcmp(body, "auds", 4) == 0 && info.audioStream < 0) {
                info.audioStream = stream;
            }
        } else if (std::memcmp(c, "strf", 4) == 0) {
            if (std::memcmp(streamType, "vids", 4) == 0 && stream == info.videoStream && len >= 16) {
                avi->width = Le32(body + 4);
                avi->height = Le32(body + 8);
            } else if (std::memcmp(streamType, "auds", 4) == 0 && stream == info.audioStream &&
                       len >= 16) {
                avi->haveAudio = true;
                avi->audioFormat = Le16(body);
                avi->audioChannels = Le16(body + 2);
                avi->audioRate = Le32(body + 4);
                avi->audioBits = Le16(body + 14);
            }
        }
        at += 8 + len + (len & 1);
    }
}

bool IsVideoTag(const avi_t* avi, const unsigned char* tag)
{
    // Three characters are compared, so 00db and 00dc both count as video of stream 0. AddChunk
    // uses the fourth to tell key chunks.
    return std::memcmp(tag, avi->videoTag, 3) == 0;
}

bool IsAudioTag(const avi_t* avi, const unsigned char* tag)
{
    return std::memcmp(tag, avi->audioTag, 4) == 0;
}

void AddChunk(avi_t* avi, const unsigned char* tag, uint64_t chunkPos, uint32_t len)
{
    if (IsVideoTag(avi, tag)) {
        // The payload starts 8 bytes after the tag, which is why later code uses pos - 8 to return
        // to a chunk. The last two values are placeholders until ReadRefFrameInfo fills them.
        avi->video.push_back({chunkPos + 8, len, std::memcmp(tag, avi->videoTag, 4) == 0, 0, -1});
    } else if (IsAudioTag(avi, tag)) {
        // Payloads of 320, 320 and 160 bytes get the totals 0, 320 and 640.
        const uint64_t total = avi->audio.empty() ? 0 : avi->audio.back().total + avi->audio.back().len;
        avi->audio.push_back({chunkPos + 8, len, total});
    }
}

// Chunks from the idx1 entries, whose offsets are absolute or relative to
// the movi list; false when neither fits the file.
bool IndexFromIdx1(avi_t* avi, const std::vector<unsigned char>& idx1, uint64_t moviList)
{
    const size_t count = idx1.size() / 16;
    size_t first = count;
    for (size_t i = 0; i < count; ++i)
        if (IsVideoTag(avi, &idx1[i * 16])) {
            first = i;
            break;
        }
    if (first == count)
        return false;
    const unsigned char* e = &idx1[first * 16];
    uint64_t base = 0;
    bool found = false;
    // The first video entry decides for the whole index: a base fits when the file has the same
    // tag and size at that place. This library's writer stores 2048 for its first chunk, an
    // absolute offset. A relative index would hold 4 there, and with the movi type at 2044 that
    // also leads to 2048.
    for (uint64_t candidate : {uint64_t(0), moviList}) {
        unsigned char head[8];
        if (ReadAt(avi, candidate + Le32(e + 8), head, 8) && std::memcmp(head, e, 4) == 0 &&
            Le32(head + 4) == Le32(e + 12)) {
            base = candidate;
            found = true;
            break;
        }
    }
    if (!found)
        return false;
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* x = &idx1[i * 16];
        const uint64_t chunk = base + Le32(x + 8);
        const uint32_t len = Le32(x + 12);
        // An entry that reaches past the end of the file ends the index; the chunks before it are
        // kept.
        if (chunk + 8 + uint64_t(len) > avi->fileSize)
            break;
        AddChunk(avi, x, chunk, len);
    }
    return true;
}

// Without a usable idx1 (a writer that never closed) the chunks are walked
// with their stored headers, which lie outside their declared sizes.
void IndexByWalking(avi_t* avi)
{
    uint64_t pos = avi->moviStart;
    unsigned char head[8];
    while (ReadAt(avi, pos, head, 8)) {
        const uint32_t len = Le32(head + 4);
        uint32_t stored = 0;
        if (IsVideoTag(avi, head))
            stored = kVideoStoredHead;
        else if (IsAudioTag(avi, head))
            stored = kAudioStoredHead;
        else
            break;
        // The tag alone does not prove a complete chunk. The frame magic must stand right behind
        // the payload, so the walk ends at a chunk whose payload was cut short.
        unsigned char magic[4];
        if (!ReadAt(avi, pos + 8 + len, magic, 4) || std::memcmp(magic, TQ_FRAME_MAGIC, 4) != 0)
            break;
        AddChunk(avi, head, pos, len);
        // The pad byte depends on payload and stored header together: a video payload of 1001
        // bytes takes 8 + 1001 + 40 + 1 = 1050 bytes.
        pos += 8 + uint64_t(len) + stored + ((len + stored) & 1);
    }
}

// Stored headers of the video chunks: their references and times. Stops at
// the first chunk whose stored header is not this writer's.
bool ReadRefFrameInfo(avi_t* avi)
{
    avi->times.clear();
    int64_t lastI = -1;
    uint32_t lastISeq = 0;
    for (size_t i = 0; i < avi->video.size(); ++i) {
        avi_video_chunk& c = avi->video[i];
        unsigned char h[kVideoStoredHead];
        // The stored header must repeat the chunk's length. A mismatch at the first chunk refuses
        // the file; at a later one the list is cut there, so video and times keep equal lengths,
        // which AVI_seek_by_time requires.
        if (!ReadAt(avi, c.pos + c.len, h, sizeof h) || std::memcmp(h, TQ_FRAME_MAGIC, 4) != 0 ||
            Le32(h + 12) != c.len) {
            if (i == 0)
                return false;
            avi->video.resize(i);
            break;
        }
        const char type = char(h[4]);
        const uint32_t seq = Le32(h + 8);
        if (type == TQ_FRAME_I) {
            lastI = int64_t(i);
            lastISeq = seq;
        } else if (type == TQ_FRAME_V && lastI >= 0) {
            c.key = true;
            // A first 'I' that only serves the 'V' right after it is a hidden
            // reference: decoded, not shown, and the file starts at the 'V'.
            const uint32_t ref = seq - ((Le16(h + 38) >> 2) & 0x7FFu);
            // Bits 2 to 12 of the field at offset 38 tell how far back the reference lies:
            // sequence 101 with a field of 4 gives a distance of 1, so reference 100. With
            // markPending cleared, the first video read flags the 'I' as decode only.
            if (i == 1 && lastI == 0 && ref == lastISeq) {
                avi->shownStart = false;
                avi->markPending = false;
            }
        }
        // An 'I' refers to itself, as lastI was set above. A chunk before the first 'I' gets index
        // -1 and its own position. Seeking goes straight to either kind.
        c.refIndex = lastI;
        c.refPos = lastI >= 0 ? avi->video[size_t(lastI)].pos : c.pos;
        avi->times.push_back(Le64(h + 16));
    }
    return true;
}

} // namespace

avi_t* AVI_open_input_file(const char* path, int getIndex)
{
    if (!path)
        return nullptr;
    FILE* f = std::fopen(path, "rb");
    if (!f)
        return nullptr;
    avi_t* avi = new avi_t;
    avi->file = f;
    avi->streamBuffer = new char[kStreamBufferSize];
    // The buffer has to be set before any other operation on the stream and must outlive it, so
    // AVI_close deletes it after fclose.
    std::setvbuf(f, avi->streamBuffer, _IOFBF, kStreamBufferSize);
    bool ok = std::fseek(f, 0, SEEK_END) == 0;
    const long end = ok ? std::ftell(f) : -1;
    avi->fileSize = end > 0 ? uint64_t(end) : 0;

    unsigned char head[12];
    ok = ok && ReadAt(avi, 0, head, 12) && std::memcmp(head, "RIFF", 4) == 0 &&
         std::memcmp(head + 8, "AVI ", 4) == 0;

    HdrlInfo info;
    uint64_t moviList = 0;
    bool haveMovi = false;
    std::vector<unsigned char> idx1;
    uint64_t pos = 12;
    while (ok && ReadAt(avi, pos, head, 8) && IsFourCC(head)) {
        const uint32_t len = Le32(head + 4);
        const uint64_t body = pos + 8;
        // A list may claim more than the file holds, because its chunks are still read one by one.
        // For another chunk an overlong size ends the walk.
        if (body + len > avi->fileSize && std::memcmp(head, "LIST", 4) != 0)
            break;
        if (std::memcmp(head, "LIST", 4) == 0 && len >= 4 && ReadAt(avi, body, head + 8, 4)) {
            if (std::memcmp(head + 8, "hdrl", 4) == 0 && len <= kMaxHeaderListSize &&
                body + len <= avi->fileSize) {
                std::vector<unsigned char> hdrl(len - 4);
                if (ReadAt(avi, body + 4, hdrl.data(), hdrl.size()))
                    ParseHdrl(avi, hdrl.data(), uint32_t(hdrl.size()), info);
            } else if (std::memcmp(head + 8, "movi", 4) == 0 && !haveMovi) {
                haveMovi = true;
                moviList = body;
                avi->moviStart = body + 4;
            }
        } else if (std::memcmp(head, "idx1", 4) == 0 && idx1.empty()) {
            // Cut down to whole 16-byte entries: 100 bytes become 96, which is 6 entries.
            idx1.resize(len - len % 16);
            if (!ReadAt(avi, body, idx1.data(), idx1.size()))
                idx1.clear();
        }
        pos = body + len + (len & 1);
    }

    // A frame count of 0 in the stream header refuses the file, whatever chunks it holds.
    ok = ok && haveMovi && info.videoStream >= 0 && info.videoFrames > 0;
    if (ok) {
        // Stream 0 gives tags that begin with 00, stream 12 with 12. Without an audio stream the
        // audio tag keeps its initial 99.
        avi->videoTag[0] = char('0' + info.videoStream / 10 % 10);
        avi->videoTag[1] = char('0' + info.videoStream % 10);
        if (info.audioStream >= 0) {
            avi->audioTag[0] = char('0' + info.audioStream / 10 % 10);
            avi->audioTag[1] = char('0' + info.audioStream % 10);
        }
        if (!getIndex || !IndexFromIdx1(avi, idx1, moviList)) {
            avi->video.clear();
            avi->audio.clear();
            IndexByWalking(avi);
        }
        ok = !avi->video.empty() && ReadRefFrameInfo(avi);
    }
    if (!ok) {
        // writing is false on this handle, so closing it only frees things and leaves the file as
        // it is.
        AVI_close(avi);
        return nullptr;
    }
    avi->readPos = avi->moviStart;
    avi->haveVideo = true;
    // The number of chunks that passed the checks, which can differ from the count in the header.
    avi->videoChunks = uint32_t(avi->video.size());
    return avi;
}

// Walks the file itself from readPos, so audio and video come in file order; the video list is
// needed only for the jump after a seek.
int AVI_read_data(avi_t* avi, void* buf, int capacity)
{
    if (!avi || avi->writing || !buf || capacity <= 0)
        return -1;
    unsigned char* out = static_cast<unsigned char*>(buf);
    unsigned char head[8];
    for (;;) {
        if (!ReadAt(avi, avi->readPos, head, 8))
            return -1;
        const uint32_t len = Le32(head + 4);
        const uint64_t body = avi->readPos + 8;
        if (std::memcmp(head, "LIST", 4) == 0) {
            // Steps into the list instead of over it, so the chunks inside are read next.
            avi->readPos = body + 4;
            continue;
        }
        const bool video = IsVideoTag(avi, head);
        if (!video && !IsAudioTag(avi, head)) {
            if (uint64_t(len) > avi->fileSize - body)
                return -1;
            // The index and the time list behind the media are skipped this way too, after which
            // the read at the end of the file returns -1.
            avi->readPos = body + len + (len & 1);
            continue;
        }
        const uint32_t stored = video ? kVideoStoredHead : kAudioStoredHead;
        const uint32_t pad = (len + stored) & 1;
        const uint64_t next = body + uint64_t(len) + stored + pad;
        // Audio comes back with its 4-byte packet head between header and data.
        const uint64_t need = uint64_t(len) + (video ? 40 : 44);
        if (next > avi->fileSize)
            return -1;
        // The position moves on before the remaining checks, so a chunk refused below is not met
        // again by the next call.
        avi->readPos = next;
        // A video payload of 1000 bytes needs 1040 bytes in buf, an audio payload of 320 needs
        // 364.
        if (need > uint64_t(capacity))
            return -1;
        unsigned char sh[kAudioStoredHead];
        // The payload goes straight to its final place, with room left for the header in front.
        // The fread then continues where ReadAt stopped, at the stored header. buf may be partly
        // filled when this fails.
        if (!ReadAt(avi, body, out + (video ? 40 : 44), len) || std::fread(sh, 1, stored, avi->file) != stored)
            return -1;
        // A chunk is only taken when its stored header is a frame header of
        // the declared size: anything else is damage or another writer's file.
        const uint32_t declared = Le32(sh + 12);
        if (std::memcmp(sh, TQ_FRAME_MAGIC, 4) != 0 || declared != (video ? len : len + 4))
            return -1;
        std::memcpy(out, sh, video ? 40 : 44);
        if (video) {
            if (!avi->markPending) {
                // Byte 7 is the upper half of the little-endian 16-bit field at offset 6, hence
                // the shift by 8. The mark applies to one video frame and is then used up.
                out[7] |= TQ_FRAME_FLAG_DECODE_ONLY >> 8;
                avi->markPending = true;
            }
            if (avi->jumpIndex >= 0) {
                // The hidden 'I' has just been delivered, so the next call starts at the tag of
                // the frame that was sought.
                avi->readPos = avi->video[size_t(avi->jumpIndex)].pos - 8;
                avi->jumpIndex = -1;
            }
        }
        return int(need);
    }
}

int AVI_seek_by_time(avi_t* avi, uint64_t time)
{
    if (!avi || avi->writing || avi->times.size() != avi->video.size() || avi->video.empty())
        return 0;
    // Searches backwards for the last key chunk strictly before time. With key frames at 0,
    // 2000000 and 4000000, a seek to 4000000 lands on 2000000. Chunk 0 is left to the fallback
    // below, which also keeps the unsigned index from passing zero.
    for (size_t i = avi->video.size() - 1; i >= 1; --i) {
        const avi_video_chunk& c = avi->video[i];
        if (!(avi->times[i] < time && c.key))
            continue;
        if (c.refPos == c.pos || c.refIndex < 0) {
            avi->readPos = c.pos - 8;
            avi->jumpIndex = -1;
            avi->markPending = true;
        } else {
            // The 'I' frame first, decoded but not shown, then on at the 'V'.
            avi->readPos = c.refPos - 8;
            avi->markPending = false;
            avi->jumpIndex = int64_t(i);
        }
        return 0;
    }
    avi->readPos = avi->video.front().pos - 8;
    avi->jumpIndex = -1;
    // A file that begins with a hidden reference needs its first 'I' marked again after a return
    // to the start.
    avi->markPending = avi->shownStart;
    return 0;
}

int AVI_get_time_range(avi_t* avi, uint64_t* start, uint64_t* end)
{
    *start = 0;
    *end = 0;
    // The start skips a hidden reference at the front, since playback shows the second chunk
    // first.
    if (!avi || avi->times.empty())
        return 0;
    *end = avi->times.back();
    *start = (!avi->shownStart && avi->times.size() > 1) ? avi->times[1] : avi->times.front();
    return 0;
}
