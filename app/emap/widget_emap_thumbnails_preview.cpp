/*
 * Draws a small overview of the open map with a rectangle over the part the canvas shows, and lets
 * the operator drag it. m_viewRect, in overview pixels, is the shared state: setInputParam()
 * changes it from outside and dragTo() from the mouse, both through moveView(), and
 * updateEditEmapRequest tells the canvas afterwards. An event filter on the inner area does its
 * painting and mouse handling, so that area needs no class of its own.
 */
#include "widget_emap_thumbnails_preview.h"

#include "EmapControlLook.h"
#include "EmapViewMath.h"
#include "TQEmap.h"
#include "TQEmapObject.h"
#include "TQEmapObjectTable.h"
#include "TQPicLable.h"
#include "Widget_emap_Object.h"

#include <Model_IconProvider.h>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QSpacerItem>
#include <QToolButton>

using namespace EmapViewMath;

widget_emap_thumbnails_preview::widget_emap_thumbnails_preview(QWidget* parent)
    : QWidget(parent)
    , m_viewRect(wholeView())
{
    setObjectName(QStringLiteral("widget_emap_thumbnails_preview"));
    setWindowTitle(QStringLiteral("Form"));
    setFixedSize(230, 180);
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_toggle = new QToolButton(this);
    m_toggle->setObjectName(QStringLiteral("toolButton"));
    m_toggle->setFixedSize(15, 45);
    m_toggle->setCheckable(true);
    m_toggle->setChecked(true);
    layout->addWidget(m_toggle);
    m_full = new QWidget(this);
    m_full->setObjectName(QStringLiteral("m_Fullwidget"));
    m_full->setFixedSize(int(OverviewWidth), int(OverviewHeight));
    layout->addWidget(m_full);
    // The area draws all of its pixels (the thumbnail, or black without
    // one), so the canvas leaves it out of its own repaints; it repaints on
    // its own where the view rectangle moved.
    m_full->setAttribute(Qt::WA_OpaquePaintEvent);
    m_full->installEventFilter(this);
    (new EmapControlLook(this))->keep(m_toggle);
    connect(m_toggle, &QToolButton::clicked, this, &widget_emap_thumbnails_preview::showPanel);
    m_toggle->setIcon(QIcon(Model_IconProvider::GetByName(QStringLiteral("show"))));
}

// Starts a new map: selection dropped, view back to the whole picture. The thumbnail is scaled
// once here rather than at each paint; the aspect ratio is ignored so that it fills the area. A
// null picture leaves it empty and the area black.
void widget_emap_thumbnails_preview::init(TQPicLable* label, const QPixmap& picture)
{
    m_selected = nullptr;
    m_label = label;
    m_viewRect = wholeView();
    m_thumbnail = QPixmap();
    if (!picture.isNull())
        m_thumbnail = picture.scaled(int(OverviewWidth), int(OverviewHeight), Qt::IgnoreAspectRatio,
                                     Qt::SmoothTransformation);
    m_full->update();
}

void widget_emap_thumbnails_preview::setPicLable(TQPicLable* label)
{
    m_label = label;
    m_full->update();
}

QRect widget_emap_thumbnails_preview::frameArea(const QRectF& view)
{
    // The outline's 5-pixel pen reaches 3 pixels past the rectangle.
    return view.toAlignedRect().adjusted(-3, -3, 3, 3);
}

// Repaints both the old and the new outline; with the new one alone, the old frame would stay
// behind. A view at (10, 20) sized 50 by 40 gives the area (7, 17) sized 56 by 46.
void widget_emap_thumbnails_preview::moveView(const QRectF& to)
{
    const QRect before = frameArea(m_viewRect);
    m_viewRect = to;
    m_full->update(QRegion(before) + frameArea(m_viewRect));
}

// The rectangle is in the parent's coordinates. It is empty when the area is folded away or the
// panel hidden, as nothing covers the parent there.
QRect widget_emap_thumbnails_preview::opaqueArea() const
{
    if (!m_full->isVisibleTo(parentWidget()) || isHidden())
        return QRect();
    return QRect(m_full->mapTo(parentWidget(), QPoint(0, 0)), m_full->size());
}

