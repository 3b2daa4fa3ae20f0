// The one OpenGL surface of a top-level window: it draws the pictures of
// every TQVideoView in the window in one pass, each into its view's
// rectangle, as planar YUV 4:2:0 in three textures converted by a BT.601
// shader, the digital zoom as the projection; once every picture is drawn,
// the views' overlay draw callbacks (one after another in one drawing
// state: a callback puts back what it changes), the lines they handed over
// (in one draw for every view) and on-screen texts. A wall
// of 64 tiles drawn by 64 OpenGL widgets
// paid 64 framebuffers, 64 context switches and a composition of 64
// textures each frame; here it pays one of each.
//
// A pass draws only the views whose picture, settings or host changed since
// the last one: the surface's framebuffer keeps what earlier passes drew, so
// the drawing costs what the new pictures cover, not the window's size. A
// change of size or of where the views are (a layout, a page turn, a widget
// shown over a view) draws every view again.
//
// The surface covers the window, above everything (stacked on top and
// transparent for the mouse): it is transparent except where a view shows
// and no widget above the view covers it, so the window's own widgets stay
// visible and get the mouse. Drawing happens only here, on the GUI thread.
//
// A pass is drawn into the surface's framebuffer as the window is about to
// compose itself, not asked for with QWidget::update(): Qt repaints every
// plain widget under an OpenGL widget marked for update whenever anything
// else in the window repaints in the same paint, and the surface covers the
// window, so a label's new text or a button pressed while video plays
// would repaint all of the window.
#pragma once

#include "OverlayCalls.h"
#include "Video/BaseRender.h"
#include "ViewPlacement.h"
#include "ViewTexts.h"
#include "YuvPictureProgram.h"
#include "YuvTextures.h"

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QRegion>
#include <QTimer>

#include <unordered_map>
#include <vector>

class QOpenGLFunctions_2_1;
class TQVideoView;

class TQVideoSurface : public QOpenGLWidget {
    Q_OBJECT

public:
    // The window's surface, made at its first view.
    static TQVideoSurface* of(QWidget* window);
    ~TQVideoSurface() override;

    void addView(TQVideoView* view);
    void removeView(TQVideoView* view);
    void viewShown();
    // A view's host was repainted (its zoom band moved, its overlay's rules
    // changed): the view is drawn again, overlay and texts, at the next pass
    // even without a new picture.
    void viewChanged(TQVideoView* view);
    // A view has a new picture: drawn at the next pass, and passes come at
    // most once per refresh of the screen, however many views ask.
    void pictureArrived();
    // One view drawn alone at its own size, covered or not.
    QImage grabView(TQVideoView* view);
    // A pass at the window's next composition: for the surface, what
    // update() is for a widget.
    void requestPass();
    // Passes drawn so far.
    uint64_t passes() const { return m_passes; }

protected:
    void initializeGL() override;
    void paintGL() override;
    void resizeGL(int w, int h) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    explicit TQVideoSurface(QWidget* window);

    // What the surface keeps of a view: its textures and the picture in them
    // (by the mailbox's count), and the renderer's settings as last read.
    struct Tile {
        YuvTextures picture;
        uint64_t uploaded = 0;
        int picWidth = 0;
        int picHeight = 0;
        TQRenderSettings settings;
        uint64_t settingsVersion = 0;
        // Drawn again at the next pass, picture or not.
        bool stale = true;
        ViewTexts texts;
    };
    // A view as one pass draws it, in the surface's coordinates: its
    // rectangle and the part of it no other widget covers.
    using Placed = ViewPlacement::Placed;

    void syncPlacement();
    // Draws the pass asked for, into the framebuffer the window composes.
    void drawRequestedPass();
    void drawPass();
    void releaseGL();
    bool takeMailbox(TQVideoView* view, Tile& tile);
    // Takes a view's new picture and settings; true when its drawing changed.
    bool refresh(TQVideoView* view, Tile& tile);
    void resetState();
    void setScissor(const QRect& r, int targetHeight, qreal dpr);
    void clearRegion(const QRegion& region, int targetHeight, qreal dpr, float alpha);
    // Picture and overlay of one view into rect (Qt coordinates of a target
    // targetHeight high), inside region, as refresh() left its tile.
    void drawView(Tile& tile, const QRect& rect, const QRegion& region, int targetHeight, qreal dpr);

    QWidget* m_window;
    QOpenGLFunctions_2_1* m_gl = nullptr;
    YuvPictureProgram m_program;
    std::vector<TQVideoView*> m_views; // in the order they joined
    std::unordered_map<TQVideoView*, Tile> m_tiles;
    std::vector<Placed> m_drawn; // as the last pass drew them
    // The framebuffer holds nothing to keep (new, resized, shown again): the
    // next pass draws everything.
    bool m_drawAll = true;
    // The views' draw callbacks as their pictures were drawn: called once
    // all pictures of the pass are.
    OverlayCalls m_overlays;
    QElapsedTimer m_sincePass;
    uint64_t m_passes = 0;
    bool m_passWanted = false;
    // Inside the window's update request: a pass asked for now is drawn
    // before it composes.
    bool m_inUpdateRequest = false;
    QTimer m_pace;
};
