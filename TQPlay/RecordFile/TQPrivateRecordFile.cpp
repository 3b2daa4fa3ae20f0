/*
 * Writes and reads the private format: a header and extension, padded frames one after another,
 * then an index block. While writing, m_index collects an entry per 'I' and 'V' frame and
 * m_FileOffset tracks the end of the frames; Close turns them into the trailer. Opening for
 * reading loads that index, or rebuilds it by scanning when the recording was not finished or its
 * end is cut off. SeekByTime places the stream by the index, and ReadFrame completes the seek
 * through m_jumpOffset and m_markPending, so change the two together.
 */
#include "TQPrivateRecordFile.h"

#include "LittleEndian_p.h"
#include "TQPlay.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

using namespace tqrec;

const char kFileMagic[8] = {'A', 'L', 'T', 'Q', 'F', 'i', 'l', 'e'};
const char kIndexTag[8] = {'L', 'i', 's', 't', 'I', 'd', 'x', '\0'};
constexpr uint32_t kBlockHeadSize = 16;
constexpr uint32_t kIndexItemSize = 16;
// ReadTrailer: the file ends inside or before its trailer.
constexpr int kEndsEarly = -2;

// Reads fields straight from the caller's bytes, so p must point to a whole 40-byte head that
// outlives the view. A 'V' frame's reference lies up to 2047 numbers back: seq 120 with 80 in
// bytes 38 and 39 gives 120 - (80 >> 2) = 100.
struct HeadView {
    const unsigned char* p;
    bool magic() const { return std::memcmp(p, TQ_FRAME_MAGIC, 4) == 0; }
    char type() const { return char(p[4]); }
    uint32_t seq() const { return Le32(p + 8); }
    uint32_t length() const { return Le32(p + 12); }
    uint64_t time() const { return Le64(p + 16); }
    // The 'I' frame a 'V' frame refers to, by sequence number.
    uint32_t refSeq() const { return seq() - ((Le16(p + 38) >> 2) & 0x7FFu); }
};

} // namespace

CTQPrivateRecordFile::CTQPrivateRecordFile()
{
    Tidy();
}

CTQPrivateRecordFile::~CTQPrivateRecordFile()
{
    // Must run before the base destructor, whose own Close would shut the file without writing the
    // trailer.
    CTQPrivateRecordFile::Close();
}

void CTQPrivateRecordFile::Tidy()
{
    std::memset(m_header, 0, sizeof m_header);
    m_startTime = 0;
    m_endTime = 0;
    m_index.clear();
    m_waitKeyFrame = true;
    m_FileOffset = kFirstFrameOffset;
    m_lastIOffset = 0;
    m_lastISeq = 0;
    m_jumpOffset = 0;
    m_extensionLength = kExtensionSize;
    // False makes the next ReadFrame flag its frame as decode-only; true means that no frame is
    // waiting for the flag.
    m_markPending = true;
    m_shownStart = true;
}

int CTQPrivateRecordFile::Open(const char* path, bool forRead)
{
    // Close first: it writes the old file's trailer from m_index and m_FileOffset, which Tidy
    // clears.
    Close();
    return forRead ? OpenForRead(path) : OpenForWrite(path);
}

int CTQPrivateRecordFile::OpenForWrite(const char* path)
{
    Tidy();
    if (CBaseRecordFile::Open(path, false) != 0)
        return -1;
    // The trailer offset and both times stay zero until Close. "Data" marks the file as
    // unfinished, so a recording that is never closed is opened by scanning.
    unsigned char head[kHeaderSize + kExtensionSize] = {};
    std::memcpy(head, kFileMagic, 8);
    PutLe32(head + 8, kExtensionSize);
    std::memcpy(head + 12, "Data", 4);
    if (Write(head, sizeof head) != 0) {
        CBaseRecordFile::Close();
        return -1;
    }
    std::memcpy(m_header, head, kHeaderSize);
    return 0;
}

