/*
 * Stores frames through the AVI library and reads them back from it; the handle m_avi takes the
 * place of the base class's m_file, which stays null here. Writing drops everything before the
 * first key frame, audio too, then sends video on as one chunk per frame and cuts audio into one
 * chunk per packet. In both cases the frame header goes along with the chunk. The stream formats
 * come from frame headers, so they are set while writing and not in Open.
 */
#include "TQAVIRecordFile.h"

#include "LittleEndian_p.h"
#include "AviLib.h"
#include "TQPlay.h"

#include <cstring>
#include <vector>

namespace {

using namespace tqrec;

// The result is a WAVE format tag: 1 is PCM, 6 A-law, 7 mu-law and 17 IMA ADPCM. Codes that are
// not listed count as A-law.
uint16_t FormatTagOf(uint8_t codec)
{
    switch (codec) {
    case TQ_ACODEC_PCM: return 1;
    case TQ_ACODEC_G711A: return 6;
    case TQ_ACODEC_G711U: return 7;
    case TQ_ACODEC_ADPCM:
    case TQ_ACODEC_ADPCM_B: return 17;
    case TQ_ACODEC_G726_16:
    case TQ_ACODEC_G726_24:
    case TQ_ACODEC_G726_32:
    case TQ_ACODEC_G726_40: return 100;
    case 8:
    case 9:
    case 10: return 0;
    default: return 6;
    }
}

} // namespace

CTQAVIRecordFile::CTQAVIRecordFile() = default;

CTQAVIRecordFile::~CTQAVIRecordFile()
{
    CTQAVIRecordFile::Close();
}

// The block size is the packet length less its 4-byte head. For G.711 with a bits byte of 16 at
// 8000 Hz this gives 8 bits per sample and 64000 bit/s; for another codec with packets of 164
// bytes, a block of 160 and 160 * 8000 / 40 = 32000 bit/s.
CTQAVIRecordFile::AudioFormat CTQAVIRecordFile::AudioFormatOf(const unsigned char* h)
{
    AudioFormat f;
    const uint8_t codec = h[5];
    const uint8_t bits = h[37];
    const uint16_t packet = Le16(h + 38);
    f.formatTag = FormatTagOf(codec);
    f.channels = h[36];
    f.sampleRate = Le32(h + 32);
    f.blockAlign = uint16_t(packet - 4);
    if (codec == TQ_ACODEC_G711A || codec == TQ_ACODEC_G711U) {
        f.bitsPerSample = uint16_t(bits / 2);
        f.bitRate = f.sampleRate * uint32_t(bits / 2);
    } else {
        f.bitsPerSample = uint16_t(bits / 4);
        f.bitRate = packet == 248 ? uint32_t(packet - 4) * 8000u / 60u : uint32_t(packet - 4) * 8000u / 40u;
    }
    return f;
}

int CTQAVIRecordFile::Open(const char* path, bool forRead)
{
    Close();
    m_forRead = forRead;
    m_avi = forRead ? AVI_open_input_file(path, 1) : AVI_open_output_file(path);
    m_waitKeyFrame = true;
    m_startTime = 0;
    m_endTime = 0;
    return m_avi ? 0 : -1;
}

int CTQAVIRecordFile::Close()
{
    int rc = 0;
    if (m_avi) {
        rc = AVI_close(m_avi);
        m_avi = nullptr;
    }
    // m_file is null here, but the base call still resets the day-crossing state for the next
    // recording.
    if (CBaseRecordFile::Close() != 0)
        rc = -1;
    return rc;
}

int CTQAVIRecordFile::ReadFrame(void* frame, int& size)
{
    if (!m_avi || !m_forRead)
        return -1;
    const int n = AVI_read_data(m_avi, frame, size);
    if (n < 0)
        return -1;
    size = n;
    return 0;
}

int CTQAVIRecordFile::WriteAudio(const unsigned char* frame)
{
    const uint16_t packet = Le16(frame + 38);
    // Packets are cut by their length; one shorter than its own 4-byte head
    // cannot be cut at all.
    if (packet < 4)
        return 0;
    if (!m_avi->haveAudio) {
        const AudioFormat f = AudioFormatOf(frame);
        AVI_set_audio(m_avi, f.channels, f.sampleRate, f.bitsPerSample, f.formatTag, f.blockAlign,
                      f.bitRate);
    }
    const uint32_t length = Le32(frame + 12);
    const unsigned char* payload = frame + TQ_FRAME_HEAD_LEN;
    unsigned char stored[48];
    // Each packet is stored as a frame of its own, so the copied header's length field is set to
    // one packet instead of the whole payload. The 48 bytes are the header, the packet's 4-byte
    // head and 4 zero bytes.
    std::memcpy(stored, frame, TQ_FRAME_HEAD_LEN);
    std::memset(stored + 44, 0, 4);
    stored[12] = uint8_t(packet);
    stored[13] = uint8_t(packet >> 8);
    stored[14] = stored[15] = 0;
    // A payload of 500 bytes with packets of 164 gives three chunks; the 8 bytes left over are not
    // stored.
    for (uint32_t k = 0; k < length / packet; ++k) {
        const unsigned char* p = payload + size_t(k) * packet;
        std::memcpy(stored + 40, p, 4);
        if (AVI_write_audio(m_avi, p + 4, uint32_t(packet - 4), stored, sizeof stored) != 0)
            return -1;
    }
    return 0;
}

int CTQAVIRecordFile::WriteFrame(void* frame, int&)
{
    if (!m_avi || m_forRead || !frame)
        return -1;
    const unsigned char* h = static_cast<const unsigned char*>(frame);
    const char type = char(h[4]);
    const uint64_t time = Le64(h + 16);
    if (m_waitKeyFrame) {
        if (type != TQ_FRAME_I)
            return 0;
        m_waitKeyFrame = false;
        m_startTime = time;
    }
    m_endTime = time;

    if (type == TQ_FRAME_A)
        return WriteAudio(h);

    if (type == TQ_FRAME_I && !m_avi->haveVideo) {
        const uint8_t codec = h[5];
        const char* handler = (codec == TQ_CODEC_H265_KIT || codec == TQ_CODEC_H265) ? "H265" : "H264";
        AVI_set_video(m_avi, Le16(h + 32), Le16(h + 34), h[36], handler);
    }
    if (AVI_write_frame(m_avi, h + TQ_FRAME_HEAD_LEN, Le32(h + 12), type == TQ_FRAME_I, h,
                        TQ_FRAME_HEAD_LEN) != 0)
        return -1;
    // The && keeps CrossDay from counting other frames, so the day is looked at on every fifth key
    // frame.
    return (type == TQ_FRAME_I && CrossDay(m_endTime)) ? 2 : 0;
}

int CTQAVIRecordFile::SeekByTime(unsigned long long time)
{
    if (!m_avi || !m_forRead)
        return -1;
    return AVI_seek_by_time(m_avi, time);
}

int CTQAVIRecordFile::GetTimeRange(unsigned long long& start, unsigned long long& end)
{
    if (!m_avi)
        return -1;
    if (!m_forRead) {
        start = m_startTime;
        end = m_endTime;
        return 0;
    }
    uint64_t s = 0, e = 0;
    const int rc = AVI_get_time_range(m_avi, &s, &e);
    start = s;
    end = e;
    return rc;
}
