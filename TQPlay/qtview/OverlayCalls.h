// The overlay draw callbacks of one pass of the video surface: each is noted
// as its view's picture is drawn, with the view's viewport, scissor (device
// pixels, origin bottom left) and zoom projection, and all are called once
// every picture of the pass is drawn. Used in the surface's context, on the
// GUI thread.
#pragma once

#include "Video/BaseRender.h"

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
    // Calls them in the order they were noted and forgets them.
    void run(QOpenGLFunctions_2_1* gl, QOpenGLContext* context);

private:
    std::vector<Call> m_calls;
};
