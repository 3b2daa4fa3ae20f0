/*
 * Drives one audio output, made with the object and started and stopped as often as needed. Open
 * and Close switch it under the borrowed queue mutex, which FeedLocked's caller already holds;
 * volume, mute and the decode callback reach the output without it.
 */
#include "StreamSound.h"

#include "Audio/AudioOutputFactory.h"
#include "Audio/BaseAudio.h"

CStreamSound::CStreamSound(tq_mutex& queueMutex)
    : m_queueMutex(queueMutex), m_output(TQCreateAudioOutput())
{
}

CStreamSound::~CStreamSound() = default;

int CStreamSound::Open()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_on.load())
        return 0;
    if (m_output->Start() != 0)
        return -1;
    // Set only after a successful start, so a failed one leaves the sound off and a later Open
    // tries again.
    m_on = true;
    return 0;
}

void CStreamSound::Close()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (!m_on.load())
        return;
    m_on = false;
    m_output->Stop();
}

void CStreamSound::FeedLocked(__TQ_FRAME_S__* frame)
{
    if (m_on.load())
        m_output->Update(frame);
}

int CStreamSound::SetVolume(int volume)
{
    return m_output->SetVolume_s(volume);
}

int CStreamSound::Volume()
{
    return m_output->GetVolume_s();
}

int CStreamSound::SetMute(bool mute)
{
    return m_output->SetMute_s(mute);
}

int CStreamSound::Mute()
{
    return m_output->GetMute_s();
}

void CStreamSound::SetDecCallback(TQPlayDecCallback callback, void* user)
{
    m_output->m_pDecCallback = callback;
    m_output->m_pDecUser = user;
}
