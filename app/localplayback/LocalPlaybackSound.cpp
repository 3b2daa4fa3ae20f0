/*
 * Keeps the operator's wish for sound apart from whether sound is really open. Opening sets both,
 * closing clears both, and muting clears only the open state, which is how unmuting knows what to
 * give back. The play is asked for afresh at each operation, and without one nothing changes, not
 * even the wish. The window listens to the hub's close request only while its sound is open.
 */
#include "LocalPlaybackSound.h"

#include <DevMsgDistributor.h>
#include <LocalPlaybackAdapter.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

#include <QIcon>
#include <QToolButton>

namespace
{
QIcon localSoundIcon(const char* name) { return QIcon(Model_IconProvider::GetByName(QString::fromLatin1(name))); }
} // namespace

LocalPlaybackSound::LocalPlaybackSound(QToolButton* button, std::function<LocalPlay()> current, QObject* parent)
    : QObject(parent), m_button(button), m_current(std::move(current))
{
}

void LocalPlaybackSound::open()
{
    const LocalPlay play = m_current();
    if (!play)
        return;
    TQSeam<LocalPlaybackAdapter>::one().openSound(play.handle, play.play);
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    // Without several sounds at once every other player mutes; this one
    // listens only afterwards, so the request does not close it again.
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    // Missing settings count as one sound at a time.
    if (hub && !(s && s->enableMultiSound.value()))
        hub->closeSound();
    m_wanted = true;
    m_open = true;
    m_button->setIcon(localSoundIcon("playback-sound_on"));
    // open() may be called while the sound is already open; the unique connection keeps one
    // request from calling mute() twice.
    if (hub)
        connect(hub, &DevMsgDistributor::closeSoundRequest, this, &LocalPlaybackSound::mute, Qt::UniqueConnection);
    emit changed();
}

void LocalPlaybackSound::close()
{
    const LocalPlay play = m_current();
    if (!play)
        return;
    m_button->setIcon(localSoundIcon("playback-sound_off"));
    TQSeam<LocalPlaybackAdapter>::one().closeSound(play.handle, play.play);
    m_open = false;
    m_wanted = false;
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &LocalPlaybackSound::mute);
    emit changed();
}

void LocalPlaybackSound::toggle()
{
    // Decided by the wish, not by what is heard: a muted window whose sound is wished is switched
    // off here.
    if (m_wanted)
        close();
    else
        open();
}

void LocalPlaybackSound::mute()
{
    const LocalPlay play = m_current();
    if (!play || !m_wanted || !m_open)
        return;
    TQSeam<LocalPlaybackAdapter>::one().closeSound(play.handle, play.play);
    m_open = false;
    // Being muted, it needs no further requests; unmute() goes through open(), which connects
    // again.
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &LocalPlaybackSound::mute);
    emit changed();
}

void LocalPlaybackSound::unmute()
{
    const LocalPlay play = m_current();
    if (!play || !m_wanted || m_open)
        return;
    // Taking the full path means the other players are muted here too, unless several sounds are
    // allowed.
    open();
}

void LocalPlaybackSound::setVolume(int value)
{
    const LocalPlay play = m_current();
    // Both 0 and 100 are accepted. The wish is enough, so a muted window still passes its volume
    // on.
    if (value < 0 || value > 100 || !play || !m_wanted)
        return;
    TQSeam<LocalPlaybackAdapter>::one().setVolume(play.handle, play.play, value);
}
