// The left button on an analysis page's preview area, where rules are drawn:
// events sent straight to the area, so no window needs to be shown.
#pragma once

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace previewmouse {

inline void send(QWidget* area, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), area->mapToGlobal(QPointF(at)), Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(area, &e);
}

inline void click(QWidget* area, QPoint at)
{
    send(area, QEvent::MouseButtonPress, at);
    send(area, QEvent::MouseButtonRelease, at);
}

inline void drag(QWidget* area, QPoint from, QPoint to)
{
    send(area, QEvent::MouseButtonPress, from);
    send(area, QEvent::MouseMove, to);
    send(area, QEvent::MouseButtonRelease, to);
}

} // namespace previewmouse
