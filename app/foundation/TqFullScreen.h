// Shows a widget of a page stack (a live wall, the playback windows) alone on
// a whole screen and puts it back. The widget moves into a frameless window
// of its own that covers the screen under the mouse at once; its window is
// hidden meanwhile and shown again on the way back, with the widget current
// in its stack again. The video views inside the widget follow it: each
// window draws its views in an OpenGL surface of its own, and a surface
// belongs to the window, never to the widget that visits it, so nothing of
// the visit stays behind in the widget.
#pragma once

#include <QPointer>
#include <QWidget>

class QStackedWidget;

class TqFullScreen
{
public:
    // Moves `content` out of `stack` onto the screen under the mouse.
    // Nothing when it is already shown full screen or `stack` is null.
    static void enter(QWidget* content, QStackedWidget* stack);
    // Back into the stack it came from, current there, and that stack's
    // window shown. Nothing when `content` is not full screen.
    static void leave(QWidget* content);
    static bool isShown(const QWidget* content);
    // The window that holds `content` while it is full screen, else null.
    static QWidget* holder(const QWidget* content);
};
