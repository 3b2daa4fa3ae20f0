// A local playback window's sound: opened and closed by the operator, and
// muted while another window or player takes the sound, through the
// message hub.
#include "Widget_local_Playback_Video.h"

#include <DevMsgDistributor.h>
#include <LocalPlaybackAdapter.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QIcon>
#include <QToolButton>

// Opens the sound of the running play and records two things: m_soundWanted, the operator's wish,
// and m_soundOpen, whether it is heard now. A mute by another player clears only the second.
void Widget_local_Playback_Video::openSound()
{
    if (!m_handle || !m_play)
        return;
    adapter().openSound(m_handle, m_play);
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    // Without several sounds at once every other player mutes; this one
    // listens only afterwards, so the request does not close it again.
    const TQAppSettings* s = settings();
    if (hub && !(s && s->enableMultiSound.value()))
        hub->closeSound();
    m_soundWanted = true;
    m_soundOpen = true;
    m_buttons[Sound]->setIcon(icon("playback-sound_on"));
    // The unique connection keeps a repeated call from attaching the slot twice.
    if (hub)
        connect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_local_Playback_Video::closeSoundSwitchVideo,
                Qt::UniqueConnection);
    emit soundStateChanged();
}

// Drops the wish along with the sound, so openSoundSwitchVideo() will not bring it back. Without a
// play it does nothing, which is why stop() calls it before the handle is cleared.
void Widget_local_Playback_Video::closeSound()
{
    if (!m_handle || !m_play)
        return;
    m_buttons[Sound]->setIcon(icon("playback-sound_off"));
    adapter().closeSound(m_handle, m_play);
    m_soundOpen = false;
    m_soundWanted = false;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this,
                   &Widget_local_Playback_Video::closeSoundSwitchVideo);
    emit soundStateChanged();
}

// Only m_soundOpen is cleared; the wish and the button's icon stay. The window also stops
// listening to the hub until openSound() connects it again.
void Widget_local_Playback_Video::closeSoundSwitchVideo()
{
    if (!m_handle || !m_play || !m_soundWanted || !m_soundOpen)
        return;
    adapter().closeSound(m_handle, m_play);
    m_soundOpen = false;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this,
                   &Widget_local_Playback_Video::closeSoundSwitchVideo);
    emit soundStateChanged();
}

// Acts only on a window muted by closeSoundSwitchVideo(): wish set, sound not open. After
// closeSound() the wish is gone and the call returns.
void Widget_local_Playback_Video::openSoundSwitchVideo()
{
    if (!m_handle || !m_play || !m_soundWanted || m_soundOpen)
        return;
    const bool wanted = m_soundWanted;
    openSound();
    m_soundWanted = wanted;
}

// Toggles on the wish, not on what is heard: a click on a window muted for another one clears its
// wish.
void Widget_local_Playback_Video::sound()
{
    if (!m_play)
        return;
    if (m_soundWanted)
        closeSound();
    else
        openSound();
    setSelected(true);
}

// Takes 0 to 100 inclusive; a value such as 101 is ignored, not clamped. The wish is tested rather
// than the open state, so a muted window still passes its volume on.
void Widget_local_Playback_Video::setSoundValue(int value)
{
    if (value < 0 || value > 100 || !m_handle || !m_play || !m_soundWanted)
        return;
    adapter().setVolume(m_handle, m_play, value);
}
