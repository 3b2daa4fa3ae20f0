#include "PulseAudioPlay.h"

#include "G711.h"

#include <algorithm>
#include <cstring>

namespace {

double LevelOf(int volume)
{
    return std::clamp(volume / 100.0, 0.0, 1.0);
}

} // namespace

CPulseAudioPlay::CPulseAudioPlay(CPcmSink* sink) : m_sink(sink) {}

CPulseAudioPlay::~CPulseAudioPlay()
{
    Stop();
}

void CPulseAudioPlay::PieceDone(void* self)
{
    static_cast<CPulseAudioPlay*>(self)->m_nFree.fetch_add(1);
}

int CPulseAudioPlay::Start()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return StartLocked();
}

int CPulseAudioPlay::StartLocked()
{
    if (m_bPlaying)
        return 0;
    if (m_sink->Open(m_format, m_level, &CPulseAudioPlay::PieceDone, this) != 0)
        return -1;
    m_nFree = kPieces;
    m_bPlaying = true;
    return 0;
}

int CPulseAudioPlay::Stop()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    StopLocked();
    return 0;
}

void CPulseAudioPlay::StopLocked()
{
    if (m_bPlaying) {
        m_bPlaying = false;
        m_sink->Close(); // queued audio is dropped and no piece comes back later
        m_nFree = kPieces;
    }
    m_format = TQPcmFormat{};
    m_nCodec = 0;
    m_nPieceCodes = 0;
}

int CPulseAudioPlay::Update(__TQ_FRAME_S__* frame)
{
    if (!frame)
        return -1;
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (!m_bPlaying)
        return -1;
    // A header that cannot describe audio is refused before it touches the
    // running stream: restarting on it would leave the sound dead.
    TQPcmFormat format;
    format.sampleRate = frame->u.sampleRate;
    format.channels = frame->fpsOrChannels;
    if (!TQPcmFormatValid(format))
        return -1;

    if (m_nCodec == 0 || frame->codec != m_nCodec) {
        m_nPieceCodes = 0;
        if (frame->codec != TQ_ACODEC_G711A && frame->codec != TQ_ACODEC_G711U)
            return -1;
        m_nCodec = frame->codec;
    }
    // The decoded samples are always 16-bit, whatever the header's bits say;
    // the stream is made again only for a new rate or channel count.
    if (format.sampleRate != m_format.sampleRate || format.channels != m_format.channels) {
        const int codec = m_nCodec;
        StopLocked();
        m_format = format;
        if (StartLocked() != 0)
            return -1;
        m_nCodec = codec;
    }
    return DecodeAudioFrame(frame);
}

int CPulseAudioPlay::DecodeAudioFrame(const __TQ_FRAME_S__* frame)
{
    const uint32_t length = frame->length;
    const uint32_t packetLength = frame->extra;
    if (packetLength == 0 || length % packetLength != 0)
        return -1;
    if (length == 0)
        return 0;
    const unsigned char* payload = reinterpret_cast<const unsigned char*>(frame) + TQ_FRAME_HEAD_LEN;
    const uint32_t packets = length / packetLength;

    // A packet may start with the audio packet head: 00 01 and the number of
    // 16-bit words after it.
    auto codesOf = [packetLength](const unsigned char* p, uint32_t& count) {
        if (packetLength >= 4 && p[0] == 0 && p[1] == 1 &&
            uint32_t(p[2] | p[3] << 8) == (packetLength - 4) / 2) {
            count = packetLength - 4;
            return p + 4;
        }
        count = packetLength;
        return p;
    };

    if (packets > 1) {
        m_nPieceCodes = 0;
        for (uint32_t k = 0; k < packets; ++k) {
            uint32_t count = 0;
            const unsigned char* codes = codesOf(payload + size_t(k) * packetLength, count);
            // A device packet longer than a piece is played as several.
            for (uint32_t at = 0; at < count; at += kPieceCodes)
                if (PlayPiece(codes + at, int(std::min<uint32_t>(kPieceCodes, count - at))) != 0)
                    return -1;
        }
        return 0;
    }

    uint32_t count = 0;
    const unsigned char* codes = codesOf(payload, count);
    bool played = false;
    for (uint32_t at = 0; at < count;) {
        const uint32_t take = std::min<uint32_t>(count - at, uint32_t(kPieceCodes - m_nPieceCodes));
        std::memcpy(m_piece + m_nPieceCodes, codes + at, take);
        m_nPieceCodes += int(take);
        at += take;
        if (m_nPieceCodes == kPieceCodes) {
            m_nPieceCodes = 0;
            if (PlayPiece(m_piece, kPieceCodes) != 0)
                return -1; // the rest of the frame is dropped
            played = true;
        }
    }
    return played ? 0 : -1;
}

int CPulseAudioPlay::PlayPiece(const uint8_t* codes, int count)
{
    int free = m_nFree.load();
    do {
        if (free <= 0)
            return -1;
    } while (!m_nFree.compare_exchange_weak(free, free - 1));
    int bytes = 0;
    if (m_nCodec == TQ_ACODEC_G711A)
        g711a_Decode(codes, m_pcm, count, &bytes);
    else
        g711u_Decode(codes, m_pcm, count, &bytes);
    if (m_sink->Write(m_pcm, size_t(bytes)) != 0) {
        m_nFree.fetch_add(1);
        return -1;
    }
    return 0;
}

int CPulseAudioPlay::SetVolume_s(int volume)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (!m_bPlaying)
        return -1;
    // Applies at once, also while muted.
    m_nVolume = volume;
    m_level = LevelOf(volume);
    m_sink->SetLevel(m_level);
    return 0;
}

int CPulseAudioPlay::GetVolume_s()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return m_nVolume;
}

int CPulseAudioPlay::SetMute_s(bool mute)
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (!m_bPlaying)
        return -1;
    m_bMute = mute;
    m_level = mute ? 0.0 : LevelOf(m_nVolume);
    m_sink->SetLevel(m_level);
    return 0;
}

int CPulseAudioPlay::GetMute_s()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    return m_bMute ? 1 : 0;
}
