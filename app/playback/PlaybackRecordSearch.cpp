/*
 * Asks devices for recordings and ties channels to windows. Each query runs between
 * m_events.begin() and m_events.end(), because the answers arrive while the query blocks and must
 * find the window they belong to; the month outline passes -1, no window. days() and window() set
 * m_day and then share search(), which builds its query from it. The result of search() says
 * whether the device answered, not whether it had recordings.
 */
#include "PlaybackRecordSearch.h"

#include "PlaybackAdapter.h"
#include "PlaybackRights.h"
#include "RecordQuery.h"
#include "Widget_Playback_TimeCtrl.h"
#include "Widget_Playback_Video.h"

#include <CXmlLanguage.h>
#include <LivePasswordGate.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQGroupChannel.h>
#include <TQGroupsModel.h>
#include <TQSeam.h>
#include <TqCalendar.h>

// The list of windows is held by reference and the ruler, calendar and receiver by plain pointer.
// None is owned here, so they must outlive this object.
PlaybackRecordSearch::PlaybackRecordSearch(const QVector<Widget_Playback_Video*>& windows,
                                           Widget_Playback_TimeCtrl* ruler, TqCalendar* calendar, QObject* receiver)
    : m_windows(windows)
    , m_ruler(ruler)
    , m_calendar(calendar)
    , m_receiver(receiver)
    , m_events(ruler, [calendar](const QDate& d) { calendar->setRecordFlag(d); })
{
}

// A device that is not online still passes if it is an IpChannelRecorder that already has its
// channel info.
bool PlaybackRecordSearch::deviceUsable(const TQDevice* d)
{
    return d && (d->devStatus() == TQDevice::DEV_ONLINE || (d->devKind() == DeviceKind::IpChannelRecorder && d->hasChannelInfo()));
}

// True means a new password was due, whatever came of asking for it; month() and days() both end
// their search on it.
bool PlaybackRecordSearch::askNewPassword(TQDevice* device)
{
    if (!LivePasswordGate::mustChange(device))
        return false;
    LivePasswordGate::run(device, 1108, 1109, 1110);
    return true;
}

bool PlaybackRecordSearch::search(TQGroupChannel* channel, Kinds kinds)
{
    if (!channel || !channel->m_device)
        return false;
    TQDevice* d = channel->m_device;
    if (!deviceUsable(d)) {
        Msg() << LoadStringFromID(1113);
        return false;
    }
    QTQNetQueryRecordParam p = RecordQuery::day(channel->NO, m_day, kinds.recordType, kinds.stream);
    p.user = m_receiver;
    p.receiver = m_receiver;
    // The window takes over the kinds before the query goes out, so it holds them even when the
    // device does not answer.
    const int target = m_events.target();
    if (target >= 0 && target < m_windows.size()) {
        m_windows[target]->setRecType(kinds.recordType);
        m_windows[target]->setStreamType(kinds.stream);
    }
    // A query the device did not answer (its session went away, or it timed
    // out) found nothing only because nobody was asked.
    if (TQSeam<PlaybackAdapter>::one().queryRecord(d->devConnection(), &p) != 0) {
        Msg() << LoadStringFromID(1113);
        return false;
    }
    return true;
}

void PlaybackRecordSearch::month()
{
    m_calendar->clearRecordFlag();
    TQGroupsModel* groups = Model_ServiceLocator::getGroups();
    const QList<TQGroupChannel*> channels = groups ? groups->getCurCheckedChannels() : QList<TQGroupChannel*>();
    // The flags are already cleared here, so with five channels checked and four windows the
    // calendar shows no marked days at all.
    if (channels.isEmpty() || channels.size() > m_windows.size())
        return;
    for (TQGroupChannel* channel : channels) {
        TQDevice* d = channel->m_device;
        // One unusable device ends the whole outline; days marked for the channels before it stay
        // marked.
        if (!deviceUsable(d))
            return;
        if (askNewPassword(d))
            return;
        QTQNetQueryRecordParam p = RecordQuery::month(channel->NO, m_calendar->GetCurrentDate());
        p.user = m_receiver;
        p.receiver = m_receiver;
        m_events.begin(-1);
        TQSeam<PlaybackAdapter>::one().queryRecord(d->devConnection(), &p);
        m_events.end();
    }
}

bool PlaybackRecordSearch::days(const QList<TQGroupChannel*>& channels, const QDate& day, Kinds kinds,
                                RecordSearchVerdict::DayTally* tally)
{
    // Set before the loop: search() reads the day from here, and the windows are given the
    // member's address, which a local copy would not outlive.
    m_day = day;
    // Counts the windows bound, not the channels seen, so a skipped channel leaves no gap: if the
    // first of three is refused, the second goes to window 0 and the third to window 1.
    int target = 0;
    const PlaybackRights& rights = TQSeam<PlaybackRights>::one();
    for (TQGroupChannel* channel : channels) {
        if (!channel->getGroupDev())
            continue;
        if (!rights.devicePlayback(channel)) {
            // NO counts from 0, the number shown from 1, and each one ends in a comma: refusing NO
            // 0 and 2 gives "1,3,".
            tally->refusedNumbers += QString::number(channel->NO + 1) + QLatin1Char(',');
            ++tally->refused;
            continue;
        }
        if (!channel->m_device)
            continue;
        if (askNewPassword(channel->m_device))
            return false;
        // Tested after the rights and the password, so a channel with no window left can still be
        // counted as refused or end the search for a new password.
        if (target >= m_windows.size())
            break;
        Widget_Playback_Video* w = m_windows[target];
        w->setChannel(channel);
        w->setDate(&m_day);
        m_events.begin(target);
        const bool answered = search(channel, kinds);
        m_events.end();
        ++(answered ? tally->answered : tally->failed);
        // The query has returned, so its answers are already on the ruler and can be counted.
        if (m_ruler->GetWndRecFileNum(target) > 0)
            w->showVideoCtrlBar(true);
        ++target;
    }
    // A tally passed in again is added to: once `found` is true it stays true.
    for (int k = 0; k < m_windows.size(); ++k)
        tally->found = tally->found || m_ruler->GetWndRecFileNum(k) > 0;
    return true;
}

// `index` must lie within m_windows, as it is not checked. Rights and a due password are not
// looked at here, unlike in days().
bool PlaybackRecordSearch::window(int index, TQGroupChannel* channel, const QDate& day, Kinds kinds)
{
    m_day = day;
    Widget_Playback_Video* w = m_windows[index];
    w->setDate(&m_day);
    w->setChannel(channel);
    m_events.begin(index);
    const bool answered = search(channel, kinds);
    m_events.end();
    return answered;
}
