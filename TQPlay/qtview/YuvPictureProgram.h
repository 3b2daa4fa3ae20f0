// The video surface's shader program: a picture's three planes of YUV
// 4:2:0, one texture each on units 0 (Y), 1 (U) and 2 (V), drawn as RGB by
// ITU-R BT.601 at video range; what falls outside the picture is black, its
// letterbox bars. Used in the surface's context, on the GUI thread.
#pragma once

#include "Video/BaseRender.h"

class QOpenGLFunctions_2_1;
class YuvTextures;

class YuvPictureProgram {
public:
    // Compiles and links the program; false, said in the log, when the
    // driver refuses it.
    bool create(QOpenGLFunctions_2_1* gl);
    void destroy(QOpenGLFunctions_2_1* gl);

    // One quad over the whole view, W x H, the picture at blt inside it, as
    // the zoom projection z shows it; the picture's first row at the top.
    void draw(QOpenGLFunctions_2_1* gl, const YuvTextures& picture, const TQRect& blt, int W, int H,
              const TQProjection& z) const;

private:
    unsigned m_program = 0;
};
