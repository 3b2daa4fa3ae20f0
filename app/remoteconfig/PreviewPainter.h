// What a page draws over its preview's picture, in the picture surface's own
// pixels (origin top left, y down): the painter turns them into the view's
// coordinates. The live painter draws with OpenGL while the view draws; tests
// hand in one that records the calls.
#pragma once

#include <QColor>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QString>

class PreviewPainter
{
public:
    virtual ~PreviewPainter() = default;

    // A closed outline through the points, `width` pixels wide.
    virtual void outline(const QPolygonF& points, const QColor& colour, float width) = 0;
    // A filled convex polygon, blended by the colour's alpha.
    virtual void fill(const QPolygonF& points, const QColor& colour) = 0;
    virtual void line(QPointF from, QPointF to, const QColor& colour, float width) = 0;
    // One of the play instance's text items (slots 0 to 35) in `box`; the
    // slots a pass leaves unused are taken off the picture after it.
    virtual void text(int slot, const QString& text, const QRect& box, const QColor& colour) = 0;
};

// Drawn over the picture at every pass of a running preview, on the GUI
// thread.
class PreviewOverlay
{
public:
    virtual ~PreviewOverlay() = default;
    virtual void paintOverlay(PreviewPainter& painter) = 0;
};
