// The play controls of the playback page and its synchronised group: the
// bar's play, pause, stop, slower and faster act on every window alone, or,
// with Synchronous ticked, on one group of one device's channels that the
// page starts, steers and stops; the ruler's pointer follows the group's
// played time, and a move on the ruler repositions the windows.
#include "Widget_Playback.h"

#include "PlaybackAdapter.h"
#include "PlaybackModes.h"
#include "PlaybackRecord.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"

#include <CXmlLanguage.h>
#include <FileSearch.h>
#include <LiveEdition.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <QTQAdapterRecords.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>
#include <TqCalendar.h>
#include <Widget_MainView.h>
#include <Window_Base.h>

#include <QCheckBox>
#include <QIcon>
#include <QLabel>
#include <QTimer>
#include <QToolButton>

namespace
{
// Gives false when no settings object is available, so a missing configuration leaves the sound
// closed.
bool autoOpenSound()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && s->autoOpenSound.value();
}

} // namespace

PlaybackAdapter& Widget_Playback::adapter() { return TQSeam<PlaybackAdapter>::one(); }

// Ticking or unticking only changes the windows' and the bar's buttons. It neither builds nor ends
// a group: play() builds one and stop() ends it, so a group that already runs stays in charge
// after the box is unticked.
void Widget_Playback::sysCheckChanged(int state)
{
    m_synchronised = state == Qt::Checked;
    for (Widget_Playback_Video* w : m_windows)
        w->changeBtnStatus(0, m_synchronised);
    if (m_synchronised) {
        changeSysBtnStatus(m_groupMode, true);
    } else {
        for (QToolButton* b : {m_btnPlay, m_btnPause, m_btnStop, m_btnBack, m_btnForward, m_btnSound})
            b->setEnabled(true);
    }
}

bool Widget_Playback::anyPlayback() const
{
    for (const Widget_Playback_Video* w : m_windows)
        if (w->getPlayID())
            return true;
    return false;
}

// A group counts as playing by its mere existence, even when none of its windows holds a play ID.
bool Widget_Playback::isPlaying() const { return m_group || anyPlayback(); }

// Three cases follow. Without a group and without the tick, each window plays alone; without a
// group but with the tick, one is built; with a group, Play only brings it back to normal speed,
// whatever the box says now.
void Widget_Playback::play()
{
    // In one edition live view and playback exclude each other.
    if (LiveEdition::brelvane()) {
        for (QWidget* page : Window_Base::pageRegister()) {
            // The register holds pages as plain widgets, so both the cast and the object name must
            // match before a page's previews are stopped.
            auto* live = qobject_cast<Widget_MainView*>(page);
            if (live && live->objectName() == QLatin1String("mainview") && live->isPreviewing())
                live->stopAllPreview();
        }
    }
    if (!m_group && !m_ckbSynchronous->isChecked()) {
        // The handle 0 stands for playing alone; startGroup() passes the group's own handle here
        // instead.
        for (Widget_Playback_Video* w : m_windows)
            w->play(0);
        if (autoOpenSound())
            openAllChannelsSound();
        return;
    }
    if (!m_group) {
        startGroup();
        return;
    }
    // This is how a paused, slowed or speeded group resumes. A group already at normal speed gets
    // no further call.
    if (m_groupMode != PlaybackModes::Normal)
        setGroupMode(PlaybackModes::Normal);
}

// Needs a live group, because m_group is dereferenced without a test; play(), pause(), fast() and
// slow() check it first. The mode is stored before the buttons are refreshed, since the speed
// label is drawn from m_groupMode.
void Widget_Playback::setGroupMode(int mode)
{
    m_groupMode = mode;
    changeSysBtnStatus(mode, m_synchronised);
    adapter().setPlayMode(m_groupConnection, reinterpret_cast<unsigned long>(m_group->play), mode, 0);
}

