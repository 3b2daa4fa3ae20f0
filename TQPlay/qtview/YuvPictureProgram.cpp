/*
 * Draws a picture's Y, U and V textures as one RGB quad with a GLSL program. create() links the
 * program and ties its samplers to texture units 0 to 2, draw() binds the textures to those same
 * units, and destroy() deletes the program. The vertex shader passes the texture coordinates
 * through, so the letterbox is decided per fragment.
 */
#include "YuvPictureProgram.h"

#include "ShaderProgram.h"
#include "YuvTextures.h"

#include <QOpenGLFunctions_2_1>
#include <QtGlobal>

namespace {

const char* kVertexShader = R"(
varying vec2 tc;
void main()
{
    tc = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
)";

// ITU-R BT.601, video range.
const char* kFragmentShader = R"(
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
varying vec2 tc;
void main()
{
    // Outside the picture: its letterbox bars.
    if (tc.s < 0.0 || tc.s > 1.0 || tc.t < 0.0 || tc.t > 1.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    float y = 1.164383 * (texture2D(planeY, tc).r - 0.0627451);
    float u = texture2D(planeU, tc).r - 0.5019608;
    float v = texture2D(planeV, tc).r - 0.5019608;
    gl_FragColor = vec4(y + 1.596027 * v, y - 0.391762 * u - 0.812968 * v, y + 2.017232 * u, 1.0);
}
)";

unsigned linkProgram(QOpenGLFunctions_2_1* gl)
{
    const unsigned program = linkShaderProgram(gl, kVertexShader, kFragmentShader, "video");
    if (!program)
        return 0;
    // glUniform1i writes to the program in use, so it is bound first. The values stay with the
    // program, which is why draw() does not set them.
    gl->glUseProgram(program);
    gl->glUniform1i(gl->glGetUniformLocation(program, "planeY"), 0);
    gl->glUniform1i(gl->glGetUniformLocation(program, "planeU"), 1);
    gl->glUniform1i(gl->glGetUniformLocation(program, "planeV"), 2);
    gl->glUseProgram(0);
    return program;
}

} // namespace

bool YuvPictureProgram::create(QOpenGLFunctions_2_1* gl)
{
    m_program = linkProgram(gl);
    return m_program != 0;
}

void YuvPictureProgram::destroy(QOpenGLFunctions_2_1* gl)
{
    gl->glDeleteProgram(m_program);
    m_program = 0;
}

void YuvPictureProgram::draw(QOpenGLFunctions_2_1* gl, const YuvTextures& picture, const TQRect& blt, int W, int H,
                             const TQProjection& z) const
{
    // The shader paints the margins black, so no clipped clear (on a
    // software rasterizer as dear as a draw, and dearer to set up) is needed
    // for the letterbox bars.
    const double x = blt.left, y = blt.top;
    // Only blt's left and top are read; the right and bottom margins are taken as equal to them.
    // With W 800 and x 100, pw is 600: s(100) is 0, s(700) is 1, and s(0) is negative, hence
    // black. Y counts upward, so t is 0, the first row, at H - y.
    const double pw = W - 2 * x, ph = H - 2 * y;
    const auto s = [&](double X) { return float((X - x) / pw); };
    const auto t = [&](double Y) { return float((H - y - Y) / ph); };
    gl->glUseProgram(m_program);
    for (int i = 2; i >= 0; --i) {
        gl->glActiveTexture(GLenum(GL_TEXTURE0 + i));
        gl->glBindTexture(GL_TEXTURE_2D, picture.id(i));
    }
    gl->glBegin(GL_QUADS);
    gl->glTexCoord2f(s(z.left), t(z.top));
    gl->glVertex2d(z.left, z.top);
    gl->glTexCoord2f(s(z.left), t(z.bottom));
    gl->glVertex2d(z.left, z.bottom);
    gl->glTexCoord2f(s(z.right), t(z.bottom));
    gl->glVertex2d(z.right, z.bottom);
    gl->glTexCoord2f(s(z.right), t(z.top));
    gl->glVertex2d(z.right, z.top);
    gl->glEnd();
    gl->glUseProgram(0);
    // Counting down leaves unit 0 active, GL's default, for whatever is drawn next.
    for (int i = 2; i >= 0; --i) {
        gl->glActiveTexture(GLenum(GL_TEXTURE0 + i));
        gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}
