// Magnifier mode of a live tile: a band dragged over the picture becomes
// the part of the picture the play instance shows; further drags zoom
// further in. The band is drawn by the play instance's draw callback while
// its view draws, in the view's zoomed coordinates; the tile registers
// that callback, which calls drawBand. The magnifier watches
// the surface's mouse and keeps every press as the last press, on or off,
// for the zero channel's choice of picture.
//
// Unlike the playback windows' zoom, a click leaves the view as it is, a
// step refused as too small hands nothing on, and the whole picture is
// handed on as all zeros.
#pragma once

#include <QTQAdapterRecords.h>
#include <TQZoomBand.h>

#include <QObject>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

class LiveMagnifier : public QObject
{
public:
    // What the magnifier needs of the tile's stream.
    struct Play
    {
        // A play instance runs.
        std::function<bool()> running;
        // Has the play instance's draw callback draw the band; not 0:
        // refused.
        std::function<int()> registerDraw;
        // Gives the draw callback back to what draws while the magnifier
        // is off.
        std::function<void()> restoreDraw;
        // The part of a view of width x height pixels to show enlarged.
        std::function<void(const tagMYRECT& area, int width, int height)> setViewArea;
    };

    LiveMagnifier(QWidget* surface, Play play, QObject* parent);

    bool isOn() const { return m_on; }
    // On, or off with the whole picture shown again; needs a play instance.
    void toggle();
    // Ends magnifier mode: through toggle() while the stream runs, else
    // only the magnifier's own state (the stream and its callback are gone).
    void leave();
    // Off without a word to the play instance.
    void reset();

    // The part of the picture shown, in pixels of the surface at the first
    // zoom step; null: the whole picture.
    QRect area() const { return m_band.area(); }
    // The band being dragged; null outside a drag.
    QRect band() const { return m_band.band(); }
    QPoint lastPress() const { return m_lastPress; }
    // Outlines the band being dragged, in the view's GL context while it
    // draws a picture of width x height.
    void drawBand(unsigned width, unsigned height) const;

protected:
    // Never consumes an event.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_surface;
    const Play m_play;
    bool m_on = false;
    QPoint m_lastPress;
    TQZoomBand m_band{TQZoomBand::Rules{TQZoomBand::StepAfter::DrawnBand, false, false, QRect(0, 0, 1, 1)}};
};