// Works in two stages: first it checks that the windows can form one group, then it creates the
// group, lets the windows join and starts it. A refusal in the first stage returns before anything
// has been created or changed.
void Widget_Playback::startGroup()
{
    TQDevice* previous = nullptr;
    TQDevice* last = nullptr;
    bool any = false;
    for (int k = 0; k < m_windows.size(); ++k) {
        TQGroupChannel* channel = m_windows[k]->getChannel();
        // A window takes part in the check only if the ruler has at least one recording for it and
        // it has a channel. Empty windows therefore don't stand in the way of a group.
        if (m_ruler->GetWndRecFileNum(k) <= 0 || !channel)
            continue;
        TQDevice* d = channel->m_device;
        // A device is identified by factory type and ID together. With windows on IDs 4, 4 and 7
        // of one type, the third fails the comparison, message 1114 is shown and no group starts.
        if (any && d && previous && (d->FactoryType != previous->FactoryType || d->ID != previous->ID)) {
            Msg() << LoadStringFromID(1114);
            return;
        }
        any = true;
        previous = d;
        last = d;
    }
    if (!any || !last)
        return;
    m_groupConnection = last->devConnection();
    LoginRsp reply{};
    last->getDevinfo(m_groupConnection, &reply);
    QTQUserParam user{};
    // The page names itself as receiver and user for what the adapter reports about the group.
    user.receiver = this;
    user.user = this;
    m_group = adapter().createGroup(last->FactoryType, m_groupConnection, &user);
    // The connection is cleared again so that it is set only while a group exists.
    if (!m_group) {
        m_groupConnection = nullptr;
        return;
    }
    // The windows join through this handle before the adapter starts the group, so that they set
    // off together.
    const auto handle = reinterpret_cast<unsigned long>(m_group->play);
    for (Widget_Playback_Video* w : m_windows)
        w->play(handle);
    adapter().startGroup(m_groupConnection, m_group);
    // The day is kept with the group, so changePlayPos() goes on using it when another date is
    // selected in the calendar later.
    m_groupDate = m_calendar->getSelectDate();
    m_pointerTimer->start();
    m_ruler->ShowPointer(0, true, true);
    m_groupMode = PlaybackModes::Normal;
    if (autoOpenSound())
        openAllChannelsSound();
    changeSysBtnStatus(PlaybackModes::Normal, m_synchronised);
}

void Widget_Playback::pause()
{
    if (!m_group) {
        for (Widget_Playback_Video* w : m_windows)
            w->pause();
        return;
    }
    setGroupMode(PlaybackModes::Paused);
}

void Widget_Playback::fast()
{
    if (!m_group) {
        for (Widget_Playback_Video* w : m_windows)
            w->fast();
        return;
    }
    // The next mode is worked out from the group's present one, so repeated presses move on step
    // by step. The windows are not told separately, as the adapter sets the mode for the group as
    // a whole.
    setGroupMode(PlaybackModes::groupFaster(m_groupMode));
}

void Widget_Playback::slow()
{
    if (!m_group) {
        for (Widget_Playback_Video* w : m_windows)
            w->slow();
        return;
    }
    setGroupMode(PlaybackModes::groupSlower(m_groupMode));
}

// With a group, the adapter stops and destroys it before the windows stop, and m_group is cleared
// only after its last use. From then on the controls act on single windows again.
void Widget_Playback::stop()
{
    if (m_group) {
        adapter().stopGroup(m_groupConnection, m_group);
        adapter().destroyGroup(m_groupConnection, m_group);
        for (Widget_Playback_Video* w : m_windows)
            w->stop();
        m_pointerTimer->stop();
        m_ruler->ShowPointer(0, false, true);
        m_ruler->SetPointerPos(0, 0, 0, 0, true);
        m_groupDate = QDate();
        m_group = nullptr;
        m_groupConnection = nullptr;
        // Members still on their way to a new position are forgotten, so their late reports find
        // nothing to remove in memberRepositioned().
        m_groupMoving.clear();
        // Must be set before the call below, which draws the speed label from m_groupMode.
        m_groupMode = PlaybackModes::Stopped;
        changeSysBtnStatus(PlaybackModes::Stopped, m_synchronised);
    } else {
        for (Widget_Playback_Video* w : m_windows)
            w->stop();
    }
    m_btnSound->setIcon(QIcon(Model_IconProvider::GetByName("playback-sound_off")));
}

void Widget_Playback::stopAllPlayback() { stop(); }

// Removing a channel from a running group ends playback for the whole group; only the windows
// showing that channel lose their channel info. Without a group the other windows play on.
void Widget_Playback::deletePlaybackChannel(TQGroupChannel* channel)
{
    if (m_group) {
        stop();
        for (Widget_Playback_Video* w : m_windows)
            if (w->getChannel() == channel)
                w->clearChannelInfo();
        return;
    }
    for (Widget_Playback_Video* w : m_windows) {
        if (w->getChannel() == channel) {
            w->stop();
            w->clearChannelInfo();
        }
    }
}

