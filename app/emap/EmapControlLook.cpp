/*
 * Answers a kept control's paint events from a stored pixmap through an event filter. keep()
 * registers the control, the filter drops the picture on other events and asks for a new one on a
 * quiet paint, and make() draws it later from the event loop. The table is keyed by object
 * address, and its flags carry the state from one paint to the next.
 */
#include "EmapControlLook.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

EmapControlLook::EmapControlLook(QObject* parent)
    : QObject(parent)
{
}

void EmapControlLook::keep(QWidget* control)
{
    if (!control || m_looks.contains(control))
        return;
    m_looks.insert(control, Look());
    control->installEventFilter(this);
    // Without this, a new object at the same address would be taken for the kept one.
    connect(control, &QObject::destroyed, this, [this, control] { m_looks.remove(control); });
}

bool EmapControlLook::isKept(const QWidget* control) const { return m_looks.contains(control); }

bool EmapControlLook::hasPicture(const QWidget* control) const
{
    const auto found = m_looks.constFind(control);
    return found != m_looks.constEnd() && !found->picture.isNull();
}

void EmapControlLook::changed()
{
    const auto found = m_looks.find(sender());
    if (found != m_looks.end())
        found->forget();
}

bool EmapControlLook::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = m_looks.find(watched);
    // While make() renders the control, its paint has to reach the control itself, not be answered
    // from here.
    if (found == m_looks.end() || watched == m_drawing)
        return QObject::eventFilter(watched, event);
    if (event->type() != QEvent::Paint) {
        found->forget();
        return QObject::eventFilter(watched, event);
    }
    auto* control = static_cast<QWidget*>(watched);
    // The pixmap's size is in device pixels: an 80 by 20 control at ratio 1.5 needs 120 by 30, so
    // a changed screen ratio makes the picture stale too.
    if (found->picture.isNull() || found->picture.size() != control->size() * control->devicePixelRatioF()) {
        // A control that changed since its last paint (a slider during a
        // zoom) draws itself: keeping a picture of every step would only
        // add to its cost.
        if (!found->changedSincePaint && !found->making) {
            // Keeps later paints from queuing a second timer before make() runs.
            found->making = true;
            QTimer::singleShot(0, this, [this, control = QPointer<QWidget>(control)] {
                if (control)
                    make(control);
            });
        }
        found->changedSincePaint = false;
        return QObject::eventFilter(watched, event);
    }
    QPainter painter(control);
    painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
    painter.drawPixmap(0, 0, found->picture);
    return true;
}

void EmapControlLook::make(QWidget* control)
{
    const auto found = m_looks.find(control);
    if (found == m_looks.end())
        return;
    found->making = false;
    // Changed since it was asked for: the next quiet paint asks again.
    if (found->changedSincePaint || !control->isVisible() || control->size().isEmpty())
        return;
    const qreal ratio = control->devicePixelRatioF();
    QPixmap picture(control->size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    m_drawing = control;
    // DrawChildren without the window background flag leaves unpainted pixels transparent, so the
    // map shows through.
    control->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    m_drawing = nullptr;
    found->picture = picture;
}
