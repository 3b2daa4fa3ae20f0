/*
 * Switches the sound of the page's windows and sets the sound button's icon. toggleAll goes by
 * m_allOn, its own memory of the last switch, while openAll and closeAll ask each window for its
 * state and leave the button and m_allOn as they are. showSelected reads the selected window when
 * called, so it has to be called again after the selection or the play changes.
 */
#include "PlaybackPageSound.h"

#include "TqIndexObject.h"
#include "Widget_Playback_Video.h"

#include <LiveEdition.h>
#include <Model_IconProvider.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>

#include <QIcon>
#include <QToolButton>

namespace
{
bool severalSoundsAtOnce()
{
    // Without settings the answer is no, and openAll and closeAll then do nothing.
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && s->enableMultiSound.value();
}

QIcon soundIcon(bool on)
{
    return QIcon(Model_IconProvider::GetByName(on ? "playback-sound_on" : "playback-sound_off"));
}
} // namespace

PlaybackPageSound::PlaybackPageSound(QToolButton* button, const QVector<Widget_Playback_Video*>& windows,
                                     const TqIndexObject* selection)
    : m_button(button), m_windows(windows), m_selection(selection)
{
}

void PlaybackPageSound::toggleAll()
{
    if (m_allOn) {
        m_button->setIcon(soundIcon(false));
        for (Widget_Playback_Video* w : m_windows)
            w->closeSound();
        m_allOn = false;
        return;
    }
    m_button->setIcon(soundIcon(true));
    for (Widget_Playback_Video* w : m_windows) {
        w->openSound();
        w->setSelected(true);
    }
    m_allOn = true;
}

void PlaybackPageSound::openAll()
{
    if (!severalSoundsAtOnce())
        return;
    for (Widget_Playback_Video* w : m_windows)
        if (!w->isOpenSound())
            w->openSound();
}

void PlaybackPageSound::closeAll()
{
    if (!severalSoundsAtOnce())
        return;
    for (Widget_Playback_Video* w : m_windows)
        if (w->isOpenSound())
            w->closeSound();
}

void PlaybackPageSound::showSelected()
{
    if (LiveEdition::brelvane())
        return;
    const Widget_Playback_Video* selected = m_selection->m_selected;
    // No selected window, or a play ID of 0, counts as not playing: the icon goes off and the
    // button is disabled.
    const bool plays = selected && selected->getPlayID();
    m_button->setIcon(soundIcon(plays && selected->isOpenSound()));
    m_button->setEnabled(plays);
}

void PlaybackPageSound::showOff() { m_button->setIcon(soundIcon(false)); }
