/*
 * Opens, closes and mutes one window's sound and keeps its button in step. m_on is the operator's
 * wish, changed by open() and close() alone; m_playing also follows mute() and unmute(), so wished
 * but not playing means muted. open() and close() are handed the play, while the slots ask
 * m_current for it and do nothing when it is empty.
 */
#include "PlaybackSound.h"

#include "PlaybackAdapter.h"

#include <DevMsgDistributor.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQSeam.h>

#include <QIcon>
#include <QToolButton>

namespace
{
// Only the opening goes through the hub; close() and mute() call the adapter directly.
void openSoundOf(const PlaybackPlay& play)
{
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        hub->openSound(play.connection, play.play, 1);
    else
        TQSeam<PlaybackAdapter>::one().openSound(play.connection, play.play);
}
} // namespace

PlaybackSound::PlaybackSound(QToolButton* button, std::function<PlaybackPlay()> current, QObject* parent)
    : QObject(parent), m_button(button), m_current(std::move(current))
{
}

void PlaybackSound::showPlaying(bool playing)
{
    m_playing = playing;
    m_button->setIcon(QIcon(Model_IconProvider::GetByName(playing ? "playback-sound_on" : "playback-sound_off")));
}

// The unique connection keeps a second open() without a close() between from connecting mute()
// twice.
void PlaybackSound::open(const PlaybackPlay& play)
{
    openSoundOf(play);
    m_on = true;
    showPlaying(true);
    // Connected only now, so the hub's request of this very opening does not
    // close it again.
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        connect(hub, &DevMsgDistributor::closeSoundRequest, this, &PlaybackSound::mute, Qt::UniqueConnection);
}

void PlaybackSound::close(const PlaybackPlay& play)
{
    showPlaying(false);
    TQSeam<PlaybackAdapter>::one().closeSound(play.connection, play.play);
    m_on = false;
    // Once the sound is no longer wished, the hub's requests do not concern this window until the
    // next open().
    if (DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor())
        disconnect(hub, &DevMsgDistributor::closeSoundRequest, this, &PlaybackSound::mute);
}

void PlaybackSound::mute()
{
    if (!m_playing)
        return;
    const PlaybackPlay play = m_current();
    if (!play)
        return;
    TQSeam<PlaybackAdapter>::one().closeSound(play.connection, play.play);
    showPlaying(false);
}

void PlaybackSound::unmute()
{
    if (!m_on || m_playing)
        return;
    const PlaybackPlay play = m_current();
    if (!play)
        return;
    // The hub is still connected here, unlike at a first open(). m_playing stays false until the
    // next line, so a request that comes in during the opening makes mute() return at once; the
    // order of the two lines matters.
    openSoundOf(play);
    showPlaying(true);
}

void PlaybackSound::setVolume(int value)
{
    const PlaybackPlay play = m_current();
    if (value < 0 || value > 100 || !play)
        return;
    TQSeam<PlaybackAdapter>::one().setVolume(play.connection, play.play, value);
}
