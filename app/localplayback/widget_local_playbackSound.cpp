// The sound of the local playback page: the bar's sound button opens or
// closes the selected window's sound and shows it, and the group opens every
// playing window's sound when several may sound at once.
#include "widget_local_playback.h"

#include "Widget_local_Playback_Video.h"
#include "widget_local_playback_p.h"

#include <Model_IconProvider.h>

#include <QIcon>
#include <QToolButton>

void widget_local_playback::changeSoundBtnStatus()
{
    const Widget_local_Playback_Video* w = selectedVideo();
    const bool playing = w && w->isPlaying();
    m_soundBtn->setIcon(QIcon(Model_IconProvider::GetByName(
        QLatin1String(playing && w->isSoundOpen() ? "playback-sound_on" : "playback-sound_off"))));
    m_soundBtn->setEnabled(playing);
}

void widget_local_playback::sound()
{
    Widget_local_Playback_Video* w = selectedVideo();
    if (!w)
        return;
    if (w->isSoundOpen())
        w->closeSound();
    else
        w->openSound();
    changeSoundBtnStatus();
}

void widget_local_playback::openAllChannelsSound()
{
    if (!LocalPlaybackPage::setting(&TQAppSettings::enableMultiSound))
        return;
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        if (w->isPlaying() && !w->isSoundOpen())
            w->openSound();
}

void widget_local_playback::closeAllChannelsSound()
{
    if (!LocalPlaybackPage::setting(&TQAppSettings::enableMultiSound))
        return;
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        if (w->isSoundOpen())
            w->closeSound();
}
