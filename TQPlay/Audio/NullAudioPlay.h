// An audio output without a device: starts, accepts every frame and drops it.
// Play instances get it when no real output is installed.
#pragma once

#include "BaseAudio.h"

#include <atomic>

class CNullAudioPlay : public CBaseAudio {
public:
    int Start() override
    {
        m_bPlaying = true;
        return 0;
    }
    int Stop() override
    {
        m_bPlaying = false;
        return 0;
    }
    int Update(__TQ_FRAME_S__*) override { return m_bPlaying ? 0 : -1; }
    int SetVolume_s(int volume) override
    {
        if (!m_bPlaying)
            return -1;
        m_nVolume = volume;
        return 0;
    }
    int GetVolume_s() override { return m_nVolume; }
    int SetMute_s(bool mute) override
    {
        if (!m_bPlaying)
            return -1;
        m_bMute = mute;
        return 0;
    }
    int GetMute_s() override { return m_bMute; }

private:
    std::atomic<bool> m_bPlaying{false};
    std::atomic<bool> m_bMute{false};
    std::atomic<int> m_nVolume{50};
};
