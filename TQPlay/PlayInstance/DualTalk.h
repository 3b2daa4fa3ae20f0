// Two-way talk instance (kind 3): plays the audio the device sends and hands
// the operator's microphone, as talk audio frames, to a registered callback.
// It has no view, no pacing and no sound switch: the device's audio plays
// while talk is started.
#pragma once

#include "PlayInstance.h"

#include <memory>

class CBaseAudio;

class CDualTalk : public CPlayInstance {
public:
    CDualTalk();
    ~CDualTalk() override;

    // Audio frames only, whole, each played at once on the caller's thread;
    // 0 even when the output is stopped and drops it.
    int InputNetFrame(__TQ_FRAME_S__* frame, int length) override;
    int StartDualTalk(AudioTalkConfig_t* config) override;
    // Returns once no microphone frame can reach the callback any more.
    int StopDualTalk() override;
    // Frames recorded before the call are not sent; the callback runs on the
    // capture's thread and must only hand the frame over.
    int RegisterSetDualCallback(TQPlayDualCallback callback, void* user) override;

private:
    std::unique_ptr<CBaseAudio> m_pOutput;
    std::unique_ptr<CBaseAudio> m_pCapture;
};
