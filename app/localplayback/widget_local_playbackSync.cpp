// The play controls of the local playback page and its synchronised group:
// the bar's play, pause, stop, slower and faster act on every window alone,
// or, with Synchronous ticked, on one group of all windows with files that
// the page starts, steers and stops; the ruler's pointers follow the played
// time, and a move on the ruler seeks the windows.
#include "widget_local_playback.h"

#include "Widget_local_Playback_Video.h"
#include "widget_Localplayback_timectrl.h"
#include "widget_local_playback_p.h"

#include <FileSearch.h>
#include <LocalPlaybackAdapter.h>
#include <PlaybackModes.h>
#include <TQSeam.h>
#include <TQTreeModel.h>
#include <TqCalendar.h>

#include <QCheckBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

// The adapter is asked from the seam on each call, not kept in a member.
LocalPlaybackAdapter& widget_local_playback::adapter()
{
    return TQSeam<LocalPlaybackAdapter>::one();
}

// Serves three cases: a running group goes back to normal speed, windows alone resume or start,
// and with Synchronous ticked a new group is built.
void widget_local_playback::play()
{
    if (m_group) {
        // Leaves pause, slow or fast; a group already at normal speed is left alone.
        if (m_groupMode != PlaybackModes::Normal)
            setGroupMode(PlaybackModes::Normal);
        return;
    }
    if (!m_synchronous->isChecked()) {
        for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
            // A window that is already playing, perhaps paused or at another speed, is resumed;
            // the others start, and a pointer is shown just for those that did.
            if (w->isPlaying())
                w->resume();
            else if (w->play(nullptr))
                m_ruler->ShowPointer(w->index(), true, false);
        }
        if (LocalPlaybackPage::setting(&TQAppSettings::autoOpenSound) && LocalPlaybackPage::setting(&TQAppSettings::enableMultiSound))
            openAllChannelsSound();
        return;
    }
    // A group needs at least one window that has both a channel and files; otherwise nothing is
    // created.
    const bool anyFiles = std::any_of(m_windows.cbegin(), m_windows.cend(), [this](const Widget_local_Playback_Video* w) {
        const QList<_Local_recfile_info_t>* files = m_model->getPlayingFileInfoForIndex(w->index());
        return w->getChannel() && files && !files->isEmpty();
    });
    if (!anyFiles)
        return;
    QTQUserParam user{};
    user.receiver = this;
    user.user = this;
    m_group = adapter().createGroup(m_groupHandle, &user);
    // On failure the handle is cleared too, so group and handle are null together and the next
    // play() starts afresh.
    if (!m_group) {
        m_groupHandle = nullptr;
        return;
    }
    // Every window is given the group's play instance before the group starts, so that they begin
    // together.
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->play(m_group->play);
    adapter().startGroup(m_groupHandle, m_group);
    m_groupMode = PlaybackModes::Normal;
    // The group has one common pointer, addressed as row 0.
    m_ruler->ShowPointer(0, true, true);
    m_pointerTimer->start();
    if (LocalPlaybackPage::setting(&TQAppSettings::autoOpenSound) && LocalPlaybackPage::setting(&TQAppSettings::enableMultiSound))
        openAllChannelsSound();
    changeSysBtnStatus(m_groupMode, true);
}

// Needs a running group, as it reads m_group->play; the callers test m_group first. The mode is
// stored before the buttons change because the speed text is taken from m_groupMode.
void widget_local_playback::setGroupMode(int mode)
{
    m_groupMode = mode;
    adapter().setPlayMode(m_groupHandle, reinterpret_cast<unsigned long>(m_group->play), mode, 0);
    changeSysBtnStatus(mode, true);
}

void widget_local_playback::changeSysBtnStatus(int mode, bool synchronised)
{
    QToolButton* const buttons[] = {m_play, m_pause, m_stop, m_back, m_forward, m_soundBtn};
    // Sets all six buttons to one state and the excepted one to the opposite. Normal calls
    // enable(true, m_play): five are on and Play is off; Stopped calls enable(false, m_play): just
    // Play is on.
    const auto enable = [&](bool on, QToolButton* except = nullptr) {
        for (QToolButton* b : buttons)
            b->setEnabled(b == except ? !on : on);
    };
    // Windows alone may each be in a different state, so the mode is ignored and the buttons are
    // all enabled.
    if (!synchronised) {
        enable(true);
        changeSoundBtnStatus();
        return;
    }
    if (mode == PlaybackModes::Normal)
        enable(true, m_play);
    else if (mode == PlaybackModes::Stopped)
        enable(false, m_play);
    else if (mode == PlaybackModes::Paused)
        enable(true, m_pause);
    else if (PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode))
        enable(true);
    updateSpeedStatus(mode, true);
    // Runs last, since enable() also switched the sound button, which depends on the selected
    // window playing.
    changeSoundBtnStatus();
}

