// The intelligent-analysis rules a device reports for a channel (tripwires
// with their crossing direction, perimeters, object left or removed
// regions), drawn over the channel's live picture. The device reports them
// in its 704 x 576 analysis space; they are converted to the view's pixels
// once per change of the view's size or margins, or when the device marks
// new geometry, never per frame.
#pragma once

#include <TQAnalysisGrid.h>
#include <TQInAnalysisRecords.h>

#include <QPointer>
#include <QVector>

#include <cstdint>
#include <vector>

class QOpenGLContext;
class QOpenGLFunctions_2_1;
class TQDevice;
class TQGroupChannel;

class LiveAnalysisOverlay
{
public:
    // The device's analysis space.
    static constexpr int SpaceWidth = AnalysisGrid::Width;
    static constexpr int SpaceHeight = AnalysisGrid::Height;

    struct Geometry
    {
        QVector<_LINE_INFO_> lines;
        QVector<_PERIMETER_INFO_> perimeters;
        QVector<_GOODSLOST_INFO_> regions;
    };

    // Converts device geometry to a picture of pw x ph pixels
    // (AnalysisGrid::toView). A one-way tripwire keeps
    // its second mark point (-1, -1) as the sign that it has none.
    static void convert(Geometry& g, int pw, int ph);

    // Forgets the geometry and the size it was converted for.
    void reset();
    // Takes the device's new geometry when the channel marks some, and
    // converts it again when the view's size or margins differ from the
    // last conversion. Without a device the geometry stays empty.
    void prepare(TQDevice* device, TQGroupChannel* channel, int channelNo, unsigned width, unsigned height,
                 unsigned hmargin, unsigned vmargin);
    // Reads the channel's geometry from the device again and converts it
    // for a view of width x height with the picture hmargin and vmargin
    // from its edges: the picture is width - 2 hmargin by height - 2
    // vmargin pixels.
    void convertPos(TQDevice* device, int channelNo, unsigned width, unsigned height, unsigned hmargin,
                    unsigned vmargin);
    // Draws the converted geometry in the current GL context, in the view's
    // window coordinates (origin bottom left) for the size and margins of
    // the last conversion; every state it changes is put back.
    void paint(QOpenGLFunctions_2_1* gl) const;
    // prepare(), then the segments from the view's draw callback, given
    // the callback's context: handed to the video surface, which draws
    // every view's lines in one draw, or where it takes none, paint() in
    // the current GL context (the view's, while it draws).
    void draw(void* context, TQDevice* device, TQGroupChannel* channel, int channelNo, unsigned width,
              unsigned height, unsigned hmargin, unsigned vmargin);

    const Geometry& geometry() const { return m_geometry; }
    // Nothing to draw.
    bool isEmpty() const;

private:
    void buildSegments(unsigned height, unsigned hmargin, unsigned vmargin);

    Geometry m_geometry;
    std::vector<float> m_vertices;   // x, y of each segment's two ends
    std::vector<uint8_t> m_colours;  // RGBA of each end
    // Width, height and margins of the last conversion; width -1: none yet.
    int m_cache[4] = {-1, 0, 0, 0};
    // The functions of the context the overlay last drew in (a view gets a
    // new context when its window changes).
    QPointer<QOpenGLContext> m_context;
    QOpenGLFunctions_2_1* m_gl = nullptr;
};
