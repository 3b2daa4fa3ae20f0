// The live window a hotspot opens in preview mode: live video of its
// channel in a window of its own, one at a time. Refused with a toast
// without the right to watch the channel or while its device is not online.
#pragma once

#include <Dialog_Base.h>

#include <QPointer>

class QWidget;
class TQGroupChannel;

class EmapLiveWindow
{
public:
    // canvas: the map canvas the window shows in front of.
    explicit EmapLiveWindow(QWidget& canvas) : m_canvas(canvas) {}

    // Opens the channel's window unless one is open.
    void open(TQGroupChannel* channel);
    // Closes the window that is open.
    void close();
    // The window closed by itself.
    void forget() { m_window = nullptr; }
    Dialog_Base* window() const { return m_window; }

private:
    QWidget& m_canvas;
    QPointer<Dialog_Base> m_window;
};
