// The record search of the remote playback page: the month outline of the
// checked channels that marks the calendar's days with recordings, the day
// search that binds the checked channels one by one to the page's windows,
// and the search of one channel dropped onto a window. Each query blocks
// until the device answered; the answers reach the page inside the call, and
// the page hands them to handle(), which puts the recordings found on the
// ruler row of the window searched.
#pragma once

#include "RecordSearchEvents.h"
#include "RecordSearchVerdict.h"

#include <QDate>
#include <QList>
#include <QVector>

class QEvent;
class QObject;
class TQDevice;
class TQGroupChannel;
class TqCalendar;
class Widget_Playback_TimeCtrl;
class Widget_Playback_Video;

class PlaybackRecordSearch
{
public:
    // What the day searches ask for: a record type (-1 all) and a stream.
    struct Kinds
    {
        int recordType = -1;
        int stream = 0;
    };

    // `windows` is the page's list of windows, read at each call; the
    // device's answers go to `receiver`.
    PlaybackRecordSearch(const QVector<Widget_Playback_Video*>& windows, Widget_Playback_TimeCtrl* ruler,
                         TqCalendar* calendar, QObject* receiver);

    // True when the event is an answer of a search (used or dropped).
    bool handle(QEvent* event) { return m_events.handle(event); }

    // Marks the days of the calendar's month on which the checked channels
    // have recordings.
    void month();
    // Binds `channels` in turn to the windows from the first, on `day`, and
    // searches each; what came of it is added to `tally`. False when a
    // device first wants a new password (asked for; the search ends there).
    bool days(const QList<TQGroupChannel*>& channels, const QDate& day, Kinds kinds,
              RecordSearchVerdict::DayTally* tally);
    // Binds `channel` to the window at `index` on `day` and searches it;
    // false when the device could not be asked (said).
    bool window(int index, TQGroupChannel* channel, const QDate& day, Kinds kinds);

private:
    bool search(TQGroupChannel* channel, Kinds kinds);
    static bool deviceUsable(const TQDevice* device);
    static bool askNewPassword(TQDevice* device);

    const QVector<Widget_Playback_Video*>& m_windows;
    Widget_Playback_TimeCtrl* m_ruler;
    TqCalendar* m_calendar;
    QObject* m_receiver;
    RecordSearchEvents m_events;
    QDate m_day; // the day object the windows point at
};
