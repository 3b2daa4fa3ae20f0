// The sound of a local playback window. The operator switches it on and off
// (the wish); while another window is selected it is muted, the wish kept,
// and given back once this one is selected again. Unless several sounds may
// play at once, opening it asks the message hub to mute every other player,
// and the hub's request mutes this one when another opens.
#pragma once

#include "LocalPlay.h"

#include <QObject>

#include <functional>

class QToolButton;

class LocalPlaybackSound : public QObject
{
    Q_OBJECT
public:
    // `button` shows the sound; `current` is the window's play at the time of
    // asking. Nothing happens without a play.
    LocalPlaybackSound(QToolButton* button, std::function<LocalPlay()> current, QObject* parent);

    bool isWanted() const { return m_wanted; }
    bool isOpen() const { return m_open; }

    void open();
    void close();
    // Opens or closes it as the operator asks.
    void toggle();

public slots:
    // Mutes the window for another one's sound, the wish kept.
    void mute();
    // Gives the sound back when it is wished and not open.
    void unmute();
    // 0..100 while the sound is wished; anything else is ignored.
    void setVolume(int value);

signals:
    // After every open or close.
    void changed();

private:
    QToolButton* m_button;
    std::function<LocalPlay()> m_current;
    bool m_wanted = false;
    bool m_open = false;
};
