// The digital zoom of a playback window, remote or local: zoom mode on and
// off, the band the operator drags over the video surface (the zoom watches
// the surface's mouse while the mode is on), the view areas the band yields
// handed to the play, and the band's outline drawn from the play's draw
// callback. The geometry itself is TQZoomBand's.
#pragma once

#include <QTQAdapterRecords.h>
#include <TQZoomBand.h>

#include <QObject>
#include <QRect>

#include <functional>

class QWidget;

class PlaybackZoom : public QObject
{
public:
    // What the zoom needs of the play shown: its draw callback set (a null
    // callback removes it; not 0: refused), and the part of a view of
    // width x height pixels to show enlarged.
    struct Play
    {
        std::function<int(QTQDrawCallback callback, void* user)> registerDraw;
        std::function<void(tagMYRECT& area, int width, int height)> setViewArea;
    };
    struct Rules
    {
        TQZoomBand::StepAfter stepAfter = TQZoomBand::StepAfter::DrawnBand;
        // Handed on when zoom mode ends.
        tagMYRECT wholePicture{0, 0, 0, 0};
        // The surface lets presses through to its window while zoom mode is
        // off (the window selects, opens its menu and drags on them).
        bool mouseToWindowWhileOff = false;
    };

    PlaybackZoom(QWidget* surface, const Rules& rules, Play play, QObject* parent);

    bool isOn() const { return m_on; }
    // Zoom mode on (stays off when the play refuses the draw callback), or
    // off with the whole picture shown again.
    void toggle();
    // The part of the picture shown, in pixels of the unzoomed surface;
    // empty while the whole picture shows.
    QRect area() const { return m_band.area(); }
    // The band being dragged; empty while none is drawn.
    QRect band() const { return m_band.band(); }

protected:
    // Never takes the event: a press still selects the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Outlines the band being dragged, while the surface's view draws.
    static void DrawCallback(void* context, unsigned width, unsigned height, void* user, unsigned a, unsigned b);

    QWidget* m_surface;
    const Rules m_rules;
    const Play m_play;
    bool m_on = false;
    TQZoomBand m_band;
};
