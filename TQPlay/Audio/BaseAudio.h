// Interface of an audio device: an output that plays the audio frames of a
// stream, or a capture that hands recorded frames to a callback.
#pragma once

#include "TQPlay.h"

class CBaseAudio {
public:
    CBaseAudio() = default;
    virtual ~CBaseAudio() = default;
    CBaseAudio(const CBaseAudio&) = delete;
    CBaseAudio& operator=(const CBaseAudio&) = delete;

    virtual int Start() = 0;
    virtual int Stop() = 0;
    // One audio frame; 0 when it was played, -1 when refused or only gathered.
    virtual int Update(__TQ_FRAME_S__* frame) = 0;

    virtual int SetVolume_s(int volume) { return -1; }
    virtual int GetVolume_s() { return -1; }
    virtual int SetMute_s(bool mute) { return -1; }
    virtual int GetMute_s() { return -1; }
    virtual void SetAudioCaptureConfig(AudioTalkConfig_t* config) {}
    virtual void RegisterCallback(int (*callback)(int, const char*, void*), void* user) {}

    // The decode callback a play instance stores with its output; nothing
    // calls it.
    TQPlayDecCallback m_pDecCallback = nullptr;
    void* m_pDecUser = nullptr;
};