void widget_local_playback::pause()
{
    if (m_group) {
        setGroupMode(PlaybackModes::Paused);
        return;
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->pause();
}

void widget_local_playback::fast()
{
    if (m_group) {
        // The next step is counted from the group's current mode, so repeated clicks go on from
        // one another.
        setGroupMode(PlaybackModes::groupFaster(m_groupMode));
        return;
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->fast();
}

void widget_local_playback::slow()
{
    if (m_group) {
        setGroupMode(PlaybackModes::groupSlower(m_groupMode));
        return;
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->slow();
}

QString widget_local_playback::speedText() const
{
    return m_speed->text();
}

void widget_local_playback::updateSpeedStatus(int mode, bool synchronised)
{
    // For a group the mode argument is not used: the text comes from m_groupMode. For windows
    // alone it belongs to the selected window and is blank while that one is not playing.
    if (synchronised || m_group) {
        m_speed->setText(PlaybackModes::speedText(m_groupMode));
        return;
    }
    const Widget_local_Playback_Video* current = selectedVideo();
    m_speed->setText(current && current->isPlaying() ? PlaybackModes::speedText(mode) : QString());
}

void widget_local_playback::stop()
{
    if (m_group) {
        // The group is stopped before it is destroyed, and both members are cleared so that no
        // later call reaches it.
        adapter().stopGroup(m_groupHandle, m_group);
        adapter().destroyGroup(m_groupHandle, m_group);
        m_group = nullptr;
        m_groupHandle = nullptr;
        m_groupMode = PlaybackModes::Stopped;
        m_ruler->ShowPointer(0, false, true);
    }
    for (Widget_local_Playback_Video* w : std::as_const(m_windows)) {
        w->stop();
        m_ruler->ShowPointer(w->index(), false, false);
    }
    m_pointerTimer->stop();
    m_speed->clear();
    // m_group is null by now, so the buttons take the state of windows alone.
    changeSysBtnStatus(PlaybackModes::Stopped, false);
}

void widget_local_playback::changePlayPos(const QTime& time, int row)
{
    // A bar can be used before any day was chosen: nothing to seek in.
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid() || !time.isValid())
        return;
    // The ruler's time is put on the chosen day as UTC, without a shift: 10:30 on the ruler stays
    // 10:30.
    const QDateTime at(day, time, Qt::UTC);
    if (m_group) {
        // The group is halted while its windows seek and then started again, so they go on
        // together from the new time; it is not destroyed.
        adapter().stopGroup(m_groupHandle, m_group);
        for (Widget_local_Playback_Video* w : std::as_const(m_windows))
            if (w->getChannel())
                w->seek(at);
        adapter().startGroup(m_groupHandle, m_group);
        m_ruler->SetPointerPos(row, time);
        return;
    }
    // value() gives null for a row outside the list, so such a row does nothing. The pointer moves
    // only if the seek succeeded.
    Widget_local_Playback_Video* w = m_windows.value(row);
    if (w && w->getChannel() && w->seek(at))
        m_ruler->SetPointerPos(row, time);
}

void widget_local_playback::changeSysPointerTimer()
{
    if (m_group) {
        const uint64_t at = adapter().curPlayedTime(m_groupHandle, reinterpret_cast<unsigned long>(m_group->play));
        // Zero means there is no played time yet; the pointer stays where it is.
        if (at == 0)
            return;
        const QTime t = FileSearch::changeQuint64ToTime(at).time();
        m_ruler->SetPointerPos(0, t);
    }
}

void widget_local_playback::updateTimeposForPlayRes(const QTime& time)
{
    // Windows alone report their own time every second.
    if (auto* w = qobject_cast<Widget_local_Playback_Video*>(sender()))
        m_ruler->SetPointerPos(w->index(), time);
}

void widget_local_playback::playStatusChangeRes(bool playing)
{
    // One window's stop does not end playback: if window 0 stops while window 2 plays, isPlaying()
    // keeps this true, and the calendar and Synchronous stay locked.
    const bool any = playing || isPlaying();
    m_synchronous->setEnabled(!any);
    m_calendar->setEnabled(!any);
    if (!any) {
        m_pointerTimer->stop();
        for (Widget_local_Playback_Video* w : std::as_const(m_windows))
            if (!w->getChannel())
                w->showVideoCtrlBar(false);
    }
    changeSoundBtnStatus();
}

// Ticking starts nothing; it just sets the buttons for the mode. After a stop m_groupMode is
// Stopped, so ticking leaves only Play enabled, and play() then builds the group.
void widget_local_playback::sysCheckChanged(int state)
{
    const bool on = state == Qt::Checked;
    for (Widget_local_Playback_Video* w : std::as_const(m_windows))
        w->changeBtnStatus(0, on);
    changeSysBtnStatus(m_groupMode, on);
}
