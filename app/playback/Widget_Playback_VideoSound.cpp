// A remote playback window's sound: opened and closed by the operator, and
// muted while another window or player takes the sound, through the
// message hub when there is one.
#include "Widget_Playback_Video.h"


#include <DevMsgDistributor.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>

#include <QIcon>
#include <QToolButton>

// m_soundOn holds the operator's choice and m_soundPlaying whether the sound is open right now;
// both are set here. A channel without its device ends the call silently, while a window with no
// channel or no playback opens nothing but still emits soundStateChanged.
void Widget_Playback_Video::openSound()
{
    TQDevice* d = device();
    if (m_channel && !d)
        return;
    if (m_channel && m_playback) {
        DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
        const unsigned long play = playHandle();
        if (hub)
            hub->openSound(d->devConnection(), play, 1);
        else
            adapter().openSound(d->devConnection(), play);
        m_soundOn = true;
        m_soundPlaying = true;
        m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_on")));
        // Connected only now, so the hub's request of this very opening
        // does not close it again.
        if (hub)
            connect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_Playback_Video::closeSoundSwitchVideo,
                    Qt::UniqueConnection);
    }
    emit soundStateChanged();
}

// Closes through the adapter even when the hub did the opening. The hub connection goes too, so a
// later close request no longer reaches a window the operator has silenced.
void Widget_Playback_Video::closeSound()
{
    TQDevice* d = device();
    if (m_channel && !d)
        return;
    if (m_channel && m_playback) {
        m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
        adapter().closeSound(d->devConnection(), playHandle());
        m_soundOn = false;
        m_soundPlaying = false;
        if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
            disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &Widget_Playback_Video::closeSoundSwitchVideo);
    }
    emit soundStateChanged();
}

void Widget_Playback_Video::sound()
{
    setSelected(true);
    if (m_soundOn)
        closeSound();
    else
        openSound();
}

// Mutes for another player: m_soundOn stays set, which is what lets openSoundSwitchVideo bring the
// sound back, and no soundStateChanged is emitted.
void Widget_Playback_Video::closeSoundSwitchVideo()
{
    TQDevice* d = device();
    if (!m_soundPlaying || !d || !m_playback)
        return;
    adapter().closeSound(d->devConnection(), playHandle());
    m_soundPlaying = false;
    m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
}

// Reopens only a sound that is on but muted; one the operator closed stays closed.
void Widget_Playback_Video::openSoundSwitchVideo()
{
    TQDevice* d = device();
    if (!m_soundOn || m_soundPlaying || !d || !m_playback)
        return;
    // The hub connection made by openSound is still in place here. A close request arriving during
    // this call finds m_soundPlaying still false and is ignored, so the flag must be set after the
    // opening.
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->openSound(d->devConnection(), playHandle(), 1);
    else
        adapter().openSound(d->devConnection(), playHandle());
    m_soundPlaying = true;
    m_soundCtl.button->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_on")));
}

void Widget_Playback_Video::setSoundValue(int value)
{
    TQDevice* d = device();
    // A value out of range is dropped, not clamped: 101 leaves the volume as it was.
    if (value < 0 || value > 100 || !d || !m_playback)
        return;
    adapter().setVolume(d->devConnection(), playHandle(), value);
}
