#include "LiveAnalysisOverlay.h"

#include "LiveAdapter.h"

#include <TQAnalysisGrid.h>
#include <TQDevice.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace {

int16_t pointAt(const _PERIMETER_INFO_& p, int i)
{
    return qFromLittleEndian<qint16>(p.bytes + 2 * i);
}

} // namespace

void LiveAnalysisOverlay::convert(Geometry& g, int pw, int ph)
{
    const auto x = [pw](int16_t& v) { v = AnalysisGrid::toView(v, pw, SpaceWidth); };
    const auto y = [ph](int16_t& v) { v = AnalysisGrid::toView(v, ph, SpaceHeight); };
    for (_LINE_INFO_& l : g.lines) {
        x(l.startX), y(l.startY), x(l.endX), y(l.endY);
        x(l.midX), y(l.midY), x(l.arrow1X), y(l.arrow1Y);
        if (l.arrow2X != -1)
            x(l.arrow2X), y(l.arrow2Y);
    }
    for (_PERIMETER_INFO_& p : g.perimeters) {
        for (int i = 0; i < 16; ++i) {
            int16_t v = pointAt(p, i);
            if (i % 2 == 0)
                x(v);
            else
                y(v);
            qToLittleEndian<qint16>(v, p.bytes + 2 * i);
        }
    }
    for (_GOODSLOST_INFO_& r : g.regions) {
        for (int i = 0; i < 4; ++i) {
            int16_t v = int16_t(r.values[i]);
            if (i % 2 == 0)
                x(v);
            else
                y(v);
            r.values[i] = uint16_t(v);
        }
    }
}

void LiveAnalysisOverlay::reset()
{
    m_geometry = Geometry();
    m_vertices.clear();
    m_colours.clear();
    m_cache[0] = -1;
}

bool LiveAnalysisOverlay::isEmpty() const
{
    return m_vertices.empty();
}

void LiveAnalysisOverlay::prepare(TQDevice* device, TQGroupChannel* channel, int channelNo, unsigned width,
                                  unsigned height, unsigned hmargin, unsigned vmargin)
{
    // New geometry is read again by the conversion below; the marks only
    // say that the last conversion is out of date.
    if (device && channel) {
        if (channel->m_peaUpdated || channel->m_oscUpdated)
            m_cache[0] = -1;
        channel->m_peaUpdated = false;
        channel->m_oscUpdated = false;
    }
    const int now[4] = {int(width), int(height), int(hmargin), int(vmargin)};
    if (!std::equal(now, now + 4, m_cache))
        convertPos(device, channelNo, width, height, hmargin, vmargin);
}

void LiveAnalysisOverlay::convertPos(TQDevice* device, int channelNo, unsigned width, unsigned height,
                                     unsigned hmargin, unsigned vmargin)
{
    m_geometry = Geometry();
    if (device && channelNo >= 0) {
        device->GetPEAInfo(unsigned(channelNo), m_geometry.lines, m_geometry.perimeters);
        device->GetOSCInfo(unsigned(channelNo), m_geometry.regions);
        convert(m_geometry, int(width) - 2 * int(hmargin), int(height) - 2 * int(vmargin));
    }
    buildSegments(height, hmargin, vmargin);
    m_cache[0] = int(width);
    m_cache[1] = int(height);
    m_cache[2] = int(hmargin);
    m_cache[3] = int(vmargin);
}

