// The record search's answers as they reach the playback page (inside the
// query call): a found recording (1003) goes to the ruler row of the
// search's target window, a day with recordings (1004) is marked. Answers
// outside a search, for a target the ruler has no row for, short items and
// impossible dates are dropped.
#pragma once

#include <QDate>

#include <functional>

class QEvent;
class Widget_Playback_TimeCtrl;

class RecordSearchEvents
{
public:
    RecordSearchEvents(Widget_Playback_TimeCtrl* ruler, std::function<void(const QDate&)> markDay);

    // Brackets one query: `target` is the window that receives found
    // recordings (-1 for a month search).
    void begin(int target);
    void end();
    int target() const { return m_target; }

    // True when the event is a search answer (used or dropped).
    bool handle(QEvent* event);

private:
    Widget_Playback_TimeCtrl* m_ruler;
    std::function<void(const QDate&)> m_markDay;
    bool m_running = false;
    int m_target = -1;
};
