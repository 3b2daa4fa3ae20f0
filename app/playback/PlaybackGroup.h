// The synchronised group of the remote playback page: one play instance on
// the connection of the device that holds the windows' channels, which every
// window with recordings joins, and which plays, changes speed, moves and
// stops as one. While it plays its pointer on the ruler follows the group's
// played time, once a second.
#pragma once

#include "PlaybackModes.h"

#include <QDate>
#include <QObject>
#include <QSet>
#include <QTime>
#include <QVector>

class QTimer;
class Widget_Playback_TimeCtrl;
class Widget_Playback_Video;
struct ReposRecordDataReq;
struct _TQ_PREVIEW_;

class PlaybackGroup : public QObject
{
    Q_OBJECT
public:
    // `windows` is the page's list of windows, read at each call.
    PlaybackGroup(const QVector<Widget_Playback_Video*>& windows, Widget_Playback_TimeCtrl* ruler, QObject* parent);

    bool isRunning() const { return m_group != nullptr; }
    int mode() const { return m_mode; }
    // The day the group plays; null while it does not.
    QDate day() const { return m_day; }

    // Makes the group of the windows with recordings and starts it on `day`;
    // the play's messages go to `receiver`. False when there is nothing to
    // play, the windows' channels are of several devices (said), or the
    // device makes no group.
    bool start(const QDate& day, QObject* receiver);
    // Stops the group and its windows.
    void stop();
    // Sends a play mode to the group.
    void setMode(int mode);
    // Moves every member that plays; the group goes on once each of them has
    // its new position (the members wait for their devices meanwhile).
    void moveTo(const ReposRecordDataReq& req);
    // A member's move of moveTo() is done.
    void memberRepositioned(Widget_Playback_Video* window);

signals:
    // The group's played time, once a second while it plays.
    void played(const QTime& time);

private:
    void tick();
    unsigned long playHandle() const;

    const QVector<Widget_Playback_Video*>& m_windows;
    Widget_Playback_TimeCtrl* m_ruler;
    QTimer* m_pointerTimer;
    _TQ_PREVIEW_* m_group = nullptr;
    void* m_connection = nullptr;
    int m_mode = PlaybackModes::Stopped;
    QDate m_day;
    // Members still waiting for their devices after a move of the group.
    QSet<Widget_Playback_Video*> m_moving;
};