int CTQPrivateRecordFile::WriteFrame(void* frame, int& size)
{
    if (!m_file || m_forRead || !frame)
        return -1;
    const HeadView h{static_cast<const unsigned char*>(frame)};
    // Leaves room in an int for the 40-byte head and up to 7 bytes of padding.
    if (h.length() > uint32_t(INT_MAX) - 64)
        return -1;
    const char type = h.type();
    if (m_waitKeyFrame) {
        if (type != TQ_FRAME_I)
            return 0;
        m_waitKeyFrame = false;
        m_startTime = h.time();
    } else if (type == TQ_FRAME_V && h.refSeq() != m_lastISeq) {
        // Its reference is not in this file: nothing decodes until the next 'I'.
        m_waitKeyFrame = true;
        return 0;
    }

    // Taken from the header's length, not from size. A payload of 1001 bytes makes 1041, and the
    // base class pads it to 1048, which is what size reports.
    int bytes = int(TQ_FRAME_HEAD_LEN + h.length());
    if (CBaseRecordFile::WriteFrame(frame, bytes) != 0)
        return -1;
    size = bytes;

    int result = 0;
    if (type == TQ_FRAME_I) {
        m_lastIOffset = m_FileOffset;
        m_lastISeq = h.seq();
    }
    if (type == TQ_FRAME_I || type == TQ_FRAME_V) {
        m_endTime = h.time();
        // An 'I' frame refers to itself, a 'V' frame to the last 'I' frame; SeekByTime tells them
        // apart by this. Other frames are stored without an entry.
        m_index.push_back({h.time(), m_FileOffset, type == TQ_FRAME_I ? m_FileOffset : m_lastIOffset});
        if (CrossDay(m_endTime))
            result = 2;
    }
    m_FileOffset += uint64_t(bytes);
    return result;
}

// Fills in the header's trailer offset and times, then appends the index at m_FileOffset. That
// offset counts whole frames only, so the index overwrites the start of a frame whose write
// failed.
int CTQPrivateRecordFile::WriteTrailer()
{
    unsigned char word[16];
    PutLe64(word, m_FileOffset);
    if (Seek(16, SEEK_SET) != 0 || Write(word, 8) != 0)
        return -1;
    PutLe64(word, m_startTime);
    PutLe64(word + 8, m_endTime);
    if (Seek(40, SEEK_SET) != 0 || Write(word, 16) != 0)
        return -1;

    // Three entries make 16 + 3 * 16 = 64 bytes with a length field of 48. The reference offset is
    // not stored; CheckKeyFrames finds it again.
    std::vector<unsigned char> block(kBlockHeadSize + kIndexItemSize * m_index.size(), 0);
    std::memcpy(block.data(), kIndexTag, 8);
    block[10] = uint8_t(kIndexItemSize);
    PutLe32(block.data() + 12, uint32_t(kIndexItemSize * m_index.size()));
    unsigned char* item = block.data() + kBlockHeadSize;
    for (const TQFileFrameIndexItem& e : m_index) {
        PutLe64(item, e.time);
        PutLe64(item + 8, e.offset);
        item += kIndexItemSize;
    }
    if (Seek(long(m_FileOffset), SEEK_SET) != 0 || Write(block.data(), int(block.size())) != 0)
        return -1;
    // "Full" last: a file whose close failed half-way stays "Data" and is
    // recovered by scanning.
    if (Seek(12, SEEK_SET) != 0 || Write("Full", 4) != 0)
        return -1;
    return 0;
}

int CTQPrivateRecordFile::Close()
{
    if (!m_file)
        return CBaseRecordFile::Close();
    int rc = 0;
    if (!m_forRead && m_FileOffset != kFirstFrameOffset)
        rc = WriteTrailer();
    if (CBaseRecordFile::Close() != 0)
        rc = -1;
    return rc;
}

// Fails on fewer than 40 bytes, and on offsets too big for fseek's long, which is 32 bits on some
// platforms. Moves the stream position.
int CTQPrivateRecordFile::ReadHeadAt(uint64_t offset, unsigned char head[40])
{
    std::memset(head, 0, TQ_FRAME_HEAD_LEN);
    if (offset > uint64_t(LONG_MAX) || Seek(long(offset), SEEK_SET) != 0)
        return -1;
    return Read(head, TQ_FRAME_HEAD_LEN);
}

