// The transport of the remote playback page: its bar's play, pause, stop,
// slower and faster act on every window alone, or on the synchronised group
// while the synchronised box is ticked. The bar's buttons and speed text
// follow the group's mode (or the selected window's speed), the group's
// pointer on the ruler follows its played time, and a click on the ruler
// moves the group, or the window of the row clicked, to the time clicked.
// In the edition where live view and playback exclude each other, playing
// stops the live views first.
#pragma once

#include <QVector>

class QCheckBox;
class QLabel;
class QObject;
class QTime;
class QToolButton;
class PlaybackGroup;
class PlaybackPageSound;
class TqCalendar;
class TqIndexObject;
class Widget_Playback_TimeCtrl;
class Widget_Playback_Video;

class PlaybackTransport
{
public:
    // The page's bar: its transport buttons, the speed text and the
    // synchronised box.
    struct Bar
    {
        QToolButton* play = nullptr;
        QToolButton* pause = nullptr;
        QToolButton* stop = nullptr;
        QToolButton* back = nullptr;
        QToolButton* forward = nullptr;
        QToolButton* sound = nullptr;
        QLabel* speed = nullptr;
        QCheckBox* synchronous = nullptr;
    };

    // `windows` is the page's list of windows, read at each call, and
    // `selection` names the selected one; the group's messages go to
    // `receiver`, and the group plays the calendar's day.
    PlaybackTransport(const Bar& bar, const QVector<Widget_Playback_Video*>& windows, const TqIndexObject* selection,
                      PlaybackGroup* group, PlaybackPageSound* sound, Widget_Playback_TimeCtrl* ruler,
                      TqCalendar* calendar, QObject* receiver);

    // Whether a window plays alone.
    bool anyWindowPlays() const;
    // Whether the group or a window plays.
    bool isPlaying() const;

    // Every window alone, or the group: the box ticked starts it, a running
    // group goes back to normal speed.
    void play();
    void pause();
    void stop();
    void faster();
    void slower();

    // The synchronised box changed: the windows' own buttons follow, and
    // the bar shows the group's mode, or enables all its buttons.
    void setSynchronised(bool on);
    // The bar's buttons for `mode`; a synchronised bar leaves them for a
    // mode the group's rule does not know, and shows the group's speed.
    void showMode(int mode, bool synchronised);
    // The speed text: the group's, or that of `mode` while the selected
    // window plays.
    void showSpeed(int mode, bool synchronised);
    // The group's played time: the windows' titles and its ruler pointer.
    void showPlayed(const QTime& played);
    // A click on the ruler at `time` in the row of `window`.
    void moveTo(const QTime& time, int window);

private:
    void setGroupMode(int mode);
    void startGroup();

    Bar m_bar;
    const QVector<Widget_Playback_Video*>& m_windows;
    const TqIndexObject* m_selection;
    PlaybackGroup* m_group;
    PlaybackPageSound* m_sound;
    Widget_Playback_TimeCtrl* m_ruler;
    TqCalendar* m_calendar;
    QObject* m_receiver;
    bool m_synchronised = false;
};
