// The geometry of a digital zoom: the operator drags a band over the
// picture, the view then shows only that part of it, and further drags zoom
// further in. Live tiles, playback windows and local playback zoom alike,
// so that a band lands on the same picture pixels in each of them.
//
// Rectangles are in surface pixels, origin top left, right and bottom
// inclusive. A view area is empty (QRect::isEmpty: right < left or bottom <
// top; the null rectangle is empty) while the whole picture shows, and is
// otherwise kept in the pixels of the surface as it was at the first zoom
// step. The factors are single precision, as the devices' clients have
// always computed them: areas handed on or stored elsewhere keep matching.
#pragma once

#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>

#include <optional>

namespace TQZoomArea {

// A drag starts once the pointer is farther than this from the press
// point in either direction: a shaking click zooms nothing.
constexpr int DeadZone = 3;
// A step that would show fewer pixels than this across or down is
// dropped: the picture would be blown up beyond use.
constexpr int MinimumStep = 10;

// Whether a pointer at `at` is still within the dead zone around `press`.
bool inDeadZone(QPoint press, QPoint at);

// The band as the operator drew it, with its corners put in order.
QRect normalisedBand(const QRect& band);

// A band drawn on a surface of `surface` size that shows `view`, in the
// pixels of the view area's surface: each edge scaled by view width /
// surface width (view height / surface height) and truncated toward zero.
QRect mapIntoView(const QRect& view, const QRect& band, QSize surface);

// The view area after a release with the (normalised) band: the band
// itself while the whole picture shows; otherwise the band mapped into the
// view area, or nothing when that step is narrower or lower than
// MinimumStep (the view stays as it was).
std::optional<QRect> zoomStep(const QRect& view, const QRect& band, QSize surface);

// The box a draw callback outlines for the band while it is dragged: the
// band itself over the whole picture, else the band mapped into the view
// area with the callback's view size. Its drawing coordinates are those of
// the unzoomed surface, which the zoomed view shows enlarged.
QRect drawnBox(const QRect& view, const QRect& band, QSize drawn);

// The four corners of a box's outline in OpenGL window coordinates (origin
// bottom left) of a view `viewHeight` pixels high, in drawing order.
QPolygon outline(const QRect& box, int viewHeight);

} // namespace TQZoomArea
