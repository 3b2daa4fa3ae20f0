// CNetStreamPlay: sound. The decoding hands audio frames to the output
// while sound is on.
#include "NetStreamPlay.h"

#include "Audio/BaseAudio.h"

int CNetStreamPlay::OpenSound()
{
    // Under the queue mutex: the decode work item feeds the output under it,
    // so a start or stop never runs beside an Update.
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_bSoundOn.load())
        return 0;
    if (m_pAudio->Start() != 0)
        return -1;
    m_bSoundOn = true;
    return 0;
}

int CNetStreamPlay::CloseSound()
{
    tq_lock_guard<tq_mutex> lock(m_queueMutex);
    if (m_bSoundOn.load()) {
        m_bSoundOn = false;
        m_pAudio->Stop();
    }
    return 0;
}

int CNetStreamPlay::SetVolume_s(int volume)
{
    return m_pAudio->SetVolume_s(volume);
}

int CNetStreamPlay::GetVolume_s()
{
    return m_pAudio->GetVolume_s();
}

int CNetStreamPlay::SetMute_s(bool mute)
{
    return m_pAudio->SetMute_s(mute);
}

int CNetStreamPlay::GetMute_s()
{
    return m_pAudio->GetMute_s();
}
