// The search of the local recordings for the local playback page: the days
// of the calendar's month on which the ticked channels have files, and a
// day's files bound to windows, the ticked channels to windows 0, 1, 2 ...
// or one channel dropped on a window; each window's bar on the ruler reads
// its files. Files that could not be read are named to the operator after
// each search.
#pragma once

#include <QList>
#include <QVector>

class QDate;
class TQGroupChannel;
class TQTreeModel;
class TqCalendar;
class Widget_local_Playback_Video;
class widget_Localplayback_timectrl;

class LocalPlaybackSearch
{
public:
    // `windows` is the page's list of windows, read at each call.
    LocalPlaybackSearch(TQTreeModel* model, const QVector<Widget_local_Playback_Video*>& windows,
                        widget_Localplayback_timectrl* ruler, TqCalendar* calendar);

    // Marks the days of the calendar's month with files of the ticked
    // channels.
    void month();
    // Binds `channels` to the windows from the first with their files of
    // `day`; a channel the operator may not play back leaves its window
    // empty, which is said.
    void days(const QList<TQGroupChannel*>& channels, const QDate& day);
    // Binds `channel` to `window` with its files of `day`.
    void window(Widget_local_Playback_Video* window, TQGroupChannel* channel, const QDate& day);
    // Names the record files that could not be read for the last search.
    void reportUnreadableFiles();

private:
    // The window's bar on the ruler reads its files again.
    void readBar(int index);

    TQTreeModel* m_model;
    const QVector<Widget_local_Playback_Video*>& m_windows;
    widget_Localplayback_timectrl* m_ruler;
    TqCalendar* m_calendar;
};