int CTQPrivateRecordFile::OpenForRead(const char* path)
{
    Tidy();
    if (CBaseRecordFile::Open(path, true) != 0)
        return -1;
    const long fileSize = FileSize();
    int rc = -1;
    unsigned char ext[kExtensionSize];
    if (fileSize >= long(kFirstFrameOffset) && Read(m_header, kHeaderSize) == 0 &&
        std::memcmp(m_header, kFileMagic, 8) == 0) {
        // The file's own extension length counts from here on: a longer one is accepted, its first
        // kExtensionSize bytes are read, and the frames begin after it.
        m_extensionLength = Le32(m_header + 8);
        if (m_extensionLength >= kExtensionSize &&
            uint64_t(kHeaderSize) + m_extensionLength <= uint64_t(fileSize) &&
            Read(ext, kExtensionSize) == 0) {
            m_startTime = Le64(ext);
            m_endTime = Le64(ext + 8);
            if (std::memcmp(m_header + 12, "Full", 4) == 0) {
                // Only kEndsEarly leads to a scan; any other failure here or in CheckKeyFrames
                // refuses the file.
                rc = ReadTrailer(Le64(m_header + 16), fileSize);
                if (rc == 0)
                    rc = CheckKeyFrames();
                if (rc == 0) {
                    DetectHiddenReference();
                } else if (rc == kEndsEarly) {
                    // A finished file that lost its end (a copy cut short, a
                    // disk full at the close): its frames are still found
                    // one after another, up to the last whole one.
                    ForgetIndex();
                    rc = ScanFrames(fileSize);
                }
            } else {
                rc = ScanFrames(fileSize);
            }
        }
    }
    if (rc != 0 || Seek(long(kHeaderSize + m_extensionLength), SEEK_SET) != 0) {
        CBaseRecordFile::Close();
        m_index.clear();
        return -1;
    }
    m_waitKeyFrame = false;
    return 0;
}

// Walks the blocks from trailerOffset, passing over those with another tag, until the index block
// is loaded. Returns kEndsEarly when a block runs past the file, -1 for other failures.
int CTQPrivateRecordFile::ReadTrailer(uint64_t trailerOffset, long fileSize)
{
    const uint64_t end = uint64_t(fileSize);
    if (trailerOffset == 0)
        return -1;
    if (trailerOffset + kBlockHeadSize > end)
        return kEndsEarly;
    uint64_t pos = trailerOffset;
    for (;;) {
        unsigned char head[kBlockHeadSize];
        if (pos + kBlockHeadSize > end)
            return kEndsEarly;
        if (Seek(long(pos), SEEK_SET) != 0 || Read(head, kBlockHeadSize) != 0)
            return -1;
        const uint32_t extra = Le16(head + 8);
        const uint32_t itemSize = Le16(head + 10);
        const uint32_t length = Le32(head + 12);
        pos += kBlockHeadSize;
        // Every length is checked against the file before it is trusted.
        if (length < extra)
            return -1;
        if (pos + length > end)
            return kEndsEarly;
        if (std::memcmp(head, kIndexTag, 8) != 0) {
            pos += length;
            continue;
        }
        if (itemSize < kIndexItemSize)
            return -1;
        const uint32_t count = (length - extra) / itemSize;
        if (count == 0)
            return -1;
        std::vector<unsigned char> items(size_t(length - extra));
        if (Seek(long(pos + extra), SEEK_SET) != 0 || Read(items.data(), int(items.size())) != 0)
            return -1;
        m_index.reserve(count);
        // Only the first 16 bytes of a longer item are defined.
        for (uint32_t i = 0; i < count; ++i) {
            const unsigned char* item = items.data() + size_t(i) * itemSize;
            const uint64_t offset = Le64(item + 8);
            m_index.push_back({Le64(item), offset, offset});
        }
        break;
    }
    if (!(m_startTime != 0 && m_endTime != 0) && m_index.size() >= 2) {
        m_startTime = m_index.front().time;
        m_endTime = m_index.back().time;
    }
    return 0;
}

// Gives each 'V' entry the offset of its 'I' frame. Fails unless every entry points to an 'I'
// frame or to a 'V' frame whose reference is the nearest 'I' frame before it in the index.
int CTQPrivateRecordFile::CheckKeyFrames()
{
    bool haveI = false;
    for (TQFileFrameIndexItem& e : m_index) {
        unsigned char head[TQ_FRAME_HEAD_LEN];
        if (e.offset < kHeaderSize + uint64_t(m_extensionLength) || ReadHeadAt(e.offset, head) != 0)
            return -1;
        const HeadView h{head};
        if (!h.magic())
            return -1;
        if (h.type() == TQ_FRAME_I) {
            m_lastIOffset = e.offset;
            m_lastISeq = h.seq();
            haveI = true;
        } else if (h.type() == TQ_FRAME_V && haveI && h.refSeq() == m_lastISeq) {
            e.refOffset = m_lastIOffset;
        } else {
            return -1;
        }
    }
    return 0;
}

