/*
 * Draws a page's shapes with immediate-mode OpenGL, each point passing through vertex(), which
 * turns the y axis round. Each shape sets its own colour and width or blending, then resets them
 * to fixed values (white, width 1, blending off), not to those it found. Text is not drawn here
 * but passed to the sink, which works even when gl is null.
 */
#include "PreviewGlPainter.h"

#include <QOpenGLFunctions_2_1>

PreviewGlPainter::PreviewGlPainter(QOpenGLFunctions_2_1* gl, int height, TextSink texts, void* user)
    : m_gl(gl)
    , m_height(height)
    , m_texts(texts)
    , m_user(user)
{
}

void PreviewGlPainter::vertex(QPointF p)
{
    // In a view 480 pixels high, surface y 100 becomes 380.
    m_gl->glVertex2f(float(p.x()), float(m_height - p.y()));
}

void PreviewGlPainter::outline(const QPolygonF& points, const QColor& colour, float width)
{
    if (!m_gl || points.size() < 2)
        return;
    m_gl->glLineWidth(width);
    m_gl->glColor3f(colour.redF(), colour.greenF(), colour.blueF());
    // The loop joins the last point to the first itself.
    m_gl->glBegin(GL_LINE_LOOP);
    for (const QPointF& p : points)
        vertex(p);
    m_gl->glEnd();
    m_gl->glColor3f(1, 1, 1);
    m_gl->glLineWidth(1);
}

void PreviewGlPainter::fill(const QPolygonF& points, const QColor& colour)
{
    if (!m_gl || points.size() < 3)
        return;
    // A fill goes over whatever was drawn before it in this pass.
    m_gl->glClear(GL_DEPTH_BUFFER_BIT);
    // Without blending the alpha would have no effect; at 0.25 the result is a quarter colour and
    // three quarters picture.
    m_gl->glEnable(GL_BLEND);
    m_gl->glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    m_gl->glColor4f(colour.redF(), colour.greenF(), colour.blueF(), colour.alphaF());
    m_gl->glBegin(GL_POLYGON);
    for (const QPointF& p : points)
        vertex(p);
    m_gl->glEnd();
    m_gl->glColor4f(1, 1, 1, 1);
    m_gl->glDisable(GL_BLEND);
}

void PreviewGlPainter::line(QPointF from, QPointF to, const QColor& colour, float width)
{
    if (!m_gl)
        return;
    m_gl->glLineWidth(width);
    m_gl->glColor3f(colour.redF(), colour.greenF(), colour.blueF());
    m_gl->glBegin(GL_LINES);
    vertex(from);
    vertex(to);
    m_gl->glEnd();
    m_gl->glColor3f(1, 1, 1);
    m_gl->glLineWidth(1);
}

void PreviewGlPainter::text(int slot, const QString& text, const QRect& box, const QColor& colour)
{
    if (m_texts)
        m_texts(m_user, slot, text, box, colour);
}
