#include "DualTalk.h"

#include "Audio/AudioCaptureFactory.h"
#include "Audio/AudioOutputFactory.h"
#include "Audio/BaseAudio.h"

#include <cstring>

CDualTalk::CDualTalk()
    : CPlayInstance(TQPLAY_DUAL_TALK), m_pOutput(TQCreateAudioOutput()),
      m_pCapture(TQCreateAudioCapture())
{
}

CDualTalk::~CDualTalk()
{
    CDualTalk::StopDualTalk();
}

int CDualTalk::InputNetFrame(__TQ_FRAME_S__* frame, int length)
{
    // The output reads the payload by the header's length: the header must
    // be whole and its length must fit what was handed over.
    if (!frame || length < TQ_FRAME_HEAD_LEN || std::memcmp(frame->magic, TQ_FRAME_MAGIC, 4) != 0 ||
        frame->type != TQ_FRAME_A || uint64_t(TQ_FRAME_HEAD_LEN) + frame->length > uint64_t(length))
        return -1;
    m_pOutput->Update(frame);
    return 0;
}

int CDualTalk::StartDualTalk(AudioTalkConfig_t* config)
{
    m_pCapture->SetAudioCaptureConfig(config);
    if (m_pOutput->Start() != 0)
        return -1;
    return m_pCapture->Start() == 0 ? 0 : -1;
}

int CDualTalk::StopDualTalk()
{
    m_pCapture->Stop();
    m_pOutput->Stop();
    return 0;
}

int CDualTalk::RegisterSetDualCallback(TQPlayDualCallback callback, void* user)
{
    m_pCapture->RegisterCallback(callback, user);
    return 0;
}
