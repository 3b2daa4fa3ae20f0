// The digital zoom of a video surface (the playback windows' zoom, the live
// tile's magnifier): the band the operator drags over the picture, the part
// of the picture shown, and the band's outline drawn while the surface's
// view draws. The window feeds it the surface's mouse events while zoom mode
// is on, hands the view areas it yields to its play library, and calls
// draw() from the play library's draw callback; the geometry itself is
// TQZoomArea's. Where the windows differ, their Rules say so.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QEvent;

class TQZoomBand
{
public:
    // When a release zooms further inside the area shown: after any move
    // of the pointer while the button was held, or only once a band has
    // been drawn (the pointer left the dead zone), so that a shaking click
    // still counts as a click and shows the whole picture again.
    enum class StepAfter { AnyMove, DrawnBand };

    struct Rules {
        StepAfter stepAfter = StepAfter::DrawnBand;
        // A release without a band: the whole picture again (the playback
        // windows), or the view stays as it is (the live magnifier).
        bool clickShowsWholePicture = true;
        // A step refused for being too small: the area kept is handed on
        // again (the playback windows), or nothing is.
        bool keptAreaHandedOn = true;
        // What leave() hands on for the whole picture: the null rectangle
        // (left 0, top 0, right -1, bottom -1), or another the play library
        // reads alike (the live tiles send all zeros).
        QRect wholePictureArea;
    };

    // What the play library is to show: `area` of a surface of `surface`
    // size, enlarged to the whole surface; an empty size (and then a null
    // area) shows the whole picture.
    struct ViewArea {
        QRect area;
        QSize surface;
        bool wholePicture() const { return surface.isEmpty(); }
    };
    struct Reaction {
        // The band changed: the surface repaints, so its outline follows.
        bool repaint = false;
        // A release: the view area to hand on.
        std::optional<ViewArea> view;
    };

    explicit TQZoomBand(StepAfter rule);
    explicit TQZoomBand(const Rules& rules);

    // A press, move or release of the surface's mouse, `surface` its size;
    // other events change nothing.
    Reaction mouseEvent(const QEvent* event, QSize surface);

    // The whole picture again: no band, no area.
    void reset();
    // Zoom mode ends: reset(), and the view area that shows the whole
    // picture, as the rules hand it on.
    ViewArea leave();

    bool isDragging() const { return m_held; }
    // The band being dragged, from the press point to the pointer; null
    // while none is drawn.
    QRect band() const { return m_band; }
    // The part of the picture shown, in pixels of the unzoomed surface;
    // empty while the whole picture shows.
    QRect area() const { return m_area; }

    // Outlines the band being dragged in the current OpenGL context, which
    // the play library's draw callback provides (a compatibility context;
    // origin bottom left, `width` x `height` pixels). The drawing colour is
    // white again afterwards.
    void draw(unsigned width, unsigned height) const;

private:
    void press(QPoint at);
    bool move(QPoint at);
    std::optional<ViewArea> release(QSize surface);

    const Rules m_rules;
    bool m_held = false;
    bool m_moved = false;
    QPoint m_pressPoint;
    QRect m_band;
    QRect m_area;
};
