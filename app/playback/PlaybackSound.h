// The sound of a remote playback window. The operator switches it on and off;
// while another window is selected it is muted and given back once this one
// is selected again. The sound goes through the message hub when there is
// one, which keeps one device's sound at a time: when another player opens
// its sound the hub asks this one to mute.
#pragma once

#include "PlaybackPlay.h"

#include <QObject>

#include <functional>

class QToolButton;

class PlaybackSound : public QObject
{
    Q_OBJECT
public:
    // `button` shows whether the sound plays; `current` is the window's play
    // at the time of asking.
    PlaybackSound(QToolButton* button, std::function<PlaybackPlay()> current, QObject* parent);

    // The operator wants the sound.
    bool isOn() const { return m_on; }
    // Opens the sound of `play` and wants it.
    void open(const PlaybackPlay& play);
    // Closes the sound of `play` and wants it no more.
    void close(const PlaybackPlay& play);

public slots:
    // Mutes the window for another one's sound, the wish kept.
    void mute();
    // Gives the sound back when it is wished and muted.
    void unmute();
    // 0..100; anything else is ignored.
    void setVolume(int value);

private:
    void showPlaying(bool playing);

    QToolButton* m_button;
    std::function<PlaybackPlay()> m_current;
    bool m_on = false;
    bool m_playing = false;
};
