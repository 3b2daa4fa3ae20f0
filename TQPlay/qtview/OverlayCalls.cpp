#include "OverlayCalls.h"

#include "ShaderProgram.h"

#include "TQPlayQtView.h"

#include <QOpenGLFunctions_2_1>
#include <QtGlobal>

namespace {

// The pass whose callbacks run now: one at a time, on the GUI thread.
OverlayCalls* g_running = nullptr;

// The ends come in the target's pixels through the fixed-function
// projection; the scissor of each end's view comes as its first texture
// coordinate, the same at both ends of a segment. A fragment outside it is
// dropped: the scissor test's own rule, per view, without changing the
// scissor between views.
const char* kLineVertexShader = R"(
void main()
{
    gl_FrontColor = gl_Color;
    gl_TexCoord[0] = gl_MultiTexCoord0;
    gl_Position = ftransform();
}
)";

const char* kLineFragmentShader = R"(
void main()
{
    vec4 box = gl_TexCoord[0];
    if (gl_FragCoord.x < box.x || gl_FragCoord.y < box.y || gl_FragCoord.x >= box.z || gl_FragCoord.y >= box.w)
        discard;
    gl_FragColor = gl_Color;
}
)";

} // namespace

void OverlayCalls::run(QOpenGLFunctions_2_1* gl, QOpenGLContext* context, int width, int height)
{
    if (m_calls.empty())
        return;
    // The callbacks draw as they like (lines, points, blended quads), each
    // in its view's zoom projection, after every picture of the pass: the
    // drawing state is switched from the pictures' to the callbacks' once a
    // pass rather than once a view. Alpha stays masked, so blended drawing
    // leaves the pictures opaque and the window never shows through them.
    // What they may have changed is set back afterwards (resetState): the
    // attribute stack would do it for every state of its groups, and a
    // software rasterizer then validates all of them again at the next
    // picture, dearer than the whole overlay.
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    gl->glEnable(GL_SCISSOR_TEST);
    gl->glMatrixMode(GL_PROJECTION);
    gl->glPushMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPushMatrix();
    g_running = this;
    m_context = context;
    for (const Call& c : m_calls) {
        gl->glViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        gl->glScissor(c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3]);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadIdentity();
        gl->glOrtho(c.zoom.left, c.zoom.right, c.zoom.bottom, c.zoom.top, -1, 1);
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadIdentity();
        m_running = &c;
        c.fun(context, c.width, c.height, c.user, c.left, c.top);
    }
    m_running = nullptr;
    g_running = nullptr;
    resetState(gl);
    if (!m_ends.empty())
        drawLines(gl, width, height);
    gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl->glViewport(0, 0, width, height);
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glPopMatrix();
    gl->glMatrixMode(GL_PROJECTION);
    gl->glPopMatrix();
    gl->glMatrixMode(GL_MODELVIEW);
    m_calls.clear();
}

bool OverlayCalls::takeLines(void* context, const float* ends, const unsigned char* colours, int count)
{
    OverlayCalls* pass = g_running;
    if (!pass || !pass->m_running || !context || context != static_cast<void*>(pass->m_context))
        return false;
    if (count < 2 || !ends || !colours)
        return true;
    count -= count % 2;
    const Call& c = *pass->m_running;
    // The callback's coordinates through its view's projection and viewport.
    const TQProjection& z = c.zoom;
    const double sx = c.viewport[2] / (z.right - z.left), sy = c.viewport[3] / (z.top - z.bottom);
    const float box[4] = {float(c.scissor[0]), float(c.scissor[1]), float(c.scissor[0] + c.scissor[2]),
                          float(c.scissor[1] + c.scissor[3])};
    for (int i = 0; i < count; ++i) {
        pass->m_ends.push_back(float(c.viewport[0] + (ends[2 * i] - z.left) * sx));
        pass->m_ends.push_back(float(c.viewport[1] + (ends[2 * i + 1] - z.bottom) * sy));
        pass->m_boxes.insert(pass->m_boxes.end(), box, box + 4);
    }
    pass->m_colours.insert(pass->m_colours.end(), colours, colours + 4 * size_t(count));
    return true;
}

void OverlayCalls::drawLines(QOpenGLFunctions_2_1* gl, int width, int height)
{
    if (!m_program)
        m_program = linkShaderProgram(gl, kLineVertexShader, kLineFragmentShader, "overlay line");
    if (m_program) {
        // One state for every view's lines, on top of the reset after the
        // callbacks: the whole target, no scissor, alpha masked.
        gl->glUseProgram(m_program);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
        gl->glViewport(0, 0, width, height);
        gl->glMatrixMode(GL_PROJECTION);
        gl->glLoadIdentity();
        gl->glOrtho(0, width, 0, height, -1, 1);
        gl->glMatrixMode(GL_MODELVIEW);
        gl->glLoadIdentity();
        gl->glClientActiveTexture(GL_TEXTURE0);
        gl->glEnableClientState(GL_VERTEX_ARRAY);
        gl->glEnableClientState(GL_COLOR_ARRAY);
        gl->glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->glVertexPointer(2, GL_FLOAT, 0, m_ends.data());
        gl->glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colours.data());
        gl->glTexCoordPointer(4, GL_FLOAT, 0, m_boxes.data());
        gl->glDrawArrays(GL_LINES, 0, GLsizei(m_ends.size() / 2));
        gl->glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl->glDisableClientState(GL_COLOR_ARRAY);
        gl->glDisableClientState(GL_VERTEX_ARRAY);
        gl->glUseProgram(0);
    }
    m_ends.clear();
    m_boxes.clear();
    m_colours.clear();
}

void OverlayCalls::resetState(QOpenGLFunctions_2_1* gl)
{
    // Each call is a no-op for a state left as it was: only what a callback
    // did change is validated again.
    gl->glUseProgram(0);
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glActiveTexture(GL_TEXTURE0);
    for (GLenum cap : {GL_BLEND, GL_COLOR_LOGIC_OP, GL_ALPHA_TEST, GL_DEPTH_TEST, GL_STENCIL_TEST, GL_CULL_FACE,
                       GL_SCISSOR_TEST, GL_LINE_SMOOTH, GL_LINE_STIPPLE, GL_POINT_SMOOTH, GL_POLYGON_SMOOTH,
                       GL_POLYGON_STIPPLE, GL_POLYGON_OFFSET_FILL, GL_POLYGON_OFFSET_LINE, GL_POLYGON_OFFSET_POINT,
                       GL_LIGHTING, GL_FOG, GL_TEXTURE_2D})
        gl->glDisable(cap);
    gl->glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    gl->glLineWidth(1);
    gl->glPointSize(1);
    gl->glColor4f(1, 1, 1, 1);
}

void OverlayCalls::releaseGL(QOpenGLFunctions_2_1* gl)
{
    if (m_program)
        gl->glDeleteProgram(m_program);
    m_program = 0;
}

bool TQPlayQtViewDrawLines(void* context, const float* ends, const unsigned char* colours, int count)
{
    return OverlayCalls::takeLines(context, ends, colours, count);
}
