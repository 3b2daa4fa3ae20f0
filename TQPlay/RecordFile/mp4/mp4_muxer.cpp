/*
 * Writes frames into an MP4 file as they arrive and completes it on close(). A track is created
 * from the header of its first frame, and the first track also brings out the "ftyp" and "mdat"
 * headers. write_sample() appends the media data and gathers offsets, sizes, durations and stored
 * headers in the track. close() builds the movie atom from these, sets the final "mdat" size and
 * adds the frame-header table.
 */
#include "mp4_muxer.h"

#include "../LittleEndian_p.h"
#include "Audio/G726Decoder.h"
#include "TQPlay.h"
#include "atom_trak.h"
#include "avc_nal.h"
#include "mp4_atoms.h"

#include <cassert>
#include <cstring>

namespace {

using namespace tqrec;

// Writes the low 32 bits of v, big-endian as MP4 wants them; a 64-bit value takes two calls.
void Be32(uint8_t* p, uint64_t v)
{
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// Track timescale units between two frame times (microseconds).
int64_t Ticks(uint32_t timescale, uint64_t from, uint64_t to)
{
    // The signed difference turns a clock that ran backwards into a negative result, which
    // write_sample() tests for. 40000 microseconds at 90000 give 3600.
    const double seconds = double(int64_t(to - from)) / 1000000.0;
    return int64_t(double(timescale) * seconds);
}

} // namespace

mp4_muxer::~mp4_muxer()
{
    close();
}

int mp4_muxer::open(const char* path)
{
    close();
    return m_file.open(path, false);
}

void mp4_muxer::build_root_atom()
{
    if (m_root)
        return;
    m_root = new atom_basic(&m_file, "");
    atom_ftyp* ftyp = new atom_ftyp(&m_file, m_h264);
    m_mdat = new atom_mdat(&m_file);
    m_root->add_child_atom(ftyp);
    m_root->add_child_atom(m_mdat);
    m_root->update_size();
    ftyp->write_to_file();
    // The payload size is still unknown here; close() fills it in through update_file_size().
    m_mdat->write_to_file();
}

// Both tracks share one "moov": the second finds the one made for the first.
atom_basic* mp4_muxer::moov()
{
    atom_basic* moov = nullptr;
    for (atom_basic* c : m_root->children())
        if (c->is_type("moov"))
            moov = c;
    if (!moov) {
        moov = new atom_basic(&m_file, "moov");
        m_root->add_child_atom(moov);
    }
    if (!moov->find_child_atom("mvhd"))
        moov->add_child_atom(new atom_mvhd(&m_file));
    return moov;
}

void mp4_muxer::add_video_track(uint32_t timescale, uint32_t width, uint32_t height, int codec, int fps)
{
    assert(m_video == nullptr && "atom_trak_video_ == NULL");
    // Must precede build_root_atom(), which passes m_h264 to "ftyp" and writes that atom at once.
    m_h264 = codec != TQ_CODEC_H265_KIT && codec != TQ_CODEC_H265;
    build_root_atom();
    atom_basic* mv = moov();
    m_video = new atom_trak(&m_file, TQ_TRAK_VIDEO, codec, timescale, width, height, m_nextTrackId, m_h264);
    ++m_nextTrackId;
    mv->add_child_atom(m_video);
    (void)fps;
}

void mp4_muxer::add_audio_track(uint32_t sampleRate, uint32_t channels, uint32_t bits, int codec)
{
    assert(m_audio == nullptr && "atom_trak_audio_ == NULL");
    if (codec >= TQ_ACODEC_G726_16 && codec <= TQ_ACODEC_G726_40) {
        // The codes 4 to 7 give 2 to 5 bits per sample: code 6 gives 4 bits, and 8000 samples a
        // second make 32000 bit/s.
        m_g726Bits = codec - TQ_ACODEC_G726_16 + 2;
        if (m_g726)
            g726_release(m_g726);
        m_g726 = g726_init(nullptr, 8000 * m_g726Bits, G726_ENCODING_LINEAR, G726_PACKING_RIGHT);
        // Stored as what it has become: 16-bit linear PCM.
        codec = TQ_ACODEC_PCM;
        bits = 16;
    }
    build_root_atom();
    atom_basic* mv = moov();
    m_audio = new atom_trak(&m_file, TQ_TRAK_AUDIO, codec, sampleRate, channels, bits, m_nextTrackId, false);
    ++m_nextTrackId;
    mv->add_child_atom(m_audio);
}

int mp4_muxer::WriteFrame(const uint8_t* frame, int)
{
    if (!m_file.is_open() || !frame)
        return -1;
    const uint8_t* data = frame + TQ_FRAME_HEAD_LEN;
    uint32_t length = Le32(frame + 12);
    const char type = char(frame[4]);
    if (type == TQ_FRAME_A) {
        if (!m_audio)
            add_audio_track(Le32(frame + 32), frame[36], frame[37], frame[5]);
        // Devices put a 4-byte head (00 01, then the length in 16-bit words)
        // before the samples; the track holds the samples alone.
        if (length >= 4 && data[0] == 0 && data[1] == 1 && Le16(data + 2) == (length - 4) / 2) {
            // A 324-byte payload whose length word says 160 is stored as 320 bytes.
            data += 4;
            length -= 4;
        }
    } else if (!m_video) {
        add_video_track(kVideoTimescale, Le16(frame + 32), Le16(frame + 34), frame[5], frame[36]);
    }
    return write_sample(data, length, frame, Le64(frame + 16), type);
}

int mp4_muxer::write_sample(const uint8_t* data, uint32_t length, const uint8_t* header, uint64_t time,
                            char type)
{
    const bool audio = type == TQ_FRAME_A;
    atom_trak* trak = audio ? m_audio : m_video;
    // ftell() counts bytes still waiting in the buffer, so this is where the sample will start in
    // the file.
    const long long offset = m_file.ftell();
    if (offset < 0)
        return -1;

    long long written;
    uint32_t pcmBytes = 0;
    if (audio && m_g726) {
        // 160 bytes at 4 bits are 320 samples, so 640 bytes of PCM plus 2 spare. The buffer only
        // grows and is reused between frames.
        const size_t room = 2 * (size_t(length) * 8 / size_t(m_g726Bits)) + 2;
        if (m_pcm.size() * 2 < room)
            m_pcm.resize((room + 1) / 2);
        const int samples = g726_decode(m_g726, m_pcm.data(), data, int(length));
        pcmBytes = uint32_t(samples) * 2;
        written = m_file.write(m_pcm.data(), pcmBytes);
    } else if (audio) {
        written = m_file.write(data, length);
    } else {
        written = ff_avc_parse_nal_units(data, length, &m_file);
    }
    if (written < 0)
        return -1;

    // A sample lasts until the next frame of its track: the gap is known
    // only now and belongs to the previous sample; the newest sample takes
    // the latest gap until its own successor arrives.
    uint64_t& previous = audio ? m_prevAudioTime : m_prevVideoTime;
    int64_t provisional = 0;
    if (!trak->samples.empty()) {
        int64_t gap = Ticks(trak->timescale, previous, time);
        // When the clock went back, the previous sample takes the duration of the one before it,
        // or 0 if there is none.
        if (gap < 0)
            gap = trak->samples.size() >= 2 ? int64_t(trak->samples[trak->samples.size() - 2].duration) : 0;
        trak->set_last_duration(uint64_t(gap));
        provisional = gap;
    } else if (!audio && header[36] != 0) {
        // The first video sample has no gap to measure, so the frame rate stands in: 90000 / 25 =
        // 3600.
        provisional = int64_t(trak->timescale / header[36]);
    }
    previous = time;
    trak->update_samle_info(uint64_t(offset), uint32_t(written), provisional, !audio && type == TQ_FRAME_I);

    if (!audio && type == TQ_FRAME_I && trak->config_source.empty())
        trak->config_source.assign(data, data + length);

    uint8_t stored[atom_trak::kStoredHeaderSize] = {};
    const uint32_t payloadLength = Le32(header + 12);
    std::memcpy(stored, header, TQ_FRAME_HEAD_LEN);
    // Copied from the untouched payload, packet head included, because read_sample() looks for it
    // there. A payload under 8 bytes leaves zeros.
    std::memcpy(stored + TQ_FRAME_HEAD_LEN, header + TQ_FRAME_HEAD_LEN, payloadLength < 8 ? payloadLength : 8);
    trak->add_extra_data(stored, sizeof stored, type, audio && m_g726 != nullptr, pcmBytes);
    return 0;
}

// Layout: a 16-byte head with size, type and track count, then for each track a 24-byte record
// head and its stored headers. One track with 100 headers of 48 bytes gives 16 + 24 + 4800 = 4840.
bool mp4_muxer::write_free_tag()
{
    std::vector<atom_trak*> tracks;
    for (atom_trak* t : {m_video, m_audio})
        if (t && !t->extra.empty())
            tracks.push_back(t);
    if (tracks.empty())
        return true;
    size_t total = 16;
    for (atom_trak* t : tracks)
        total += 24 + t->extra.size();
    uint8_t head[24] = {};
    Be32(head, total);
    std::memcpy(head + 4, "free", 4);
    Be32(head + 8, tracks.size());
    if (m_file.write(head, 16) != 16)
        return false;
    for (atom_trak* t : tracks) {
        const long long at = m_file.ftell();
        std::memset(head, 0, sizeof head);
        Be32(head, t->track_id);
        Be32(head + 4, t->extra.size() / atom_trak::kStoredHeaderSize);
        Be32(head + 8, t->extra.size());
        // The record's own file position, high half first.
        Be32(head + 16, uint64_t(at) >> 32);
        Be32(head + 20, uint64_t(at));
        if (m_file.write(head, 24) != 24 ||
            m_file.write(t->extra.data(), t->extra.size()) != (long long)t->extra.size())
            return false;
    }
    return true;
}

// The "mdat" and track pointers refer to atoms under m_root and are dropped with it.
void mp4_muxer::reset()
{
    delete m_root;
    m_root = nullptr;
    m_mdat = nullptr;
    m_video = nullptr;
    m_audio = nullptr;
    m_nextTrackId = 1;
    m_h264 = true;
    m_prevVideoTime = 0;
    m_prevAudioTime = 0;
    if (m_g726)
        g726_release(m_g726);
    m_g726 = nullptr;
    m_g726Bits = 0;
    m_pcm.clear();
    m_pcm.shrink_to_fit();
}

int mp4_muxer::close()
{
    if (!m_file.is_open()) {
        reset();
        return 0;
    }
    bool ok = true;
    // Without a frame there is no root, and the file is closed empty.
    if (m_root) {
        uint64_t media = 0;
        for (atom_trak* t : {m_video, m_audio}) {
            if (!t)
                continue;
            t->build_chunks_write();
            t->build_atoms();
            media += t->total_bytes;
        }
        m_root->write();
        m_root->update_size();
        ok = m_root->write_to_file() && m_mdat->update_file_size(media) && write_free_tag();
    }
    reset();
    // Closing flushes the write buffer, so a failed write may show up only here.
    if (m_file.close() != 0)
        ok = false;
    return ok ? 0 : -1;
}
