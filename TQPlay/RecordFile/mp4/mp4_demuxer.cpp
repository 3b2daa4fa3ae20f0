/*
 * Parses a recording's atom tree and hands its samples back as frames with their 40-byte headers.
 * open() walks the atoms, joins the tracks with the headers in the trailing "free" atom and
 * indexes the key frames. ReadFrame() and SeekByTime() share m_readPos, the file offset of the
 * next sample, which read_sample() advances. Two one-shot values, m_jump and m_markPending, handle
 * an 'I' frame that is read only for the sake of a later 'V' frame. The track pointers refer to
 * atoms under m_root and last until close().
 */
#include "mp4_demuxer.h"

#include "../LittleEndian_p.h"
#include "TQPlay.h"
#include "atom_trak.h"
#include "avc_nal.h"
#include "mp4_atoms.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

using namespace tqrec;

// Containers nest five deep in this writer's files; anything deeper is not
// one of them and would only exhaust the stack.
constexpr int kMaxDepth = 8;

bool IsContainer(const char* t)
{
    return !std::strncmp(t, "moov", 4) || !std::strncmp(t, "trak", 4) || !std::strncmp(t, "mdia", 4) ||
           !std::strncmp(t, "minf", 4) || !std::strncmp(t, "stbl", 4);
}

} // namespace

mp4_demuxer::~mp4_demuxer()
{
    close();
}

// Also run by open(), both first and after a failure, so it must cope with a half-built tree.
void mp4_demuxer::close()
{
    delete m_root;
    m_root = nullptr;
    m_video = nullptr;
    m_audio = nullptr;
    m_mdatPayload = 0;
    m_readPos = 0;
    m_jump = 0;
    m_markPending = false;
    m_cut = false;
    m_file.close();
}

int mp4_demuxer::open(const char* path)
{
    close();
    if (m_file.open(path, true) != 0)
        return -1;
    m_fileSize = m_file.size();
    m_root = new atom_basic(&m_file, "");
    if (m_fileSize <= 0 || !read_atom_tag(m_root, 0, m_fileSize, nullptr, 0) || !do_after_read_all()) {
        close();
        return -1;
    }
    return 0;
}

// Reads the atoms of one level and recurses into containers; track is the enclosing "trak", null
// outside one. False rejects the file, while a malformed size only ends the level and keeps the
// atoms read so far.
bool mp4_demuxer::read_atom_tag(atom_basic* parent, long long start, long long payload_size,
                                atom_trak* track, int depth)
{
    if (depth > kMaxDepth)
        return false;
    long long pos = start;
    const long long end = start + payload_size;
    while (end - pos >= 8) {
        uint8_t head[16];
        if (m_file.fseek(pos, SEEK_SET) != 0 || m_file.read(head, 8) != 1)
            return false;
        uint64_t size = avio_rb32(head);
        char type[5] = {char(head[4]), char(head[5]), char(head[6]), char(head[7]), 0};
        long long headerSize = 8;
        if (size == 1) {
            if (end - pos < 16 || m_file.read(head + 8, 8) != 1)
                break;
            size = avio_rb64(head + 8);
            headerSize = 16;
        }
        if (size == 8) { // the placeholder's 8-byte "free"
            pos += 8;
            continue;
        }
        // A size below its own header, 0 included, would give a negative payload and could keep
        // pos from advancing.
        if (size < uint64_t(headerSize))
            break;
        // The frame-header table is the last atom: a file cut inside it
        // keeps what arrived. Any other atom past the end ends the level.
        const bool cutTable = depth == 0 && size > uint64_t(end - pos) && !std::strncmp(type, "free", 4);
        if (size > uint64_t(end - pos) && !cutTable)
            break;
        // With 600 bytes left and a stated size of 1000, size becomes 600 and payload 592.
        if (cutTable)
            size = uint64_t(end - pos);
        const long long payload = (long long)size - headerSize;
        const long long body = pos + headerSize;

        atom_basic* atom = nullptr;
        bool ok = true;
        if (IsContainer(type)) {
            atom_trak* t = track;
            if (!std::strncmp(type, "trak", 4)) {
                atom = t = new atom_trak(&m_file);
            } else {
                atom = new atom_basic(&m_file, type);
            }
            parent->add_child_atom(atom);
            ok = read_atom_tag(atom, body, payload, t, depth + 1);
        } else {
            if (!std::strncmp(type, "dinf", 4) || !std::strncmp(type, "ftyp", 4) ||
                !std::strncmp(type, "mvhd", 4) || !std::strncmp(type, "mdhd", 4) ||
                !std::strncmp(type, "vmhd", 4) || !std::strncmp(type, "smhd", 4) ||
                !std::strncmp(type, "stsd", 4))
                atom = new atom_basic(&m_file, type); // not needed by the reader
            else if (!std::strncmp(type, "mdat", 4))
                atom = new atom_mdat(&m_file);
            else if (!std::strncmp(type, "tkhd", 4))
                atom = new atom_tkhd(&m_file, track);
            else if (!std::strncmp(type, "hdlr", 4))
                atom = new atom_hdlr(&m_file, track);
            else if (!std::strncmp(type, "stts", 4))
                atom = new atom_stts(&m_file, track);
            else if (!std::strncmp(type, "stss", 4))
                atom = new atom_stss(&m_file, track);
            else if (!std::strncmp(type, "stsc", 4))
                atom = new atom_stsc(&m_file, track);
            else if (!std::strncmp(type, "stsz", 4))
                atom = new atom_stsz(&m_file, track);
            else if (!std::strncmp(type, "stco", 4) || !std::strncmp(type, "co64", 4))
                atom = new atom_stco(&m_file, track, type);
            else if (!std::strncmp(type, "free", 4)) {
                auto* table = new atom_free(&m_file);
                table->cut = cutTable;
                atom = table;
            }
            if (atom) {
                parent->add_child_atom(atom);
                atom->set_file_pos(body);
                ok = m_file.fseek(body, SEEK_SET) == 0 && atom->read(payload, track);
            }
        }
        if (!ok)
            return false;
        // The next header is found from the stated size and sought afresh, so it does not matter
        // where an atom's read() left the file.
        pos += (long long)size;
    }
    return true;
}

