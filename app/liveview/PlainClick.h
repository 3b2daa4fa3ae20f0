// Tells a plain left click (press and release without a move between)
// from a drag, for the windows whose click on a zoomed picture restores it.
#pragma once

#include <QEvent>
#include <QMouseEvent>

class PlainClick
{
public:
    // Feeds one event of the watched widget; true for the release that ends
    // a plain left click.
    bool feed(const QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_pressed = true;
            m_moved = false;
            return false;
        case QEvent::MouseMove:
            if (m_pressed)
                m_moved = true;
            return false;
        case QEvent::MouseButtonRelease: {
            const bool plain = static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton && !m_moved;
            m_pressed = false;
            return plain;
        }
        default: return false;
        }
    }

private:
    bool m_pressed = false;
    bool m_moved = false;
};