// Sets which buttons can be pressed in each mode. Normal turns Play off, Paused turns Pause off,
// Stopped leaves Play alone, and slow or fast allow everything. A mode outside these changes
// neither the buttons nor the speed label.
void Widget_Playback::changeSysBtnStatus(int mode, bool synchronised)
{
    auto set = [this](bool play, bool pause, bool rest) {
        m_btnPlay->setEnabled(play);
        m_btnPause->setEnabled(pause);
        for (QToolButton* b : {m_btnStop, m_btnBack, m_btnForward, m_btnSound})
            b->setEnabled(rest);
    };
    if (!synchronised) {
        set(true, true, true);
        return;
    }
    if (mode == PlaybackModes::Normal)
        set(false, true, true);
    else if (mode == PlaybackModes::Stopped)
        set(true, false, false);
    else if (mode == PlaybackModes::Paused)
        set(true, false, true);
    else if (PlaybackModes::isSlow(mode) || PlaybackModes::isFast(mode))
        set(true, true, true);
    else
        return;
    updateSpeedStatus(m_groupMode, m_synchronised);
}

void Widget_Playback::updateSpeedStatus(int mode, bool synchronised)
{
    if (synchronised) {
        m_speed->setText(PlaybackModes::speedText(m_groupMode));
        return;
    }
    // Outside synchronous mode the label belongs to the selected window and is empty when that
    // window plays nothing.
    const bool plays = m_selected && m_selected->getPlayID();
    m_speed->setText(plays ? PlaybackModes::speedText(mode) : QString());
}

// Runs on the pointer timer that startGroup() starts and stop() halts. A played time of 0 leaves
// the pointer and the titles as they are instead of throwing the pointer back to midnight.
void Widget_Playback::changeSysPointerTimer()
{
    if (!m_group)
        return;
    const uint64_t us = adapter().curPlayedTime(m_groupConnection, reinterpret_cast<unsigned long>(m_group->play));
    if (us == 0)
        return;
    // Only the time of day reaches the ruler: a played time of 13:05:09 puts the pointer at 13, 5,
    // 9.
    const QTime t = FileSearch::changeQuint64ToTime(us).time();
    for (Widget_Playback_Video* w : m_windows)
        w->SetTitelTime();
    m_ruler->SetPointerPos(0, t.hour(), t.minute(), t.second(), m_synchronised);
}

// The day comes from the group if there is one, otherwise from the window moved. An index out of
// range or a window without a date leaves the day invalid, and the move is ignored.
void Widget_Playback::changePlayPos(QTime time, int window)
{
    QDate day;
    if (m_group)
        day = m_groupDate;
    else if (window >= 0 && window < m_windows.size() && m_windows[window]->getDate())
        day = *m_windows[window]->getDate();
    if (!day.isValid() || !time.isValid())
        return;
    ReposRecordDataReq req{};
    // The request runs from the chosen time to the end of that day: a move to 14:30:00 asks for
    // 14:30:00 to 23:59:59.
    req.start = PlaybackRecord::dayTime(day, time.hour(), time.minute(), time.second());
    req.end = PlaybackRecord::dayTime(day, 23, 59, 59);
    if (m_group) {
        // The group starts again once every member has its new position;
        // the members wait for their devices on workers meanwhile.
        adapter().stopGroup(m_groupConnection, m_group);
        for (Widget_Playback_Video* w : m_windows) {
            TQGroupChannel* c = w->getChannel();
            // Only members that are playing get a new position and are waited for; one without a
            // play ID would hold up the restart.
            if (c && c->m_device && w->getPlayID()) {
                w->reposition(req);
                m_groupMoving.insert(w);
            }
        }
        // A disabled Pause button means the group was paused. The move sets it playing again, so
        // the two buttons swap.
        if (!m_btnPause->isEnabled()) {
            m_btnPause->setEnabled(true);
            m_btnPlay->setEnabled(false);
        }
        // With no member to wait for, no report would come to restart the group, so it is started
        // here.
        if (m_groupMoving.isEmpty())
            adapter().startGroup(m_groupConnection, m_group);
        return;
    }
    if (window < 0 || window >= m_windows.size())
        return;
    m_windows[window]->reposition(req);
}

// Must be reached through a signal, since sender() tells which member is done. With two members
// moving, the first report leaves one in the set and returns; the second empties it and starts the
// group. A window not in the set is ignored.
void Widget_Playback::memberRepositioned()
{
    auto* w = qobject_cast<Widget_Playback_Video*>(sender());
    if (!m_groupMoving.remove(w) || !m_groupMoving.isEmpty())
        return;
    // A group stopped meanwhile stays stopped.
    if (m_group)
        adapter().startGroup(m_groupConnection, m_group);
}
