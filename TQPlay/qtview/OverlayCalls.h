// The overlay draw callbacks of one pass of the video surface: each is noted
// as its view's picture is drawn, with the view's viewport, scissor (device
// pixels, origin bottom left) and zoom projection, and all are called once
// every picture of the pass is drawn. Used in the surface's context, on the
// GUI thread.
//
// A callback may hand its one-pixel lines over instead of drawing them
// (TQPlayQtViewDrawLines): they are taken into the surface's coordinates as
// its view places them, and every view's lines are drawn in one draw after
// the last callback, each kept inside its view's scissor by the shader. A
// software rasterizer pays for each draw that follows a change of viewport,
// scissor or projection far more than for the lines themselves: drawn by
// their callbacks, a wall's lines cost one such draw per view.
#pragma once

#include "Video/BaseRender.h"

#include <cstdint>
#include <vector>

class QOpenGLContext;
class QOpenGLFunctions_2_1;

class OverlayCalls {
public:
    struct Call {
        TQPlayDrawCallback fun;
        void* user;
        int viewport[4];
        int scissor[4];
        TQProjection zoom;
        unsigned width, height, left, top;
    };

    void add(const Call& call) { m_calls.push_back(call); }
    // Calls them in the order they were noted, then draws the lines they
    // handed over into the target (width x height device pixels), and
    // forgets them.
    void run(QOpenGLFunctions_2_1* gl, QOpenGLContext* context, int width, int height);
    // The lines' program, made at their first draw in a context.
    void releaseGL(QOpenGLFunctions_2_1* gl);

    // Lines from the callback running now in context: count ends (x, y in
    // the callback's coordinates; RGBA each), two a segment. False when no
    // callback of a pass runs in context.
    static bool takeLines(void* context, const float* ends, const unsigned char* colours, int count);

private:
    void drawLines(QOpenGLFunctions_2_1* gl, int width, int height);
    // The drawing state the surface draws with, whatever the callbacks left
    // on; run() puts back the colour mask, viewport and matrices itself.
    static void resetState(QOpenGLFunctions_2_1* gl);

    std::vector<Call> m_calls;
    // The lines of this pass, in the target's device pixels: x, y and the
    // scissor of its view (x0, y0, x1, y1) of each end, and its colour.
    std::vector<float> m_ends;
    std::vector<float> m_boxes;
    std::vector<uint8_t> m_colours;
    unsigned m_program = 0;
    // The call running now, and the context it draws in.
    const Call* m_running = nullptr;
    QOpenGLContext* m_context = nullptr;
};
