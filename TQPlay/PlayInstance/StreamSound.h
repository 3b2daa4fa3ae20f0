// The sound of a stream play instance: its audio output and whether it
// plays. Opening and closing take the instance's queue mutex, under which the
// decode work item feeds the output, so that a start or stop never runs
// beside a feed; whether it is on may be read without it.
#pragma once

#include "TQPlay.h"
#include "Threadpool/tq_sync.h"

#include <atomic>
#include <memory>

class CBaseAudio;

class CStreamSound {
public:
    explicit CStreamSound(tq_mutex& queueMutex);
    ~CStreamSound();
    CStreamSound(const CStreamSound&) = delete;
    CStreamSound& operator=(const CStreamSound&) = delete;

    // 0 when the sound plays (already, or from now), -1 when the output
    // would not start.
    int Open();
    void Close();
    bool IsOn() const { return m_on.load(); }
    // One audio frame, played while the sound is on; queue mutex held.
    void FeedLocked(__TQ_FRAME_S__* frame);

    int SetVolume(int volume);
    int Volume();
    int SetMute(bool mute);
    int Mute();
    // Kept with the output, which reports nothing to it.
    void SetDecCallback(TQPlayDecCallback callback, void* user);

private:
    tq_mutex& m_queueMutex;
    std::unique_ptr<CBaseAudio> m_output;
    std::atomic<bool> m_on{false};
};