void CTQPrivateRecordFile::DetectHiddenReference()
{
    // A first key frame that only serves the 'V' frame right after it is
    // decoded but not shown, and the file starts at that 'V' frame.
    unsigned char head[TQ_FRAME_HEAD_LEN];
    if (ReadHeadAt(m_index.front().offset, head) != 0)
        return;
    // A payload of 1000 bytes puts the next head 1040 bytes on. A failed read leaves the defaults,
    // with the first frame shown.
    const uint64_t next = m_index.front().offset + TQStoredFrameSize(HeadView{head}.length());
    if (ReadHeadAt(next, head) != 0)
        return;
    const HeadView h{head};
    if (h.magic() && h.type() == TQ_FRAME_V) {
        m_markPending = false;
        m_shownStart = false;
        m_startTime = h.time();
    }
}

void CTQPrivateRecordFile::ForgetIndex()
{
    m_index.clear();
    m_lastIOffset = 0;
    m_lastISeq = 0;
    m_markPending = true;
    m_shownStart = true;
}

// Rebuilds the index by stepping from head to head by the padded frame size, until a head is
// missing, lacks the magic or has a payload that passes the end of the file.
int CTQPrivateRecordFile::ScanFrames(long fileSize)
{
    uint64_t pos = kHeaderSize + uint64_t(m_extensionLength);
    int videoFrames = 0;
    bool haveI = false;
    for (;;) {
        unsigned char head[TQ_FRAME_HEAD_LEN];
        if (ReadHeadAt(pos, head) != 0)
            break;
        const HeadView h{head};
        const uint64_t stored = TQStoredFrameSize(h.length());
        // A frame cut off by the end of the file ends the recording; one
        // that lost only its padding is whole.
        if (!h.magic() || pos + TQ_FRAME_HEAD_LEN + h.length() > uint64_t(fileSize))
            break;
        switch (h.type()) {
        case TQ_FRAME_P:
            ++videoFrames;
            break;
        case TQ_FRAME_I:
            m_lastIOffset = pos;
            m_lastISeq = h.seq();
            haveI = true;
            m_index.push_back({h.time(), pos, pos});
            ++videoFrames;
            break;
        case TQ_FRAME_V:
            if (!haveI)
                break;
            // One video frame so far and an entry for it means the video opens with 'I' then 'V':
            // the 'I' frame is to be decoded without being shown. Frames of other types between
            // them do not count.
            if (videoFrames == 1 && !m_index.empty()) {
                m_markPending = false;
                m_shownStart = false;
            }
            m_index.push_back({h.time(), pos, m_lastIOffset});
            ++videoFrames;
            break;
        default:
            break;
        }
        pos += stored;
    }
    // Even a recording stopped after its first key frame is worth opening.
    if (m_index.empty())
        return -1;
    m_startTime = (!m_shownStart && m_index.size() > 1) ? m_index[1].time : m_index.front().time;
    m_endTime = m_index.back().time;
    return 0;
}

// Adds the second half of a seek to the plain read: after the 'I' frame is read, the stream jumps
// to the 'V' frame and the 'I' frame gets the decode-only flag. Both steps are done once.
int CTQPrivateRecordFile::ReadFrame(void* frame, int& size)
{
    if (!m_file || !m_forRead)
        return -1;
    int rc = CBaseRecordFile::ReadFrame(frame, size);
    if (rc != 0)
        return rc;
    if (m_jumpOffset != 0) {
        rc = Seek(long(m_jumpOffset), SEEK_SET);
        m_jumpOffset = 0;
    }
    if (!m_markPending) {
        static_cast<unsigned char*>(frame)[7] |= TQ_FRAME_FLAG_DECODE_ONLY >> 8;
        m_markPending = true;
    }
    return rc;
}

int CTQPrivateRecordFile::SeekByTime(unsigned long long time)
{
    if (!m_file || !m_forRead || m_index.empty())
        return -1;
    // Needs entries in rising time order. With times 100, 200 and 300, a request for 250 takes the
    // entry at 200, and one for 50 falls back to the first.
    auto it = std::upper_bound(m_index.begin(), m_index.end(), uint64_t(time),
                               [](uint64_t t, const TQFileFrameIndexItem& e) { return t < e.time; });
    const TQFileFrameIndexItem& e = it == m_index.begin() ? m_index.front() : *(it - 1);
    if (e.offset == e.refOffset) {
        m_jumpOffset = 0;
        m_markPending = true;
    } else {
        // The 'I' frame first, decoded but not shown, then on at the 'V' frame.
        m_jumpOffset = e.offset;
        m_markPending = false;
    }
    return Seek(long(e.refOffset), SEEK_SET);
}

// Needs no open file: the last values stay after Close until the next Open clears them.
int CTQPrivateRecordFile::GetTimeRange(unsigned long long& start, unsigned long long& end)
{
    start = m_startTime;
    end = m_endTime;
    return 0;
}
