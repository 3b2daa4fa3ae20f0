/*
 * Works out points, arrows and hit tests for rules drawn on a preview, keeping no state between
 * calls. arrow builds its head with rotate, and isValidRegion combines triangle areas with
 * intersect; insideRegion stands alone and does not check that its corners are valid.
 */
#include "AnalysisGeometry.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace AnalysisGeometry {

namespace {

constexpr double kGeometryPi = 3.1415;
constexpr int kGeometrySideDistance = 30;

// Drops the fraction, then wraps to 16 bits: -3.9 gives -3, and 40000.7 gives -25536.
int geometryShort(double v)
{
    return int(int16_t(int64_t(v)));
}

// Twice the area of the triangle u v w.
float geometryTwiceArea(QPoint u, QPoint v, QPoint w)
{
    const int64_t cross = int64_t(v.x() - u.x()) * (w.y() - u.y()) - int64_t(v.y() - u.y()) * (w.x() - u.x());
    return float(std::llabs(cross));
}

} // namespace

// With y pointing down, (110, 100) turned by 90 about (100, 100) lands above it, at (100, 90).
QPoint rotate(QPoint p, QPoint about, double degrees)
{
    const double t = degrees * kGeometryPi / 180;
    const double dx = p.x() - about.x();
    const double dy = p.y() - about.y();
    const double x = about.x() + dx * std::cos(t) + dy * std::sin(t);
    const double y = about.y() - dx * std::sin(t) + dy * std::cos(t);
    return QPoint(geometryShort(x), geometryShort(y));
}

SidePoints sidePoints(QPoint p1, QPoint p2)
{
    const QPoint m((p1.x() + p2.x()) / 2, (p1.y() + p2.y()) / 2);
    if (p1.x() == p2.x())
        return {QPoint(m.x() + kGeometrySideDistance, m.y()), QPoint(m.x() - kGeometrySideDistance, m.y())};
    if (p1.y() == p2.y())
        return {QPoint(m.x(), m.y() - kGeometrySideDistance), QPoint(m.x(), m.y() + kGeometrySideDistance)};
    // On a slanted edge B depends on the drawing direction: (0, 0) to (40, 40) puts B at (-1, 41),
    // the reverse at (41, -1).
    const float a = std::atan2(float(p1.y() - p2.y()), float(p1.x() - p2.x()));
    const double s = kGeometrySideDistance * std::sin(double(a));
    const double c = kGeometrySideDistance * std::cos(double(a));
    return {QPoint(int(m.x() + s), int(m.y() - c)), QPoint(int(m.x() - s), int(m.y() + c))};
}

Arrow arrow(QPoint from, QPoint to)
{
    // For (0, 0) to (80, 0) this is (70, 0), and the strokes end at (72, 7) and (72, -7).
    const QPoint q(int(from.x() + (to.x() - from.x()) * 7.0 * 0.125),
                   int(from.y() + (to.y() - from.y()) * 7.0 * 0.125));
    return {QLine(from, to), QLine(to, rotate(q, to, 45)), QLine(to, rotate(q, to, 315))};
}

bool intersect(QPoint a, QPoint b, QPoint c, QPoint d)
{
    // Needed for segments on one line: (0, 0)-(10, 0) and (20, 0)-(30, 0) give only zero products
    // below and would count as touching.
    if (std::max(a.x(), b.x()) < std::min(c.x(), d.x()) || std::max(c.x(), d.x()) < std::min(a.x(), b.x())
        || std::max(a.y(), b.y()) < std::min(c.y(), d.y()) || std::max(c.y(), d.y()) < std::min(a.y(), b.y()))
        return false;
    const int64_t s1 = int64_t(c.x() - a.x()) * (b.y() - a.y()) - int64_t(c.y() - a.y()) * (b.x() - a.x());
    const int64_t s2 = int64_t(d.y() - a.y()) * (b.x() - a.x()) - int64_t(d.x() - a.x()) * (b.y() - a.y());
    // s2 has its operands swapped, so a negative product means c and d lie on the same side of a
    // b; zero means an end is on the line.
    if (float(s1) * float(s2) < 0)
        return false;
    const int64_t s3 = int64_t(a.x() - c.x()) * (d.y() - c.y()) - int64_t(a.y() - c.y()) * (d.x() - c.x());
    const int64_t s4 = int64_t(b.y() - c.y()) * (d.x() - c.x()) - int64_t(b.x() - c.x()) * (d.y() - c.y());
    return float(s3) * float(s4) >= 0;
}

bool isValidRegion(const Corners& r)
{
    const QPoint p0 = r[0], p1 = r[1], p2 = r[2], p3 = r[3];
    const auto A = geometryTwiceArea;
    // Each corner strictly outside the triangle of the other three.
    if (!(A(p1, p2, p3) < A(p0, p1, p2) + A(p0, p2, p3) + A(p0, p1, p3)))
        return false;
    if (!(A(p0, p1, p3) < A(p2, p0, p1) + A(p2, p1, p3) + A(p2, p0, p3)))
        return false;
    // For (0, 0), (10, 0), (20, 0), (10, 10) both sides are 200, so the middle corner on the line
    // is refused.
    if (!(A(p0, p2, p3) < A(p1, p0, p2) + A(p1, p2, p3) + A(p1, p0, p3)))
        return false;
    if (!(A(p0, p1, p2) < A(p3, p0, p1) + A(p3, p1, p2) + A(p3, p0, p2)))
        return false;
    // Opposite edges apart: no bow tie.
    return !intersect(p0, p1, p2, p3) && !intersect(p0, p3, p1, p2);
}

bool insideRegion(QPoint p, const Corners& r)
{
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const QPoint u = r[size_t(i)];
        const QPoint v = r[size_t((i + 1) % 4)];
        // Also skips level edges, so the division below never has a zero divisor.
        if ((u.y() > p.y()) == (v.y() > p.y()))
            continue;
        const double x = u.x() + double(v.x() - u.x()) * (p.y() - u.y()) / (v.y() - u.y());
        if (p.x() < x)
            ++count;
    }
    return count % 2 == 1;
}

} // namespace AnalysisGeometry
