#include "TQVideoSurface.h"

#include "TQVideoView.h"
#include "VideoMailbox.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLPaintDevice>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace {

int toDevice(int v, qreal dpr)
{
    return int(std::lround(v * dpr));
}

} // namespace

TQVideoSurface* TQVideoSurface::of(QWidget* window)
{
    for (QObject* child : window->children())
        if (auto* surface = qobject_cast<TQVideoSurface*>(child))
            return surface;
    return new TQVideoSurface(window);
}

TQVideoSurface::TQVideoSurface(QWidget* window) : QOpenGLWidget(window), m_window(window)
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // The overlay callbacks draw with immediate-mode GL.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
    // Composed over the window's widgets with its alpha: transparent where
    // no view shows.
    setAttribute(Qt::WA_AlwaysStackOnTop);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // What a pass does not draw stays as the last pass left it.
    setUpdateBehavior(QOpenGLWidget::PartialUpdate);
    setGeometry(window->rect());
    window->installEventFilter(this);
    m_pace.setSingleShot(true);
    m_pace.setTimerType(Qt::PreciseTimer);
    connect(&m_pace, &QTimer::timeout, this, &TQVideoSurface::requestPass);
    hide(); // until a view shows
}

TQVideoSurface::~TQVideoSurface()
{
    releaseGL();
    // The base class destroys the context after this object has gone.
    if (QOpenGLContext* c = context())
        disconnect(c, nullptr, this, nullptr);
}

void TQVideoSurface::addView(TQVideoView* view)
{
    m_views.push_back(view);
    if (view->isVisible())
        viewShown();
}

void TQVideoSurface::removeView(TQVideoView* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
    auto it = m_tiles.find(view);
    if (it != m_tiles.end()) {
        if (m_gl && it->second.picture.made()) {
            makeCurrent();
            it->second.picture.release(m_gl);
            doneCurrent();
        }
        m_tiles.erase(it);
    }
    // Its last view gone (a wall back from full screen leaves the surface
    // it had as a window behind): composed on top, it would cost every
    // frame of the window it now sits in.
    if (m_views.empty())
        hide();
    else
        requestPass();
}

void TQVideoSurface::viewShown()
{
    if (isHidden())
        show();
    requestPass();
}

void TQVideoSurface::viewChanged(TQVideoView* view)
{
    auto it = m_tiles.find(view);
    if (it != m_tiles.end())
        it->second.stale = true;
    requestPass();
}

void TQVideoSurface::pictureArrived()
{
    if (m_pace.isActive())
        return;
    // Without a display that paces the swaps (Xvfb, a remote X server) a
    // pass would run for every few pictures, each one composing and sending
    // the whole window.
    const qreal hz = screen() ? screen()->refreshRate() : 0;
    const qint64 interval = qint64(1000.0 / (hz >= 1 ? hz : 60.0));
    const qint64 since = m_sincePass.isValid() ? m_sincePass.elapsed() : interval;
    if (since >= interval)
        requestPass();
    else
        m_pace.start(int(interval - since));
}

bool TQVideoSurface::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window) {
        if (e->type() == QEvent::Resize)
            setGeometry(m_window->rect());
        else if (e->type() == QEvent::UpdateRequest) {
            m_inUpdateRequest = true;
            syncPlacement();
            drawRequestedPass();
            m_inUpdateRequest = false;
        }
    }
    return QOpenGLWidget::eventFilter(watched, e);
}

