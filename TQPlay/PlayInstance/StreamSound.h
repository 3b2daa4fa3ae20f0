// The sound of a stream play instance: its audio output and whether it
// plays. Opening, closing and feeding run under the instance's queue mutex,
// which the caller holds, so that a start or stop never runs beside a feed;
// whether it is on may be read without it.
#pragma once

#include "TQPlay.h"

#include <atomic>
#include <memory>

class CBaseAudio;

class CStreamSound {
public:
    CStreamSound();
    ~CStreamSound();
    CStreamSound(const CStreamSound&) = delete;
    CStreamSound& operator=(const CStreamSound&) = delete;

    // 0 when the sound plays (already, or from now), -1 when the output
    // would not start.
    int OpenLocked();
    void CloseLocked();
    bool IsOn() const { return m_on.load(); }
    // One audio frame, played while the sound is on.
    void FeedLocked(__TQ_FRAME_S__* frame);

    int SetVolume(int volume);
    int Volume();
    int SetMute(bool mute);
    int Mute();
    // Kept with the output, which reports nothing to it.
    void SetDecCallback(TQPlayDecCallback callback, void* user);

private:
    std::unique_ptr<CBaseAudio> m_output;
    std::atomic<bool> m_on{false};
};
