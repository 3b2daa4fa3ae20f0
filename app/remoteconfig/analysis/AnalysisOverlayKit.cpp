/*
 * Turns the shapes of the analysis pages into calls on a PreviewPainter, which does the drawing.
 * Rectangles and discs become polygons, and a corner mark is a disc in the shared Selected colour.
 */
#include "AnalysisOverlayKit.h"

#include <PreviewPainter.h>

#include <QPolygonF>

#include <cmath>

namespace AnalysisOverlayKit {

namespace {

// Enough sides for a 16-pixel disc to look round.
constexpr int kOverlayDiscSides = 32;

} // namespace

void line(PreviewPainter& painter, QPoint a, QPoint b, const QColor& colour)
{
    painter.line(a, b, colour, 3);
}

void rect(PreviewPainter& painter, const QRect& r, const QColor& colour)
{
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Uses x + w because QRect::right() is one less: x 10 and width 20 give 30, not 29.
    painter.outline(QPolygonF({QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)}), colour, 1);
}

void fillRect(PreviewPainter& painter, const QRect& r, const QColor& colour)
{
    const int x = r.x(), y = r.y(), w = r.width(), h = r.height();
    // Works on a copy, as the shared colours are constant; any alpha the caller set is replaced.
    QColor half = colour;
    half.setAlphaF(0.5f);
    painter.fill(QPolygonF({QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h), QPointF(x, y + h)}), half);
}

void disc(PreviewPainter& painter, const QRect& box, const QColor& colour)
{
    // Only the width sets the radius, halved in whole pixels: 13 gives 6. A box that is not square
    // still gets a circle.
    const int radius = box.width() / 2;
    const QPointF centre(box.x() + box.width() / 2, box.y() + box.height() / 2);
    QPolygonF points;
    points.reserve(kOverlayDiscSides);
    for (int i = 0; i < kOverlayDiscSides; ++i) {
        const double t = 2 * M_PI * i / kOverlayDiscSides;
        points << centre + QPointF(radius * std::cos(t), radius * std::sin(t));
    }
    painter.fill(points, colour);
}

void cornerMark(PreviewPainter& painter, QPoint corner)
{
    disc(painter, QRect(corner - QPoint(6, 6), QSize(12, 12)), Selected);
}

void text(PreviewPainter& painter, int slot, const QString& text, QPoint at, const QColor& colour)
{
    // The baseline is the box's bottom: at y = 40 it spans 28 to 40.
    painter.text(slot, text, QRect(at.x(), at.y() - 12, 12, 12), colour);
}

} // namespace AnalysisOverlayKit
