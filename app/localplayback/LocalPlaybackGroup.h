// The synchronised group of the local playback page: one play instance of
// the play library on a handle of its own, which every window with files
// joins, and which plays, changes speed, seeks and stops as one. While it
// plays, its played time is reported once a second for the ruler's pointer.
#pragma once

#include <PlaybackModes.h>

#include <QDateTime>
#include <QObject>
#include <QTime>
#include <QVector>

class QTimer;
class Widget_local_Playback_Video;
struct _TQ_PREVIEW_;

class LocalPlaybackGroup : public QObject
{
    Q_OBJECT
public:
    // `windows` is the page's list of windows, read at each call.
    LocalPlaybackGroup(const QVector<Widget_local_Playback_Video*>& windows, QObject* parent);

    bool isRunning() const { return m_group != nullptr; }
    // The group's play mode; stopped without a group.
    int mode() const { return m_mode; }

    // Makes the group, lets every window join it and starts it; its
    // messages go to `receiver`. False when the play library makes none.
    bool start(QObject* receiver);
    // Ends the group; its windows are the page's to stop.
    void stop();
    void setMode(int mode);
    // Every window with a channel continues at `at`, the group held
    // meanwhile.
    void seek(const QDateTime& at);

signals:
    // The group's played time, once a second while it plays.
    void played(const QTime& time);

private:
    void tick();
    unsigned long playHandle() const;

    const QVector<Widget_local_Playback_Video*>& m_windows;
    QTimer* m_pointerTimer;
    void* m_handle = nullptr;
    _TQ_PREVIEW_* m_group = nullptr;
    int m_mode = PlaybackModes::Stopped;
};
