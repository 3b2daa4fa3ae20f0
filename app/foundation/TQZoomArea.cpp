/*
 * Turns a dragged band into the next view area: normalisedBand orders the corners, zoomStep scales
 * the band through mapIntoView, and drawnBox and outline prepare a band for drawing.
 */
#include "TQZoomArea.h"

#include <cstdlib>

namespace TQZoomArea {

bool inDeadZone(QPoint press, QPoint at)
{
    return std::abs(at.x() - press.x()) <= DeadZone && std::abs(at.y() - press.y()) <= DeadZone;
}

QRect normalisedBand(const QRect& band)
{
    // Without this, the null rectangle, (0,0) to (-1,-1), would come out as a real 2 by 2 band.
    if (band.isNull())
        return band;
    const int left = qMin(band.left(), band.right());
    const int right = qMax(band.left(), band.right());
    const int top = qMin(band.top(), band.bottom());
    const int bottom = qMax(band.top(), band.bottom());
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QRect mapIntoView(const QRect& view, const QRect& band, QSize surface)
{
    if (surface.width() <= 0 || surface.height() <= 0)
        return view;
    // A view 320 wide at left 100 on a 640 wide surface gives 0.5: band left 101 lands at 150.
    const float kx = float(double(view.width()) / surface.width());
    const float ky = float(double(view.height()) / surface.height());
    return QRect(view.left() + int(float(band.left()) * kx), view.top() + int(float(band.top()) * ky),
                 int(float(band.width()) * kx), int(float(band.height()) * ky));
}

std::optional<QRect> zoomStep(const QRect& view, const QRect& band, QSize surface)
{
    // The first band is taken at any size; MinimumStep applies only to later steps.
    if (view.isEmpty())
        return band;
    const QRect next = mapIntoView(view, band, surface);
    if (next.width() < MinimumStep || next.height() < MinimumStep)
        return std::nullopt;
    return next;
}

QRect drawnBox(const QRect& view, const QRect& band, QSize drawn)
{
    return view.isEmpty() ? band : mapIntoView(view, band, drawn);
}

QPolygon outline(const QRect& box, int viewHeight)
{
    const int left = box.left();
    // Flips y: top 20 in a 480 high view becomes 460.
    const int top = viewHeight - box.top();
    const int w = box.width();
    const int h = box.height();
    return QPolygon({QPoint(left, top), QPoint(left + w, top), QPoint(left + w, top - h), QPoint(left, top - h)});
}

} // namespace TQZoomArea
