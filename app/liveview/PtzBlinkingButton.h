// The light and the wiper buttons of the PTZ panel's bottom row, which the
// panel keeps hidden: a first click sets the button's icon blinking between
// two pictures every 300 ms, a second stops it on its resting picture. Only
// the icon changes; nothing goes to a device.
//
// GUI thread only.
#pragma once

#include <QObject>

class QPushButton;
class QTimer;

class PtzBlinkingButton : public QObject
{
public:
    // The icons by name: the two a blink shows in turn, starting with
    // `lit`, and the one a stop shows.
    struct Icons
    {
        const char* lit;
        const char* unlit;
        const char* stopped;
    };

    // Follows the button's clicks.
    PtzBlinkingButton(QPushButton* button, Icons icons, QObject* parent);

private:
    void clicked();
    void blinked();

    QPushButton* m_button;
    const Icons m_icons;
    QTimer* m_timer;
    bool m_pending = false;
    bool m_lit = false;
};