// Fails without a frame-header table or an "mdat", since frames cannot be rebuilt without them.
bool mp4_demuxer::do_after_read_all()
{
    atom_free* table = static_cast<atom_free*>(m_root->find_child_atom("free"));
    if (!table)
        return false;
    std::vector<atom_basic*> traks;
    m_root->find_all_child_atom("trak", traks);
    for (atom_basic* a : traks) {
        atom_trak* t = static_cast<atom_trak*>(a);
        if (t->kind == TQ_TRAK_VIDEO)
            m_video = t;
        else if (t->kind == TQ_TRAK_AUDIO)
            m_audio = t;
        else
            continue;
        for (const atom_free::record& r : table->records)
            if (r.track_id == t->track_id) {
                // Keeps whole 48-byte entries only: 100 bytes from a cut table give 96, which is
                // two headers.
                t->extra.assign(r.headers.begin(), r.headers.end() - long(r.headers.size() % 48));
                break;
            }
    }
    m_cut = table->cut;
    for (atom_trak* t : {m_video, m_audio})
        if (t && !t->build_chunks_read(uint64_t(m_fileSize), m_cut))
            return false;
    atom_basic* mdat = m_root->find_child_atom("mdat");
    if (!mdat)
        return false;
    m_mdatPayload = static_cast<atom_mdat*>(mdat)->payload_pos();
    m_readPos = uint64_t(m_mdatPayload);
    // Uses the sample offsets, so it must follow build_chunks_read().
    build_key_frame_index();

    // A leading 'I' frame that only serves the 'V' frame after it is decoded
    // but not shown, and is never a seek target.
    if (m_video && m_video->stored_header_count() >= 2 && m_video->stored_header(1)[4] == TQ_FRAME_V &&
        !m_video->keys.empty()) {
        m_video->keys.front().skip = true;
        m_markPending = true;
    }
    return true;
}

// Lists the possible seek targets in file order. An 'I' at offset 1000 and a 'V' at 9000 give
// offset/iOffset pairs of 1000/1000 and 9000/1000. A 'V' before the first 'I' has nothing to refer
// to and is left out.
void mp4_demuxer::build_key_frame_index()
{
    if (!m_video)
        return;
    atom_trak* v = m_video;
    v->keys.clear();
    uint64_t lastI = 0;
    bool haveI = false;
    for (size_t i = 0; i < v->table.size(); ++i) {
        const uint8_t* h = v->stored_header(i);
        const char type = char(h[4]);
        if (type == TQ_FRAME_I) {
            lastI = v->table[i].offset;
            haveI = true;
        }
        if ((type == TQ_FRAME_I || type == TQ_FRAME_V) && haveI)
            v->keys.push_back({Le64(h + 16), v->table[i].offset, lastI, false});
    }
}

uint32_t mp4_demuxer::get_total_key_frame_count() const
{
    return m_video ? uint32_t(m_video->keys.size()) : 0;
}

