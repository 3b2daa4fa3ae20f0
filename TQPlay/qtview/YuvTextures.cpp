/*
 * Uploads the three planes of a picture to one-channel textures. The first upload() makes the
 * textures, later ones reuse them, and the stored size decides whether their storage is allocated
 * again.
 */
#include "YuvTextures.h"

#include <QOpenGLFunctions_2_1>

#include <algorithm>
#include <iterator>

void YuvTextures::upload(QOpenGLFunctions_2_1* gl, int w, int h, const Planes& planes)
{
    // Chroma sizes round up so that an odd last column or row keeps its samples: 5 x 3 gives 3 x
    // 2.
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    if (!m_ids[0]) {
        gl->glGenTextures(3, m_ids);
        for (unsigned t : m_ids) {
            gl->glBindTexture(GL_TEXTURE_2D, t);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    // Same size: the textures are reused, only their pixels change.
    const bool resize = w != m_width || h != m_height;
    // Rows may start at any byte. With the default alignment of 4, tight rows of 175 bytes would
    // be read 176 apart and the picture would slant.
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 3; ++i) {
        const int pw = i ? cw : w, ph = i ? ch : h;
        // The decoder's rows are padded: read them in place.
        gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, planes.pitch[i] == pw ? 0 : planes.pitch[i]);
        gl->glBindTexture(GL_TEXTURE_2D, m_ids[i]);
        if (resize)
            gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, pw, ph, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                             planes.data[i]);
        else
            gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pw, ph, GL_LUMINANCE, GL_UNSIGNED_BYTE, planes.data[i]);
    }
    // Back to the defaults: the text pass uploads glyphs with them.
    gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl->glBindTexture(GL_TEXTURE_2D, 0);
    m_width = w;
    m_height = h;
}

void YuvTextures::release(QOpenGLFunctions_2_1* gl)
{
    if (m_ids[0])
        gl->glDeleteTextures(3, m_ids);
    // Zero ids make the next upload() generate textures, and the zero size makes it allocate their
    // storage, which glTexSubImage2D needs to exist already.
    std::fill(std::begin(m_ids), std::end(m_ids), 0u);
    m_width = m_height = 0;
}