void widget_emap_thumbnails_preview::setInputParam(double width, double height, double dx, double dy)
{
    // The qualified name is needed: unqualified, it would find this member function instead of the
    // calculation.
    moveView(EmapViewMath::setInputParam(m_viewRect, width, height, dx, dy));
    emit updateEditEmapRequest();
}

void widget_emap_thumbnails_preview::redrawAll()
{
    emit updateEditEmapRequest();
    m_full->update();
}

void widget_emap_thumbnails_preview::saveEmapobjectPos(double dx, double dy, Widget_emap_Object* object)
{
    if (!object || !writesObjectPosition(dx, dy))
        return;
    TQEmapObject* record = object->getEmapObject();
    if (!record)
        return;
    // The position comes in relative to the view, and adding the view's corner makes it relative
    // to the whole overview. With the view at x 40, an offset of 12.5 is stored as 52.5.
    record->CoordinateX = dx + m_viewRect.x();
    record->CoordinateY = dy + m_viewRect.y();
    TQEmapObjectTable().modifyEmapObject(record);
}

void widget_emap_thumbnails_preview::showPanel(bool)
{
    // Only the area is folded; the toggle stays so that it can be opened again.
    const bool shown = m_full->isVisible();
    m_full->setVisible(!shown);
    m_toggle->setIcon(QIcon(Model_IconProvider::GetByName(shown ? QStringLiteral("hide") : QStringLiteral("show"))));
}

bool widget_emap_thumbnails_preview::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_full)
        return QWidget::eventFilter(watched, event);
    // The area does nothing of its own: every event is the overview's.
    switch (event->type()) {
    case QEvent::Paint:
        if (m_full->isVisible())
            paintArea();
        break;
    case QEvent::MouseButtonPress:
        if (m_full->isVisible()) {
            const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (m_viewRect.contains(p))
                m_press = p;
            // A whole view has nowhere to go, so no grab point is kept for it.
            if (m_viewRect == wholeView())
                m_press = QPoint(0, 0);
        }
        break;
    case QEvent::MouseMove:
        if (m_full->isVisible()) {
            dragTo(static_cast<QMouseEvent*>(event)->position().toPoint());
            if (m_viewRect == wholeView())
                m_press = QPoint(0, 0);
        }
        break;
    default:
        break;
    }
    return true;
}

void widget_emap_thumbnails_preview::dragTo(QPoint point)
{
    // Tested against the rectangle before it moves, so a pointer outside it drags nothing.
    if (!m_viewRect.contains(point))
        return;
    double dx = point.x() - m_press.x();
    double dy = point.y() - m_press.y();
    const QRectF& v = m_viewRect;
    // A step that would cross an edge is dropped, not shortened, and each axis is judged alone.
    // With the view at x 4, a dx of -6 would give -2, so x stays at 4 while dy may still apply.
    if ((dx > 0 && v.x() + dx + v.width() > OverviewWidth) || (dx < 0 && v.x() + dx < 0))
        dx = 0;
    if ((dy > 0 && v.y() + dy + v.height() > OverviewHeight) || (dy < 0 && v.y() + dy < 0))
        dy = 0;
    moveView(m_viewRect.translated(dx, dy));
    emit updateEditEmapRequest();
    // Each move is measured from the last point, not from the first press, so the steps add up.
    m_press = point;
}

void widget_emap_thumbnails_preview::paintArea()
{
    QPainter painter(m_full);
    const int fw = int(OverviewWidth);
    const int fh = int(OverviewHeight);
    if (m_thumbnail.isNull())
        painter.fillRect(QRect(0, 0, fw, fh), Qt::black);
    else
        painter.drawPixmap(QRect(0, 0, fw, fh), m_thumbnail);
    QPen pen(Qt::black);
    pen.setWidth(5);
    painter.setPen(pen);
    // An alpha of 127 is about half, so the thumbnail shows through the marked part.
    painter.setBrush(QColor(248, 252, 127, 127));
    painter.drawRect(m_viewRect);
    // The four lines frame the area along its edge pixels; the half of the wide pen that falls
    // outside is clipped.
    painter.drawLine(0, 0, fw - 1, 0);
    painter.drawLine(fw - 1, fh - 1, fw - 1, 0);
    painter.drawLine(fw - 1, fh - 1, 0, fh - 1);
    painter.drawLine(0, 0, 0, fh - 1);
}