void TQVideoSurface::requestPass()
{
    m_passWanted = true;
    // Posted as Qt posts its own: one waiting takes in any further ones.
    if (!m_inUpdateRequest)
        QCoreApplication::postEvent(m_window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void TQVideoSurface::drawRequestedPass()
{
    if (!m_passWanted || isHidden())
        return;
    m_passWanted = false;
    const QWindow* shown = m_window->windowHandle();
    if (!m_gl || !isValid() || !shown || !shown->isExposed()) {
        // No framebuffer yet (Qt makes it, then paints), or a window not on
        // screen (minimized): Qt paints when it shows again, and not before.
        QOpenGLWidget::update();
        return;
    }
    // What follows in this request composes the window with what the
    // framebuffer holds.
    makeCurrent();
    drawPass();
    m_gl->glFlush();
    doneCurrent();
}

void TQVideoSurface::syncPlacement()
{
    // Something in the window is about to be repainted: a widget shown,
    // moved or raised over a view must not stay under old video until the
    // next picture (a paused playback has none coming).
    const std::vector<Placed> placed = ViewPlacement::place(m_window, this, m_views);
    if (placed.empty() && m_drawn.empty()) {
        if (!isHidden())
            hide();
        return;
    }
    if (isHidden())
        show();
    // So that grab() paints it where it shows: above the rest. Only a
    // widget stacks: a layout or another object the window took since is
    // no reason, and a raise repaints the whole window under the surface.
    const QObjectList& siblings = m_window->children();
    for (qsizetype k = siblings.size() - 1; k >= 0; --k) {
        if (!siblings[k]->isWidgetType())
            continue;
        if (siblings[k] != this)
            raise();
        break;
    }
    if (placed != m_drawn)
        requestPass();
}

void TQVideoSurface::initializeGL()
{
    // Moved to a window whose context does not share with the old one:
    // start again with the new context.
    releaseGL();
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
    if (!m_gl || !m_gl->initializeOpenGLFunctions()) {
        qWarning("TQPlay: no OpenGL 2.1 compatibility context; video is not shown");
        m_gl = nullptr;
        return;
    }
    if (!m_program.create(m_gl)) {
        m_gl = nullptr;
        return;
    }
    m_drawAll = true;
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TQVideoSurface::releaseGL,
            Qt::UniqueConnection);
}

void TQVideoSurface::releaseGL()
{
    if (!m_gl)
        return;
    makeCurrent();
    for (auto& entry : m_tiles) {
        Tile& t = entry.second;
        t.picture.release(m_gl);
        t.uploaded = 0;
    }
    m_program.destroy(m_gl);
    m_overlays.releaseGL(m_gl);
    doneCurrent();
    m_gl = nullptr;
}

bool TQVideoSurface::takeMailbox(TQVideoView* view, Tile& tile)
{
    VideoMailbox& box = *view->m_box;
    CHeldPictureRef held;
    YuvTextures::Planes planes;
    {
        std::lock_guard<std::mutex> lock(box.mutex);
        if (box.render)
            box.render->CopySettings(tile.settings, tile.settingsVersion);
        if (box.serial == tile.uploaded || box.width <= 0 || box.height <= 0 || !box.hasPicture())
            return false;
        tile.picWidth = box.width;
        tile.picHeight = box.height;
        tile.uploaded = box.serial;
        if (!box.held) {
            // A packed picture is uploaded under the lock, straight from the
            // mailbox: the renderer waits at most for this upload before it
            // writes the next one.
            const int w = box.width, h = box.height;
            const size_t cSize = size_t((w + 1) / 2) * size_t((h + 1) / 2);
            const uint8_t* pixels = box.pixels.data();
            tile.picture.upload(m_gl, w, h,
                                YuvTextures::Planes{{pixels, pixels + size_t(w) * h, pixels + size_t(w) * h + cSize},
                                                    {w, (w + 1) / 2, (w + 1) / 2}});
            return true;
        }
        // A held picture is taken out: the decoder leaves its buffer alone
        // while the hold lives, so it is uploaded without the lock, and the
        // renderer never waits for an upload.
        held = std::move(box.held);
        planes = YuvTextures::Planes{{box.planes[0], box.planes[1], box.planes[2]},
                                     {box.pitches[0], box.pitches[1], box.pitches[2]}};
        box.dropHeld();
    }
    tile.picture.upload(m_gl, tile.picWidth, tile.picHeight, planes);
    return true; // the hold goes back to the decoder here
}

void TQVideoSurface::resetState()
{
    // Whatever the last overlay or text pass left behind.
    m_gl->glUseProgram(0);
    m_gl->glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_gl->glDisable(GL_BLEND);
    m_gl->glDisable(GL_DEPTH_TEST);
    m_gl->glDisable(GL_SCISSOR_TEST);
    m_gl->glDisable(GL_STENCIL_TEST);
    m_gl->glDisable(GL_CULL_FACE);
    m_gl->glDisable(GL_DITHER);
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    m_gl->glActiveTexture(GL_TEXTURE0);
}

void TQVideoSurface::setScissor(const QRect& r, int targetHeight, qreal dpr)
{
    m_gl->glEnable(GL_SCISSOR_TEST);
    const int x0 = toDevice(r.left(), dpr), x1 = toDevice(r.left() + r.width(), dpr);
    const int y0 = toDevice(targetHeight - r.top() - r.height(), dpr), y1 = toDevice(targetHeight - r.top(), dpr);
    m_gl->glScissor(x0, y0, x1 - x0, y1 - y0);
}

void TQVideoSurface::clearRegion(const QRegion& region, int targetHeight, qreal dpr, float alpha)
{
    m_gl->glClearColor(0, 0, 0, alpha);
    for (const QRect& r : region) {
        setScissor(r, targetHeight, dpr);
        m_gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    m_gl->glDisable(GL_SCISSOR_TEST);
}

void TQVideoSurface::resizeGL(int, int)
{
    // A new framebuffer, its content undefined.
    m_drawAll = true;
}

void TQVideoSurface::showEvent(QShowEvent* e)
{
    // Whatever was drawn before the surface was hidden is not trusted.
    m_drawAll = true;
    QOpenGLWidget::showEvent(e);
}

void TQVideoSurface::paintGL()
{
    // Qt paints the surface itself when it is new, resized or grabbed.
    m_passWanted = false;
    drawPass();
}

void TQVideoSurface::drawPass()
{
    if (!m_gl)
        return;
    ++m_passes;
    m_sincePass.start();
    const qreal dpr = devicePixelRatioF();
    const int H = height();
    resetState();
    std::vector<Placed> placed = ViewPlacement::place(m_window, this, m_views);
    // Views moved, shown, hidden or covered differently: what the
    // framebuffer holds is in the wrong places.
    const bool all = m_drawAll || placed != m_drawn;
    m_drawAll = false;
    if (all) {
        m_gl->glClearColor(0, 0, 0, 0);
        m_gl->glClear(GL_COLOR_BUFFER_BIT);
    }
    std::vector<bool> draw(placed.size());
    for (size_t i = 0; i < placed.size(); ++i) {
        Tile& tile = m_tiles[placed[i].view];
        const bool changed = refresh(placed[i].view, tile);
        draw[i] = all || changed || tile.stale;
        tile.stale = false;
    }
    // A view drawn again covers whatever another view's overlay had drawn
    // into its box, and its own overlay may reach into another's: views
    // whose boxes meet are drawn together.
    for (bool grew = !all; grew;) {
        grew = false;
        for (size_t i = 0; i < placed.size(); ++i) {
            if (!draw[i])
                continue;
            const QRect box = placed[i].region.boundingRect();
            for (size_t j = 0; j < placed.size(); ++j) {
                if (!draw[j] && box.intersects(placed[j].region.boundingRect())) {
                    draw[j] = true;
                    grew = true;
                }
            }
        }
    }
    QRegion shown;
    bool texts = false;
    for (size_t i = 0; i < placed.size(); ++i) {
        const Placed& p = placed[i];
        shown += p.region;
        if (!draw[i])
            continue;
        Tile& tile = m_tiles[p.view];
        drawView(tile, p.rect, p.region, H, dpr);
        texts = texts || tile.texts.any();
    }
    m_overlays.run(m_gl, context(), toDevice(width(), dpr), toDevice(H, dpr));
    QRegion textArea;
    if (texts) {
        // Into whichever framebuffer is bound: the widget's, in a paint of
        // Qt's or in one of the surface's own.
        QOpenGLPaintDevice device(QSize(toDevice(width(), dpr), toDevice(H, dpr)));
        device.setDevicePixelRatio(dpr);
        QPainter painter(&device);
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            const Tile& tile = m_tiles[p.view];
            if (!draw[i] || !tile.texts.any())
                continue;
            painter.save();
            painter.setClipRegion(p.region);
            painter.translate(p.rect.topLeft());
            tile.texts.paint(painter);
            painter.restore();
            textArea += p.region;
        }
    }
    resetState();
    // An overlay may draw past its view's uncovered part (its scissor is the
    // view's bounding box): the widgets there stay visible.
    for (size_t i = 0; i < placed.size(); ++i)
        if (draw[i])
            clearRegion(QRegion(placed[i].region.boundingRect()) - shown, H, dpr, 0);
    if (texts) {
        // Glyphs leave alpha below 1 in the pictures; the window would then
        // show through the video where they are.
        m_gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        clearRegion(textArea, H, dpr, 1);
        m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    m_drawn = std::move(placed);
}

QImage TQVideoSurface::grabView(TQVideoView* view)
{
    const QSize size = view->size();
    if (size.isEmpty())
        return QImage();
    if (!m_gl)
        grabFramebuffer(); // makes the context of a surface never shown
    QImage image;
    if (!m_gl) {
        image = QImage(size, QImage::Format_RGB32);
        image.fill(Qt::black);
        return image;
    }
    const qreal dpr = devicePixelRatioF();
    makeCurrent();
    {
        QOpenGLFramebufferObject fbo(QSize(toDevice(size.width(), dpr), toDevice(size.height(), dpr)));
        fbo.bind();
        resetState();
        const QRect rect(QPoint(0, 0), size);
        Tile& tile = m_tiles[view];
        // A picture taken here has not been on screen yet.
        if (refresh(view, tile))
            tile.stale = true;
        drawView(tile, rect, rect, size.height(), dpr);
        m_overlays.run(m_gl, context(), fbo.width(), fbo.height());
        if (tile.texts.any()) {
            QOpenGLPaintDevice device(fbo.size());
            device.setDevicePixelRatio(dpr);
            QPainter painter(&device);
            tile.texts.paint(painter);
        }
        resetState();
        m_gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
        clearRegion(rect, size.height(), dpr, 1);
        m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        image = fbo.toImage();
        fbo.release();
    }
    doneCurrent();
    image.setDevicePixelRatio(dpr);
    requestPass();
    return image;
}

bool TQVideoSurface::refresh(TQVideoView* view, Tile& tile)
{
    const uint64_t version = tile.settingsVersion;
    const bool picture = takeMailbox(view, tile);
    if (picture)
        view->pictureShown();
    return picture || tile.settingsVersion != version;
}

void TQVideoSurface::drawView(Tile& tile, const QRect& rect, const QRegion& region, int targetHeight, qreal dpr)
{
    const int W = rect.width(), H = rect.height();
    const int x0 = toDevice(rect.left(), dpr), x1 = toDevice(rect.left() + W, dpr);
    const int y0 = toDevice(targetHeight - rect.top() - H, dpr), y1 = toDevice(targetHeight - rect.top(), dpr);
    m_gl->glViewport(x0, y0, x1 - x0, y1 - y0);
    tile.texts.update(tile.settings, H);
    if (tile.uploaded == 0 || tile.picWidth <= 0 || tile.picHeight <= 0) {
        clearRegion(region, targetHeight, dpr, 1);
        return;
    }

    TQRenderSettings s = tile.settings;
    s.picWidth = tile.picWidth;
    s.picHeight = tile.picHeight;
    TQRect picRect, blt;
    CBaseRender::GetPicRectAndBltRect(s, picRect, blt, TQRect{0, 0, W, H});
    if (W - 2 * blt.left <= 0 || H - 2 * blt.top <= 0) {
        clearRegion(region, targetHeight, dpr, 1);
        return;
    }
    const TQProjection z = CBaseRender::ZoomProjection(picRect, tile.picWidth, tile.picHeight, W, H);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadIdentity();
    m_gl->glOrtho(z.left, z.right, z.bottom, z.top, -1, 1);
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glLoadIdentity();

    for (const QRect& r : region) {
        setScissor(r, targetHeight, dpr);
        m_program.draw(m_gl, tile.picture, blt, W, H, z);
    }
    m_gl->glDisable(GL_SCISSOR_TEST);
    if (tile.settings.drawFun) {
        // The overlay's lines stay inside the view.
        const QRect b = region.boundingRect();
        const int sx0 = toDevice(b.left(), dpr), sx1 = toDevice(b.left() + b.width(), dpr);
        const int sy0 = toDevice(targetHeight - b.top() - b.height(), dpr);
        const int sy1 = toDevice(targetHeight - b.top(), dpr);
        m_overlays.add(OverlayCalls::Call{tile.settings.drawFun, tile.settings.drawUser,
                                          {x0, y0, x1 - x0, y1 - y0}, {sx0, sy0, sx1 - sx0, sy1 - sy0}, z,
                                          unsigned(W), unsigned(H), unsigned(blt.left), unsigned(blt.top)});
    }
}
