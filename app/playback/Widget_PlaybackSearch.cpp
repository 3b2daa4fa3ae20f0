// The record search of the playback page: the month outline that marks the
// calendar, the day search of the Search button and the drop search of a
// channel dragged onto a window. Each query blocks until the device answered;
// its answers arrive inside the call.
#include "Widget_Playback.h"

#include "PlaybackAdapter.h"
#include "PlaybackLayout.h"
#include "PlaybackRights.h"
#include "RecordQuery.h"
#include "RecordSearchVerdict.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"

#include <CXmlLanguage.h>
#include <LivePasswordGate.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>
#include <TqCalendar.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

// ---- record search --------------------------------------------------------------------------------------

bool Widget_Playback::deviceUsable(const TQDevice* d) const
{
    // A recorder of this kind counts as usable even when not online, provided its channel
    // information is present. Null gives false, so callers may pass a channel's device unchecked.
    return d && (d->devStatus() == TQDevice::DEV_ONLINE || (d->devKind() == DeviceKind::IpChannelRecorder && d->hasChannelInfo()));
}

bool Widget_Playback::askNewPassword(TQDevice* device)
{
    // True means that a password change was due and its dialog has been run; the callers then give
    // up the search under way instead of querying the device.
    if (!LivePasswordGate::mustChange(device))
        return false;
    LivePasswordGate::run(device, 1108, 1109, 1110);
    return true;
}

bool Widget_Playback::search(TQGroupChannel* channel, QDate* day)
{
    if (!channel || !day || !channel->m_device)
        return false;
    TQDevice* d = channel->m_device;
    if (!deviceUsable(d)) {
        Msg() << LoadStringFromID(1113);
        return false;
    }
    const int type = m_cbFileType->currentData().toInt();
    const int stream = m_cbStreamType->currentIndex() < 0 ? 0 : m_cbStreamType->currentIndex();
    // The parameters live on the stack, which is enough because the query blocks until it is
    // answered.
    QTQNetQueryRecordParam p = RecordQuery::day(channel->NO, *day, type, stream);
    p.user = this;
    p.receiver = this;
    // The target is the window named in the caller's begin, so begin has to come before this
    // method. The range test keeps a target of -1, which stands for no window, away from the list.
    const int target = m_searchEvents->target();
    if (target >= 0 && target < m_windows.size()) {
        m_windows[target]->setRecType(type);
        m_windows[target]->setStreamType(stream);
    }
    // A query the device did not answer (its session went away, or it timed
    // out) found nothing only because nobody was asked.
    if (TQSeam<PlaybackAdapter>::one().queryRecord(d->devConnection(), &p) != 0) {
        Msg() << LoadStringFromID(1113);
        return false;
    }
    return true;
}

void Widget_Playback::searchRecFilesByMonth()
{
    // Cleared ahead of the checks, so having no channel or too many checked leaves an unmarked
    // calendar rather than old marks.
    m_calendar->clearRecordFlag();
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    const QList<TQGroupChannel*> channels = groups ? groups->getCurCheckedChannels() : QList<TQGroupChannel*>();
    if (channels.isEmpty() || channels.size() > m_windows.size())
        return;
    for (TQGroupChannel* channel : channels) {
        TQDevice* d = channel->m_device;
        // One unusable device ends the whole outline, without a message; marks already set for
        // earlier channels stay.
        if (!deviceUsable(d))
            return;
        if (askNewPassword(d))
            return;
        QTQNetQueryRecordParam p = RecordQuery::month(channel->NO, m_calendar->GetCurrentDate());
        p.user = this;
        p.receiver = this;
        // The outline belongs to no window, hence -1. begin and end enclose the blocking query,
        // during which its answers arrive.
        m_searchEvents->begin(-1);
        TQSeam<PlaybackAdapter>::one().queryRecord(d->devConnection(), &p);
        m_searchEvents->end();
    }
}

