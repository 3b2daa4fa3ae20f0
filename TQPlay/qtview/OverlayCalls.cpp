#include "OverlayCalls.h"

#include <QOpenGLFunctions_2_1>

void OverlayCalls::run(QOpenGLFunctions_2_1* gl, QOpenGLContext* context)
{
    if (m_calls.empty())
        return;
    // The callbacks draw as they like (lines, points, blended quads), each
    // in its view's zoom projection, after every picture of the pass: the
    // drawing state is switched from the pictures' to the callbacks' once a
    // pass rather than once a view, and what the callbacks may change is
    // saved and put back once. Saving every group instead would copy each
    // texture unit's state. Alpha stays masked, so blended drawing leaves
    // the pictures opaque and the window never shows through them.
    gl->glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT |
                     GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glPushMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPushMatrix();
    for (const Call& c : m_calls) {
        gl->glViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        gl->glScissor(c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3]);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadIdentity();
        gl->glOrtho(c.zoom.left, c.zoom.right, c.zoom.bottom, c.zoom.top, -1, 1);
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadIdentity();
        c.fun(context, c.width, c.height, c.user, c.left, c.top);
    }
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPopMatrix();
    gl->glMatrixMode(GL_PROJECTION);
    gl->glPopMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPopAttrib();
    gl->glUseProgram(0);
    gl->glColor4f(1, 1, 1, 1);
    m_calls.clear();
}
