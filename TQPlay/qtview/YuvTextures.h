// A view's picture on the video surface: its three planes of YUV 4:2:0 in
// three one-channel textures, made at the first picture and reused while
// the pictures keep their size, when only their pixels are sent. Used in
// the surface's context, on the GUI thread.
#pragma once

#include <cstdint>

class QOpenGLFunctions_2_1;

class YuvTextures {
public:
    // A picture's three planes and their row pitches (bytes).
    struct Planes {
        const uint8_t* data[3] = {nullptr, nullptr, nullptr};
        int pitch[3] = {0, 0, 0};
    };

    bool made() const { return m_ids[0] != 0; }
    // The texture of plane 0 (Y), 1 (U) or 2 (V).
    unsigned id(int plane) const { return m_ids[plane]; }

    // Sends a picture w x h; rows padded past their width are read in place.
    void upload(QOpenGLFunctions_2_1* gl, int w, int h, const Planes& planes);
    // Deletes the textures, if made; the next upload makes them again.
    void release(QOpenGLFunctions_2_1* gl);

private:
    unsigned m_ids[3] = {0, 0, 0};
    int m_width = 0;
    int m_height = 0;
};
