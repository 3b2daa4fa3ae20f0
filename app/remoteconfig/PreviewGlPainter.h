// The live painter of a preview's overlay: OpenGL 1.x of the view's current
// context, in the view's pixels with the y axis up. It puts back what it
// changes (blending, colour, line width): the video surface draws every
// overlay of a pass in one drawing state.
#pragma once

#include "PreviewPainter.h"

class QOpenGLFunctions_2_1;

class PreviewGlPainter : public PreviewPainter
{
public:
    using TextSink = void (*)(void* user, int slot, const QString& text, const QRect& box, const QColor& colour);

    // height: the view's height, to turn the surface's y down into y up.
    PreviewGlPainter(QOpenGLFunctions_2_1* gl, int height, TextSink texts, void* user);

    void outline(const QPolygonF& points, const QColor& colour, float width) override;
    void fill(const QPolygonF& points, const QColor& colour) override;
    void line(QPointF from, QPointF to, const QColor& colour, float width) override;
    void text(int slot, const QString& text, const QRect& box, const QColor& colour) override;

private:
    void vertex(QPointF p);

    QOpenGLFunctions_2_1* m_gl;
    int m_height;
    TextSink m_texts;
    void* m_user;
};
