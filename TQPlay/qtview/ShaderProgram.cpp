/*
 * Builds a GLSL program in two stages, compiling each shader and then linking them. A failure at
 * either stage logs a warning, deletes the GL objects made so far and yields 0, so the caller owns
 * something only when the result is nonzero. The caller's context must be current throughout.
 */
#include "ShaderProgram.h"

#include <QOpenGLFunctions_2_1>
#include <QtGlobal>

namespace {

unsigned compileShader(QOpenGLFunctions_2_1* gl, GLenum kind, const char* source, const char* what)
{
    const GLuint shader = gl->glCreateShader(kind);
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        // Zero-filled so the warning prints a valid string even if the driver writes no log.
        char log[512] = {};
        gl->glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        qWarning("TQPlay: %s shader failed: %s", what, log);
        gl->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

} // namespace

unsigned linkShaderProgram(QOpenGLFunctions_2_1* gl, const char* vertex, const char* fragment, const char* what)
{
    const unsigned vs = compileShader(gl, GL_VERTEX_SHADER, vertex, what);
    // Skipped after a vertex failure, so fs == 0 covers both failures below.
    const unsigned fs = vs ? compileShader(gl, GL_FRAGMENT_SHADER, fragment, what) : 0;
    if (!fs) {
        if (vs)
            gl->glDeleteShader(vs);
        return 0;
    }
    GLuint program = gl->glCreateProgram();
    gl->glAttachShader(program, vs);
    gl->glAttachShader(program, fs);
    gl->glLinkProgram(program);
    // Flagged for deletion; they go with the program.
    gl->glDeleteShader(vs);
    gl->glDeleteShader(fs);
    GLint ok = GL_FALSE;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        qWarning("TQPlay: %s shader did not link", what);
        gl->glDeleteProgram(program);
        return 0;
    }
    return program;
}
