// The plane geometry of the analysis rules, in view pixels of a page's
// preview (origin top left, y down): turning a point, the side points A and B
// of a region's edge and the arrow towards them, whether two segments touch,
// whether four corners make a usable region and whether a point lies in one.
// Pure functions, so the rules of drawing and editing are tested as tables.
#pragma once

#include <QLine>
#include <QPoint>

#include <array>

namespace AnalysisGeometry {

using Corners = std::array<QPoint, 4>;

// (x, y) turned about `about` by `degrees` (counter-clockwise on the screen
// for a positive angle), each coordinate truncated toward zero and kept to 16
// bits. Pi is taken as 3.1415, which the device's own drawings use too.
QPoint rotate(QPoint p, QPoint about, double degrees);

// The points 30 pixels either side of an edge's midpoint, at right angles to
// it: B first. A level edge always has B above it, an upright one B on its
// right, whichever way they were drawn.
struct SidePoints
{
    QPoint b;
    QPoint a;
};
SidePoints sidePoints(QPoint p1, QPoint p2);

// An arrow from `from` to `to`: its shaft and two head strokes 45 degrees
// either side, each from `to` back towards the seven-eighths point.
struct Arrow
{
    QLine shaft;
    QLine head1;
    QLine head2;
};
Arrow arrow(QPoint from, QPoint to);

// Segments a b and c d touch or cross (a shared end or an overlap counts).
bool intersect(QPoint a, QPoint b, QPoint c, QPoint d);

// The corners, in order, make a convex quadrilateral with no three of them on
// one line.
bool isValidRegion(const Corners& r);

// p lies inside the region: a crossing count in which an edge counts only
// when one of its ends lies above p and the other not, so that a point level
// with a corner is counted once, not twice.
bool insideRegion(QPoint p, const Corners& r);

} // namespace AnalysisGeometry
