// The download dialogs opened from the remote playback page's windows, each
// over the recordings of its window's channel. The page stops their
// downloads when it stops; a dialog closed meanwhile is forgotten.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class Widget_Playback_Video;

class PlaybackDownloads : public QObject
{
public:
    explicit PlaybackDownloads(QObject* parent) : QObject(parent) {}

    // Opens a download dialog over `window`.
    void open(Widget_Playback_Video* window);
    // Stops the downloads of every dialog still open.
    void stopAll();

private:
    QList<QPointer<QWidget>> m_dialogs;
};
