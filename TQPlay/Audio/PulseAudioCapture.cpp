/*
 * Cuts recorded PCM of any length into fixed pieces, codes them as A-law and hands out a frame for
 * every two packets. Start opens the source, whose thread then runs Delivered, CodePiece and the
 * frame callback in turn. Start and Stop share one mutex, the callback pair has another, and the
 * piece and frame buffers are left to the source's thread while it records.
 */
#include "PulseAudioCapture.h"

#include "G711.h"

#include <algorithm>
#include <chrono>
#include <cstring>

CPulseAudioCapture::CPulseAudioCapture(CPcmSource* source) : m_source(source) {}

CPulseAudioCapture::~CPulseAudioCapture()
{
    // The source must be closed before the buffers it delivers into go away.
    Stop();
}

void CPulseAudioCapture::SetAudioCaptureConfig(AudioTalkConfig_t* config)
{
    // Only the rate is taken: the capture records 16-bit mono, and its
    // frames are A-law whatever codec the configuration names.
    if (!config)
        return;
    tq_lock_guard<tq_mutex> lock(m_mutex);
    // Takes effect at the next Start, which checks the range. Stop resets the format, so the rate
    // has to be set again before a restart.
    m_format.sampleRate = config->sampleRate;
}

void CPulseAudioCapture::RegisterCallback(int (*callback)(int, const char*, void*), void* user)
{
    // Not m_mutex: Stop holds that while Close waits for the source's thread, which would then
    // block in CodePiece.
    tq_lock_guard<tq_mutex> lock(m_callbackMutex);
    m_pCallback = callback;
    m_pUser = user;
}

int CPulseAudioCapture::Start()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (m_bCapturing)
        return 0;
    if (!TQPcmFormatValid(m_format))
        return -1;
    // Audio from before a stop is not joined to what comes after it.
    m_nPcmBytes = 0;
    m_nPieces = 0;
    // Set before Open, since audio may arrive before Open returns.
    m_nFrameRate = m_format.sampleRate;
    if (m_source->Open(m_format, &CPulseAudioCapture::Delivered, this) != 0)
        return -1;
    m_bCapturing = true;
    return 0;
}

int CPulseAudioCapture::Stop()
{
    tq_lock_guard<tq_mutex> lock(m_mutex);
    if (m_bCapturing) {
        m_bCapturing = false;
        m_source->Close();
    }
    m_format = TQPcmFormat{};
    return 0;
}

void CPulseAudioCapture::Delivered(const void* pcm, size_t bytes, void* self)
{
    auto* c = static_cast<CPulseAudioCapture*>(self);
    const auto* in = static_cast<const unsigned char*>(pcm);
    auto* piece = reinterpret_cast<unsigned char*>(c->m_pcm);
    // The sound system hands over whatever it has; the frames need exact
    // pieces of 480 samples.
    while (bytes > 0) {
        // With 700 bytes gathered and 600 delivered, 260 complete the piece and 340 start the
        // next.
        const size_t take = std::min(bytes, size_t(kPieceBytes) - c->m_nPcmBytes);
        std::memcpy(piece + c->m_nPcmBytes, in, take);
        c->m_nPcmBytes += take;
        in += take;
        bytes -= take;
        if (c->m_nPcmBytes == size_t(kPieceBytes)) {
            c->m_nPcmBytes = 0;
            c->CodePiece();
        }
    }
}

void CPulseAudioCapture::CodePiece()
{
    unsigned char* packet = m_frame + TQ_FRAME_HEAD_LEN + m_nPieces * kPacketLength;
    // The audio packet head: 00 01 and the number of 16-bit words after it.
    packet[0] = 0x00;
    packet[1] = 0x01;
    // 480 code bytes are 240 words, low byte first, so the head reads 00 01 F0 00.
    packet[2] = uint8_t((kPacketLength - 4) / 2);
    packet[3] = uint8_t(((kPacketLength - 4) / 2) >> 8);
    int count = 0;
    g711a_Encode(m_pcm, packet + 4, kPieceBytes, &count);
    if (++m_nPieces < 2)
        return;
    m_nPieces = 0;

    const uint64_t now = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(
                                      std::chrono::system_clock::now().time_since_epoch())
                                      .count());
    __TQ_FRAME_S__ head{};
    std::memcpy(head.magic, TQ_FRAME_MAGIC, 4);
    head.type = TQ_FRAME_A;
    head.codec = TQ_ACODEC_G711A;
    head.seq = m_nSeq++;
    head.length = 2 * kPacketLength;
    head.time = now;
    head.timestamp = now;
    head.u.sampleRate = m_nFrameRate;
    head.fpsOrChannels = 1;
    head.bitsPerSample = 16;
    head.extra = kPacketLength;
    // Fills the space kept free in front of the two packets.
    std::memcpy(m_frame, &head, sizeof head);

    FrameCallback callback;
    void* user;
    {
        // Copied so that the callback runs without the lock and may register another. The old
        // callback can still run once after a change.
        tq_lock_guard<tq_mutex> lock(m_callbackMutex);
        callback = m_pCallback;
        user = m_pUser;
    }
    // A null user also suppresses the call. The next frame reuses m_frame, so the callback must
    // copy what it wants to keep.
    if (callback && user)
        callback(kFrameBytes, reinterpret_cast<const char*>(m_frame), user);
}