void LiveAnalysisOverlay::buildSegments(unsigned height, unsigned hmargin, unsigned vmargin)
{
    m_vertices.clear();
    m_colours.clear();
    // The view's coordinates: window pixels, origin bottom left. The rules
    // lie on the picture, which starts after the margins of a view that
    // keeps the picture's proportion; the half pixel puts a line on the
    // pixels it names rather than between two rows.
    const float left = float(hmargin) + 0.5f;
    const float top = float(height) - float(vmargin) - 0.5f;
    const uint8_t yellow[4] = {255, 255, 0, 255};
    const uint8_t pink[4] = {255, 80, 241, 241};
    const auto segment = [&](int x1, int y1, int x2, int y2, const uint8_t* colour) {
        m_vertices.insert(m_vertices.end(), {left + float(x1), top - float(y1), left + float(x2), top - float(y2)});
        m_colours.insert(m_colours.end(), colour, colour + 4);
        m_colours.insert(m_colours.end(), colour, colour + 4);
    };
    for (const _LINE_INFO_& l : m_geometry.lines) {
        segment(l.startX, l.startY, l.endX, l.endY, yellow);
        if (l.arrow2X == -1)
            segment(l.midX, l.midY, l.arrow1X, l.arrow1Y, pink);
        else
            segment(l.arrow1X, l.arrow1Y, l.arrow2X, l.arrow2Y, pink);
    }
    for (const _PERIMETER_INFO_& p : m_geometry.perimeters) {
        for (int i = 0; i < 8; ++i) {
            const int j = (i + 1) % 8;
            segment(pointAt(p, 2 * i), pointAt(p, 2 * i + 1), pointAt(p, 2 * j), pointAt(p, 2 * j + 1), yellow);
        }
    }
    for (const _GOODSLOST_INFO_& r : m_geometry.regions) {
        // Right and bottom are exclusive.
        const int x1 = int16_t(r.values[0]), y1 = int16_t(r.values[1]);
        const int x2 = int16_t(r.values[2]) - 1, y2 = int16_t(r.values[3]) - 1;
        segment(x1, y1, x2, y1, yellow);
        segment(x2, y1, x2, y2, yellow);
        segment(x2, y2, x1, y2, yellow);
        segment(x1, y2, x1, y1, yellow);
    }
}

void LiveAnalysisOverlay::paint(QOpenGLFunctions_2_1* gl) const
{
    if (!gl || m_vertices.empty())
        return;
    // The segments in drawing order, made once per conversion: one draw
    // call a picture. Without blending: the marks' slight transparency
    // cannot be seen on a one-pixel line, and blending would be one more
    // state change in every tile's every picture. The video surface sets
    // the line width and current colour back after its overlays each pass;
    // what is left to put back, the client arrays, is switched off again
    // here rather than saved on the attribute stack: a push copies state
    // the driver allocates anew each time, dearer than this whole drawing.
    gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    gl->glLineWidth(1);
    gl->glEnableClientState(GL_VERTEX_ARRAY);
    gl->glEnableClientState(GL_COLOR_ARRAY);
    gl->glVertexPointer(2, GL_FLOAT, 0, m_vertices.data());
    gl->glColorPointer(4, GL_UNSIGNED_BYTE, 0, m_colours.data());
    gl->glDrawArrays(GL_LINES, 0, GLsizei(m_vertices.size() / 2));
    gl->glDisableClientState(GL_COLOR_ARRAY);
    gl->glDisableClientState(GL_VERTEX_ARRAY);
    // A colour array leaves the current colour undefined: back to the white
    // the views draw with, for whatever the pass draws next.
    gl->glColor4f(1, 1, 1, 1);
}

void LiveAnalysisOverlay::draw(void* viewContext, TQDevice* device, TQGroupChannel* channel, int channelNo,
                               unsigned width, unsigned height, unsigned hmargin, unsigned vmargin)
{
    prepare(device, channel, channelNo, width, height, hmargin, vmargin);
    if (isEmpty())
        return;
    // A wall's tiles each drawing their own lines would pay a change of
    // drawing state per tile; the surface draws them all at once.
    if (TQSeam<LiveAdapter>::one().drawLines(viewContext, m_vertices.data(), m_colours.data(),
                                              int(m_vertices.size() / 2)))
        return;
    // Every view draws in a context of its own: the functions are looked up
    // again only when the context changes.
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return;
    if (context != m_context.data() || !m_gl) {
        m_context = context;
        m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context);
    }
    paint(m_gl);
}
