/*
 * Carries the bar's transport commands to the group or to the windows. Pause, stop, faster and
 * slower act on the group while it runs and otherwise on each window in the list; play also starts
 * the group when the box is ticked. Changes of the running group's mode go through setGroupMode,
 * which sets the mode and then redraws the bar from it. The flag stored by setSynchronised decides
 * whether the bar follows the group, while play reads the box itself.
 */
#include "PlaybackTransport.h"

#include "PlaybackGroup.h"
#include "PlaybackModes.h"
#include "PlaybackPageSound.h"
#include "PlaybackRecord.h"
#include "TqIndexObject.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"

#include <LiveEdition.h>
#include <Model_ServiceLocator.h>
#include <QTQAdapterRecords.h>
#include <TQAppSettings.h>
#include <TqCalendar.h>
#include <Widget_MainView.h>
#include <Window_Base.h>

#include <QCheckBox>
#include <QLabel>
#include <QTime>
#include <QToolButton>

namespace
{
// Without settings the answer is no, so a play then leaves the sound alone.
bool playOpensSound()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && s->autoOpenSound.value();
}

bool severalSoundsPlay()
{
    const TQAppSettings* s = Model_ServiceLocator::getSettings();
    return s && s->enableMultiSound.value();
}
} // namespace

// The list of windows is held by reference and must outlive this object. The other objects are
// borrowed too: nothing here deletes them.
PlaybackTransport::PlaybackTransport(const Bar& bar, const QVector<Widget_Playback_Video*>& windows,
                                     const TqIndexObject* selection, PlaybackGroup* group, PlaybackPageSound* sound,
                                     Widget_Playback_TimeCtrl* ruler, TqCalendar* calendar, QObject* receiver)
    : m_bar(bar)
    , m_windows(windows)
    , m_selection(selection)
    , m_group(group)
    , m_sound(sound)
    , m_ruler(ruler)
    , m_calendar(calendar)
    , m_receiver(receiver)
{
}

bool PlaybackTransport::anyWindowPlays() const
{
    for (const Widget_Playback_Video* w : m_windows)
        if (w->getPlayID())
            return true;
    return false;
}

bool PlaybackTransport::isPlaying() const { return m_group->isRunning() || anyWindowPlays(); }

void PlaybackTransport::play()
{
    // In one edition live view and playback exclude each other.
    if (LiveEdition::brelvane()) {
        // The cast gives null for pages of another class, which are skipped; a live view is
        // stopped only if it is named "mainview" and previewing.
        for (QWidget* page : Window_Base::pageRegister()) {
            auto* live = qobject_cast<Widget_MainView*>(page);
            if (live && live->objectName() == QLatin1String("mainview") && live->isPreviewing())
                live->stopAllPreview();
        }
    }
    // A running group takes the command whatever the box shows; the box matters only while the
    // group is idle, where it chooses between the windows alone and a group start.
    if (!m_group->isRunning() && !m_bar.synchronous->isChecked()) {
        for (Widget_Playback_Video* w : m_windows)
            w->play(0);
        // Both settings must be on, since this opens the sound of all windows at once.
        if (playOpensSound() && severalSoundsPlay())
            m_sound->openAll();
        return;
    }
    if (!m_group->isRunning()) {
        startGroup();
        return;
    }
    if (m_group->mode() != PlaybackModes::Normal)
        setGroupMode(PlaybackModes::Normal);
}

// The group gets the mode before the bar is drawn, because showMode reads the speed back from the
// group rather than from its argument.
void PlaybackTransport::setGroupMode(int mode)
{
    m_group->setMode(mode);
    showMode(mode, m_synchronised);
}

void PlaybackTransport::startGroup()
{
    // A group that does not start leaves the sound, the buttons and the speed text as they were.
    if (!m_group->start(m_calendar->getSelectDate(), m_receiver))
        return;
    if (playOpensSound() && severalSoundsPlay())
        m_sound->openAll();
    showMode(PlaybackModes::Normal, m_synchronised);
}

void PlaybackTransport::pause()
{
    if (!m_group->isRunning()) {
        for (Widget_Playback_Video* w : m_windows)
            w->pause();
        return;
    }
    setGroupMode(PlaybackModes::Paused);
}