void Widget_Playback::searchRecFilesByDay()
{
    m_btnSearch->setEnabled(false);
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    const QList<TQGroupChannel*> channels = groups ? groups->getAllCheckedChannels() : QList<TQGroupChannel*>();
    if (channels.isEmpty() || channels.size() > m_windows.size()) {
        Msg() << LoadStringFromID(1111);
        m_btnSearch->setEnabled(true);
        return;
    }
    if (anyPlayback()) {
        m_btnSearch->setEnabled(true);
        return;
    }
    for (int k = 0; k < m_windows.size(); ++k) {
        m_ruler->ClearWndRecFile(k);
        m_windows[k]->showVideoCtrlBar(false);
    }
    setVideoLayout(PlaybackLayout::codeForChannels(channels.size()));
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid()) {
        m_btnSearch->setEnabled(true);
        return;
    }
    // The windows receive the address of this member rather than of the local, which would be gone
    // once the method returns.
    m_searchDay = day;
    // Counts windows used, not channels visited, so skipped channels leave no gap. If the second
    // of three channels is refused, the first and third go to windows 0 and 1.
    int target = 0;
    RecordSearchVerdict::DayTally tally;
    const PlaybackRights& rights = TQSeam<PlaybackRights>::one();
    for (TQGroupChannel* channel : channels) {
        if (!channel->getGroupDev())
            continue;
        if (!rights.devicePlayback(channel)) {
            // Channel numbers are stored from zero and shown from one: NO 1 adds "2," to the text.
            tally.refusedNumbers += QString::number(channel->NO + 1) + QLatin1Char(',');
            ++tally.refused;
            continue;
        }
        if (!channel->m_device)
            continue;
        // The search ends here without a verdict, but windows filled for earlier channels keep
        // what they found.
        if (askNewPassword(channel->m_device)) {
            m_btnSearch->setEnabled(true);
            return;
        }
        if (target >= m_windows.size())
            break;
        Widget_Playback_Video* w = m_windows[target];
        w->setChannel(channel);
        w->setDate(&m_searchDay);
        m_searchEvents->begin(target);
        const bool answered = search(channel, &m_searchDay);
        m_searchEvents->end();
        // Adds one to exactly one of the two counters. A single failure is enough to keep
        // dayMessage from saying that nothing was found.
        ++(answered ? tally.answered : tally.failed);
        if (m_ruler->GetWndRecFileNum(target) > 0)
            w->showVideoCtrlBar(true);
        ++target;
    }
    m_btnSearch->setEnabled(true);
    // All rows were emptied at the start, so a row with files anywhere is a find of this search.
    for (int k = 0; k < m_windows.size(); ++k)
        tally.found = tally.found || m_ruler->GetWndRecFileNum(k) > 0;
    const QString message = RecordSearchVerdict::dayMessage(tally);
    if (!message.isEmpty())
        Msg() << message;
}

void Widget_Playback::searchResponse(TQGroupChannel* channel, QWidget* widget)
{
    if (m_group) {
        Msg() << LoadStringFromID(1094);
        return;
    }
    // Climbs at most two levels from the widget dropped on, since that may be a part nested inside
    // a window.
    QWidget* parent = widget ? widget->parentWidget() : nullptr;
    int index = windowIndexOf(widget);
    if (index < 0)
        index = windowIndexOf(parent);
    if (index < 0 && parent)
        index = windowIndexOf(parent->parentWidget());
    if (channel && channel->getGroupDev() && !TQSeam<PlaybackRights>::one().devicePlayback(channel)) {
        Msg() << LoadStringFromID(1482);
        return;
    }
    if (index < 0)
        return;
    Widget_Playback_Video* w = m_windows[index];
    // Playback stops before the row it uses is cleared; a failed search afterwards leaves the
    // window empty.
    w->stop();
    m_ruler->ClearWndRecFile(index);
    w->showVideoCtrlBar(false);
    const QDate day = m_calendar->getSelectDate();
    if (!day.isValid())
        return;
    m_searchDay = day;
    // Date and channel are set before the query because its answers arrive during the call, when
    // the window must already describe what is being searched.
    w->setDate(&m_searchDay);
    w->setChannel(channel);
    m_searchEvents->begin(index);
    const bool answered = search(channel, &m_searchDay);
    m_searchEvents->end();
    // A device that could not be asked has been reported: it found nothing
    // only because it was not searched.
    if (!answered)
        return;
    // Only an answered query gets this far, so an empty row really means no recordings for the
    // day.
    if (m_ruler->GetWndRecFileNum(index) <= 0) {
        Msg() << LoadStringFromID(1095);
        return;
    }
    w->showVideoCtrlBar(true);
    // The synchronous box chooses between starting through the page and starting this window
    // alone; the automatic sound setting applies only to the latter.
    if (m_ckbSynchronous->isChecked()) {
        play();
    } else {
        w->play(0);
        if (Model_ServiceLocator::getSettings() && Model_ServiceLocator::getSettings()->autoOpenSound.value())
            w->openSound();
    }
    w->setSelected(true);
}