// On entry size is the capacity of frame; it becomes the frame's length only on success.
int mp4_demuxer::read_sample(atom_trak* trak, size_t index, uint8_t* frame, int& size)
{
    const mp4_read_sample& s = trak->table[index];
    const uint8_t* stored = trak->stored_header(index);
    const bool video = trak == m_video;
    // A stored entry is the header plus the first 8 payload bytes, so a packet head sits at bytes
    // 40 to 43. A 320-byte sample with 160 at byte 42 matches and gets 44 bytes in front.
    size_t head = TQ_FRAME_HEAD_LEN;
    // Audio stored with its 4-byte packet head gets it back.
    if (!video && stored[40] == 0 && stored[41] == 1 && Le16(stored + 42) == s.size / 2)
        head = 44;
    // Advanced before the checks, so a frame that does not fit or cannot be read is passed over by
    // the next call.
    trak->next = index + 1;
    m_readPos = s.offset + s.size;
    if (uint64_t(head) + s.size > uint64_t(size))
        return -1;
    if (m_file.fseek((long long)s.offset, SEEK_SET) != 0 || (s.size && m_file.read(frame + head, s.size) != 1))
        return -1;
    // The 4-byte NAL lengths become start codes of the same size, so s.size still holds
    // afterwards.
    if (video && !ff_avc_unparse_nal_units_in_place(frame + head, s.size))
        return -1;
    std::memcpy(frame, stored, head);
    // The header tells the payload that follows it: 3-byte start codes come
    // back as 4-byte ones, so a frame can have grown.
    const uint32_t length = uint32_t(head - TQ_FRAME_HEAD_LEN + s.size);
    std::memcpy(frame + 12, &length, 4);
    if (video) {
        if (m_markPending) {
            // The flags are little-endian at bytes 6 and 7, so bit 8 is the lowest bit of byte 7.
            frame[7] |= TQ_FRAME_FLAG_DECODE_ONLY >> 8;
            m_markPending = false;
        }
        // The 'I' frame of a seek has now been delivered; reading goes on at its 'V' frame,
        // skipping what lies between.
        if (m_jump) {
            m_readPos = m_jump;
            m_jump = 0;
        }
    }
    size = int(head + s.size);
    return 0;
}

// Follows file order, so video and audio come out interleaved as stored. The first loop is the
// usual case, where a track's next sample starts exactly where the last one read ended.
int mp4_demuxer::ReadFrame(uint8_t* frame, int& size)
{
    assert(frame && size && "frame && size");
    if (!m_file.is_open())
        return -1;
    for (atom_trak* t : {m_video, m_audio})
        if (t && t->next < t->table.size() && t->table[t->next].offset == m_readPos)
            return read_sample(t, t->next, frame, size);
    // After a seek: the sample that starts here, whichever track it is in;
    // in a file whose table was cut, the next sample it still has headers
    // for (the samples of the other track in between have none).
    atom_trak* nextTrack = nullptr;
    size_t nextIndex = 0;
    for (atom_trak* t : {m_video, m_audio}) {
        if (!t)
            continue;
        auto it = std::lower_bound(t->table.begin(), t->table.end(), m_readPos,
                                   [](const mp4_read_sample& s, uint64_t pos) { return s.offset < pos; });
        if (it == t->table.end())
            continue;
        if (it->offset == m_readPos)
            return read_sample(t, size_t(it - t->table.begin()), frame, size);
        // The lower offset wins: from position 5000, audio at 6000 goes before video at 8000.
        if (!nextTrack || it->offset < nextTrack->table[nextIndex].offset) {
            nextTrack = t;
            nextIndex = size_t(it - t->table.begin());
        }
    }
    if (m_cut && nextTrack)
        return read_sample(nextTrack, nextIndex, frame, size);
    return -1;
}

// Lands on the first key frame at or after time: with keys at 10 s and 14 s, a request for 12 s
// gives 14 s. Past the last key it returns -1 and leaves the read position alone.
int mp4_demuxer::SeekByTime(uint64_t time)
{
    if (!m_video || m_video->keys.empty())
        return -1;
    for (const mp4_key_entry& k : m_video->keys) {
        if (k.time < time || k.skip)
            continue;
        m_readPos = k.iOffset;
        if (k.offset == k.iOffset) {
            m_jump = 0;
            // Drops a mark left by open() or an earlier seek, which would hide this frame.
            m_markPending = false;
        } else {
            // The 'I' frame first, decoded but not shown, then on at the 'V'.
            m_jump = k.offset;
            m_markPending = true;
        }
        return 0;
    }
    return -1;
}

// A leading 'I' that only serves the 'V' after it is not shown, so the range then starts at the
// 'V'. end is the last video frame's own time, without its duration.
int mp4_demuxer::GetTimeRange(uint64_t& start, uint64_t& end)
{
    if (!m_video || m_video->stored_header_count() == 0)
        return -1;
    const uint32_t n = m_video->stored_header_count();
    start = Le64(m_video->stored_header(0) + 16);
    if (n >= 2 && m_video->stored_header(1)[4] == TQ_FRAME_V)
        start = Le64(m_video->stored_header(1) + 16);
    end = Le64(m_video->stored_header(n - 1) + 16);
    return 0;
}