void PlaybackTransport::faster()
{
    if (!m_group->isRunning()) {
        for (Widget_Playback_Video* w : m_windows)
            w->fast();
        return;
    }
    // The group's next step is worked out from its current mode, whereas windows playing alone
    // each step from their own speed.
    setGroupMode(PlaybackModes::groupFaster(m_group->mode()));
}

void PlaybackTransport::slower()
{
    if (!m_group->isRunning()) {
        for (Widget_Playback_Video* w : m_windows)
            w->slow();
        return;
    }
    setGroupMode(PlaybackModes::groupSlower(m_group->mode()));
}

void PlaybackTransport::stop()
{
    if (m_group->isRunning()) {
        m_group->stop();
        showMode(PlaybackModes::Stopped, m_synchronised);
    } else {
        for (Widget_Playback_Video* w : m_windows)
            w->stop();
    }
    m_sound->showOff();
}

void PlaybackTransport::setSynchronised(bool on)
{
    // Stored before the loop and showMode, which both read the member.
    m_synchronised = on;
    for (Widget_Playback_Video* w : m_windows)
        w->changeBtnStatus(0, m_synchronised);
    if (m_synchronised) {
        showMode(m_group->mode(), true);
    } else {
        // Windows playing alone can be in different modes, so no single mode could grey out
        // buttons for all of them.
        for (QToolButton* b : {m_bar.play, m_bar.pause, m_bar.stop, m_bar.back, m_bar.forward, m_bar.sound})
            b->setEnabled(true);
    }
}

void PlaybackTransport::showMode(int mode, bool synchronised)
{
    PlaybackModes::Buttons on;
    if (synchronised && !PlaybackModes::groupButtons(mode, &on))
        return;
    m_bar.play->setEnabled(on.play);
    m_bar.pause->setEnabled(on.pause);
    for (QToolButton* b : {m_bar.stop, m_bar.back, m_bar.forward, m_bar.sound})
        b->setEnabled(on.rest);
    if (synchronised)
        showSpeed(m_group->mode(), m_synchronised);
}

void PlaybackTransport::showSpeed(int mode, bool synchronised)
{
    if (synchronised) {
        m_bar.speed->setText(PlaybackModes::speedText(m_group->mode()));
        return;
    }
    // With nothing selected, or a selected window that does not play, the text is emptied.
    const Widget_Playback_Video* selected = m_selection->m_selected;
    const bool plays = selected && selected->getPlayID();
    m_bar.speed->setText(plays ? PlaybackModes::speedText(mode) : QString());
}

void PlaybackTransport::showPlayed(const QTime& played)
{
    for (Widget_Playback_Video* w : m_windows)
        w->SetTitelTime();
    m_ruler->SetPointerPos(0, played.hour(), played.minute(), played.second(), m_synchronised);
}

void PlaybackTransport::moveTo(const QTime& time, int window)
{
    // The day stays invalid when the group is idle and the row is out of range or its window has
    // no date; the check below then drops the click.
    QDate day;
    if (m_group->isRunning())
        day = m_group->day();
    else if (window >= 0 && window < m_windows.size() && m_windows[window]->getDate())
        day = *m_windows[window]->getDate();
    if (!day.isValid() || !time.isValid())
        return;
    // The request runs from the time clicked to the end of that day: a click at 14:30:00 asks for
    // 14:30:00 to 23:59:59.
    ReposRecordDataReq req{};
    req.start = PlaybackRecord::dayTime(day, time.hour(), time.minute(), time.second());
    req.end = PlaybackRecord::dayTime(day, 23, 59, 59);
    if (m_group->isRunning()) {
        m_group->moveTo(req);
        // The move does not pass through showMode, so a bar with pause disabled is switched to its
        // playing state here.
        if (!m_bar.pause->isEnabled()) {
            m_bar.pause->setEnabled(true);
            m_bar.play->setEnabled(false);
        }
        return;
    }
    if (window < 0 || window >= m_windows.size())
        return;
    m_windows[window]->reposition(req);
}
