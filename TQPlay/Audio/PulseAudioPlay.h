// Plays the G.711 audio frames of a stream on a PCM sink: small frames are
// gathered into pieces of 480 codes, each piece is decoded to 16-bit PCM and
// queued, at most ten pieces at a time; a piece is free again once the sound
// system has taken it. Nothing here waits for the sound system but Start.
#pragma once

#include "BaseAudio.h"
#include "PcmDevice.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <memory>

class CPulseAudioPlay : public CBaseAudio {
public:
    static constexpr int kPieces = 10;
    static constexpr int kPieceCodes = 480;

    // Takes the sink.
    explicit CPulseAudioPlay(CPcmSink* sink);
    ~CPulseAudioPlay() override;

    int Start() override;
    int Stop() override;
    int Update(__TQ_FRAME_S__* frame) override;
    int SetVolume_s(int volume) override;
    int GetVolume_s() override;
    int SetMute_s(bool mute) override;
    int GetMute_s() override;

private:
    static void PieceDone(void* self);
    int StartLocked();
    void StopLocked();
    int DecodeAudioFrame(const __TQ_FRAME_S__* frame);
    // Decodes up to one piece of codes and queues it; -1 when no piece is
    // free or the sink refuses it.
    int PlayPiece(const uint8_t* codes, int count);

    std::unique_ptr<CPcmSink> m_sink;
    std::atomic<int> m_nFree{kPieces}; // pieces not queued on the sink

    // Calls come from the frame path and from the application's thread;
    // the mutex keeps a format restart, a stop and a volume change apart.
    // The sink's own thread never takes it.
    tq_mutex m_mutex;
    bool m_bPlaying = false;
    bool m_bMute = false;
    int m_nVolume = 50;
    // The level the stream plays at: full until a volume or mute is set,
    // then kept for every stream made later.
    double m_level = 1.0;
    TQPcmFormat m_format;
    int m_nCodec = 0; // 0 none, else the codec byte of the frames
    uint8_t m_piece[kPieceCodes];
    int m_nPieceCodes = 0;
    int16_t m_pcm[kPieceCodes];
};
