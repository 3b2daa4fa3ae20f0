/*
 * Walks a cell's widget tree depth first and records one Part per painted widget, giving up at the
 * first widget it cannot account for. of() starts the walk at the cell itself, and two looks are
 * then compared part by part in the order of the walk.
 */
#include "CellLook.h"

#include "PreviewVideo.h"
#include "PreviewVideoFrame.h"
#include "VideoScreen.h"

#include <Widget_Video_Controlbar.h>

#include <QToolButton>
#include <QWidget>

CellLook CellLook::of(const QWidget* cell)
{
    CellLook look;
    look.m_known = cell && look.add(cell, cell);
    // A walk that failed midway has left parts behind; they describe nothing whole.
    if (!look.m_known)
        look.m_parts.clear();
    return look;
}

bool CellLook::add(const QWidget* cell, const QWidget* widget)
{
    // Compares the exact class, so a subclass with its own meta-object is refused, since it may
    // paint differently.
    const QMetaObject* kind = widget->metaObject();
    const bool surface = kind == &VideoScreen::staticMetaObject;
    const bool button = kind == &QToolButton::staticMetaObject;
    if (kind != &PreviewVideoFrame::staticMetaObject && kind != &PreviewVideo::staticMetaObject && !surface
        && kind != &Widget_Video_Controlbar::staticMetaObject && !button)
        return false;
    if (widget->autoFillBackground() || widget->testAttribute(Qt::WA_OpaquePaintEvent)
        || widget->testAttribute(Qt::WA_PaintOnScreen))
        return false;
    // Relative to the cell, so cells at different spots of the wall can have equal looks.
    const QRect place(widget == cell ? QPoint(0, 0) : widget->mapTo(cell, QPoint(0, 0)), widget->size());
    Part part{kind, place, widget->styleSheet(), widget->isEnabled(), 0, QString(), QImage()};
    if (surface)
        part.state = static_cast<const VideoScreen*>(widget)->paintsIdlePicture();
    if (button) {
        const auto* b = static_cast<const QToolButton*>(widget);
        // One bit each for the five flags, then the style from bit 5 and the arrow from bit 9.
        // Checked, under the mouse and text beside icon (2) gives 1 + 4 + 64 = 69.
        part.state = b->isChecked() | b->isDown() << 1 | b->underMouse() << 2 | b->hasFocus() << 3
                     | b->autoRaise() << 4 | int(b->toolButtonStyle()) << 5 | int(b->arrowType()) << 9;
        part.text = b->text();
        // Rendered to pixels because QIcon has no equality operator, while QImage compares by
        // content.
        part.icon = b->icon()
                        .pixmap(b->iconSize(), b->isEnabled() ? QIcon::Normal : QIcon::Disabled,
                                b->isChecked() ? QIcon::On : QIcon::Off)
                        .toImage();
    }
    m_parts.push_back(std::move(part));
    // A surface's children are the stream's views: the window's OpenGL
    // surface draws them, they paint nothing into the window's image.
    if (surface)
        return true;
    for (const QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        const auto* w = static_cast<const QWidget*>(child);
        // Neither separate windows nor hidden children paint into the cell.
        if (w->isWindow() || w->isHidden())
            continue;
        if (!add(cell, w))
            return false;
    }
    return true;
}

bool CellLook::operator==(const CellLook& other) const
{
    return m_known && other.m_known && m_parts == other.m_parts;
}
