// A GLSL program of a vertex and a fragment shader, compiled and linked on
// the current context. `what` names it in the warning when it fails.
#pragma once

class QOpenGLFunctions_2_1;

// The program's name, 0 when a shader does not compile or the program
// does not link.
unsigned linkShaderProgram(QOpenGLFunctions_2_1* gl, const char* vertex, const char* fragment, const char* what);
