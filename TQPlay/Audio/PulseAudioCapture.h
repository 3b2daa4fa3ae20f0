// Records the microphone for two-way talk: the recorded 16-bit PCM is cut
// into pieces of 960 bytes, each piece is coded as one A-law packet, and two
// packets make a talk audio frame of 1008 bytes for the frame callback, which
// runs on the source's thread.
#pragma once

#include "BaseAudio.h"
#include "PcmDevice.h"
#include "Threadpool/tq_sync.h"

#include <memory>

class CPulseAudioCapture : public CBaseAudio {
public:
    static constexpr int kPieceBytes = 960;
    static constexpr int kPacketLength = 4 + kPieceBytes / 2;
    static constexpr int kFrameBytes = TQ_FRAME_HEAD_LEN + 2 * kPacketLength;

    // Takes the source.
    explicit CPulseAudioCapture(CPcmSource* source);
    ~CPulseAudioCapture() override;

    int Start() override;
    // Returns once the frame callback can no longer run.
    int Stop() override;
    int Update(__TQ_FRAME_S__*) override { return -1; }
    void SetAudioCaptureConfig(AudioTalkConfig_t* config) override;
    void RegisterCallback(int (*callback)(int, const char*, void*), void* user) override;

private:
    using FrameCallback = int (*)(int, const char*, void*);

    static void Delivered(const void* pcm, size_t bytes, void* self);
    void CodePiece();

    std::unique_ptr<CPcmSource> m_source;

    tq_mutex m_mutex; // start, stop and the format
    bool m_bCapturing = false;
    TQPcmFormat m_format;

    tq_mutex m_callbackMutex; // the pair below; taken on the source's thread
    FrameCallback m_pCallback = nullptr;
    void* m_pUser = nullptr;

    // The source's thread alone touches these while capturing.
    uint32_t m_nFrameRate = 8000;
    int16_t m_pcm[kPieceBytes / 2];
    size_t m_nPcmBytes = 0;
    unsigned char m_frame[kFrameBytes];
    int m_nPieces = 0;
    uint32_t m_nSeq = 0;
};
