#include "TQVideoSurface.h"

#include "TQVideoView.h"
#include "VideoMailbox.h"

#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLPaintDevice>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

const char* kVertexShader = R"(
varying vec2 tc;
void main()
{
    tc = gl_MultiTexCoord0.st;
    gl_Position = ftransform();
}
)";

// ITU-R BT.601, video range.
const char* kFragmentShader = R"(
uniform sampler2D planeY;
uniform sampler2D planeU;
uniform sampler2D planeV;
varying vec2 tc;
void main()
{
    // Outside the picture: its letterbox bars.
    if (tc.s < 0.0 || tc.s > 1.0 || tc.t < 0.0 || tc.t > 1.0) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    float y = 1.164383 * (texture2D(planeY, tc).r - 0.0627451);
    float u = texture2D(planeU, tc).r - 0.5019608;
    float v = texture2D(planeV, tc).r - 0.5019608;
    gl_FragColor = vec4(y + 1.596027 * v, y - 0.391762 * u - 0.812968 * v, y + 2.017232 * u, 1.0);
}
)";

unsigned compileShader(QOpenGLFunctions_2_1* gl, GLenum kind, const char* source)
{
    const GLuint shader = gl->glCreateShader(kind);
    gl->glShaderSource(shader, 1, &source, nullptr);
    gl->glCompileShader(shader);
    GLint ok = GL_FALSE;
    gl->glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[512] = {};
        gl->glGetShaderInfoLog(shader, sizeof log - 1, nullptr, log);
        qWarning("TQPlay: video shader failed: %s", log);
        gl->glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned linkProgram(QOpenGLFunctions_2_1* gl)
{
    const unsigned vs = compileShader(gl, GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = vs ? compileShader(gl, GL_FRAGMENT_SHADER, kFragmentShader) : 0;
    if (!fs) {
        if (vs)
            gl->glDeleteShader(vs);
        return 0;
    }
    GLuint program = gl->glCreateProgram();
    gl->glAttachShader(program, vs);
    gl->glAttachShader(program, fs);
    gl->glLinkProgram(program);
    // Flagged for deletion; they go with the program.
    gl->glDeleteShader(vs);
    gl->glDeleteShader(fs);
    GLint ok = GL_FALSE;
    gl->glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        qWarning("TQPlay: video shader did not link");
        gl->glDeleteProgram(program);
        return 0;
    }
    gl->glUseProgram(program);
    gl->glUniform1i(gl->glGetUniformLocation(program, "planeY"), 0);
    gl->glUniform1i(gl->glGetUniformLocation(program, "planeU"), 1);
    gl->glUniform1i(gl->glGetUniformLocation(program, "planeV"), 2);
    gl->glUseProgram(0);
    return program;
}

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
    connect(&m_pace, &QTimer::timeout, this, qOverload<>(&QWidget::update));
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
        if (m_gl && it->second.textures[0]) {
            makeCurrent();
            m_gl->glDeleteTextures(3, it->second.textures);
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
        update();
}

void TQVideoSurface::viewShown()
{
    if (isHidden())
        show();
    update();
}

void TQVideoSurface::viewChanged(TQVideoView* view)
{
    auto it = m_tiles.find(view);
    if (it != m_tiles.end())
        it->second.stale = true;
    update();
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
        update();
    else
        m_pace.start(int(interval - since));
}

bool TQVideoSurface::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_window) {
        if (e->type() == QEvent::Resize)
            setGeometry(m_window->rect());
        else if (e->type() == QEvent::UpdateRequest)
            syncPlacement();
    }
    return QOpenGLWidget::eventFilter(watched, e);
}

void TQVideoSurface::syncPlacement()
{
    // Something in the window is about to be repainted: a widget shown,
    // moved or raised over a view must not stay under old video until the
    // next picture (a paused playback has none coming).
    const std::vector<Placed> placed = placeViews();
    if (placed.empty() && m_drawn.empty()) {
        if (!isHidden())
            hide();
        return;
    }
    if (isHidden())
        show();
    const QObjectList& siblings = m_window->children();
    if (siblings.last() != this)
        raise(); // so that grab() paints it where it shows: above the rest
    if (placed != m_drawn)
        update();
}

std::vector<TQVideoSurface::Placed> TQVideoSurface::placeViews() const
{
    std::vector<Placed> placed;
    for (TQVideoView* view : m_views) {
        if (!view->isVisible() || view->window() != m_window)
            continue;
        const QRect rect(view->mapTo(m_window, QPoint(0, 0)) - pos(), view->size());
        QRegion region = exposedRegion(view, rect);
        if (!region.isEmpty())
            placed.push_back(Placed{view, rect, region});
    }
    return placed;
}

QRegion TQVideoSurface::exposedRegion(const QWidget* view, const QRect& rect) const
{
    // Children are clipped to their parents and covered by the siblings
    // stacked after them, at every level up to the window.
    QRegion region(rect);
    const QWidget* w = view;
    while (w != m_window) {
        const QWidget* parent = w->parentWidget();
        if (!parent)
            return QRegion();
        const QPoint origin = parent == m_window ? -pos() : parent->mapTo(m_window, QPoint(0, 0)) - pos();
        region &= QRect(origin, parent->size());
        const QObjectList& siblings = parent->children();
        for (qsizetype k = siblings.indexOf(const_cast<QWidget*>(w)) + 1; k < siblings.size(); ++k) {
            if (!siblings[k]->isWidgetType())
                continue;
            const auto* s = static_cast<const QWidget*>(siblings[k]);
            // A widget whose painting is switched off shows nothing (a
            // page's handles over a picture): it covers no view.
            if (s == this || s->isWindow() || !s->isVisible() || !s->updatesEnabled())
                continue;
            const QRect covered(origin + s->pos(), s->size());
            if (region.intersects(covered))
                region -= covered;
        }
        if (region.isEmpty())
            return region;
        w = parent;
    }
    return region;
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
    m_program = linkProgram(m_gl);
    if (!m_program) {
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
        if (t.textures[0])
            m_gl->glDeleteTextures(3, t.textures);
        std::fill(std::begin(t.textures), std::end(t.textures), 0u);
        t.texWidth = t.texHeight = 0;
        t.uploaded = 0;
    }
    m_gl->glDeleteProgram(m_program);
    doneCurrent();
    m_gl = nullptr;
    m_program = 0;
}

bool TQVideoSurface::takeMailbox(TQVideoView* view, Tile& tile)
{
    VideoMailbox& box = *view->m_box;
    CHeldPictureRef held;
    Planes planes;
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
            upload(tile, Planes{{pixels, pixels + size_t(w) * h, pixels + size_t(w) * h + cSize},
                                {w, (w + 1) / 2, (w + 1) / 2}});
            return true;
        }
        // A held picture is taken out: the decoder leaves its buffer alone
        // while the hold lives, so it is uploaded without the lock, and the
        // renderer never waits for an upload.
        held = std::move(box.held);
        planes = Planes{{box.planes[0], box.planes[1], box.planes[2]},
                        {box.pitches[0], box.pitches[1], box.pitches[2]}};
        box.dropHeld();
    }
    upload(tile, planes);
    return true; // the hold goes back to the decoder here
}

void TQVideoSurface::upload(Tile& tile, const Planes& planes)
{
    const int w = tile.picWidth, h = tile.picHeight;
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    if (!tile.textures[0]) {
        m_gl->glGenTextures(3, tile.textures);
        for (unsigned t : tile.textures) {
            m_gl->glBindTexture(GL_TEXTURE_2D, t);
            m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
    }
    // Same size: the textures are reused, only their pixels change.
    const bool resize = w != tile.texWidth || h != tile.texHeight;
    m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 0; i < 3; ++i) {
        const int pw = i ? cw : w, ph = i ? ch : h;
        // The decoder's rows are padded: read them in place.
        m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, planes.pitch[i] == pw ? 0 : planes.pitch[i]);
        m_gl->glBindTexture(GL_TEXTURE_2D, tile.textures[i]);
        if (resize)
            m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, pw, ph, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                               planes.data[i]);
        else
            m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pw, ph, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                                  planes.data[i]);
    }
    // Back to the defaults: the text pass uploads glyphs with them.
    m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    tile.texWidth = w;
    tile.texHeight = h;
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
    if (!m_gl)
        return;
    m_sincePass.start();
    const qreal dpr = devicePixelRatioF();
    const int H = height();
    resetState();
    std::vector<Placed> placed = placeViews();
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
        texts = texts || hasTexts(tile);
    }
    drawOverlays();
    QRegion textArea;
    if (texts) {
        QPainter painter(this);
        for (size_t i = 0; i < placed.size(); ++i) {
            const Placed& p = placed[i];
            const Tile& tile = m_tiles[p.view];
            if (!draw[i] || !hasTexts(tile))
                continue;
            painter.save();
            painter.setClipRegion(p.region);
            painter.translate(p.rect.topLeft());
            paintTexts(painter, tile);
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
        drawOverlays();
        if (hasTexts(tile)) {
            QOpenGLPaintDevice device(fbo.size());
            device.setDevicePixelRatio(dpr);
            QPainter painter(&device);
            paintTexts(painter, tile);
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
    update();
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
    updateTexts(tile, H);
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
        drawPicture(tile, blt, W, H, z);
    }
    m_gl->glDisable(GL_SCISSOR_TEST);
    if (tile.settings.drawFun) {
        // The overlay's lines stay inside the view.
        const QRect b = region.boundingRect();
        const int sx0 = toDevice(b.left(), dpr), sx1 = toDevice(b.left() + b.width(), dpr);
        const int sy0 = toDevice(targetHeight - b.top() - b.height(), dpr);
        const int sy1 = toDevice(targetHeight - b.top(), dpr);
        m_overlays.push_back(OverlayCall{tile.settings.drawFun, tile.settings.drawUser,
                                         {x0, y0, x1 - x0, y1 - y0}, {sx0, sy0, sx1 - sx0, sy1 - sy0}, z,
                                         unsigned(W), unsigned(H), unsigned(blt.left), unsigned(blt.top)});
    }
}

void TQVideoSurface::drawPicture(const Tile& tile, const TQRect& blt, int W, int H, const TQProjection& z)
{
    // One quad over the whole view, the picture at blt inside it: the
    // shader paints the margins black, so no clipped clear (on a software
    // rasterizer as dear as a draw, and dearer to set up) is needed for the
    // letterbox bars. The picture's first row at the top.
    const double x = blt.left, y = blt.top;
    const double pw = W - 2 * x, ph = H - 2 * y;
    const auto s = [&](double X) { return float((X - x) / pw); };
    const auto t = [&](double Y) { return float((H - y - Y) / ph); };
    m_gl->glUseProgram(m_program);
    for (int i = 2; i >= 0; --i) {
        m_gl->glActiveTexture(GLenum(GL_TEXTURE0 + i));
        m_gl->glBindTexture(GL_TEXTURE_2D, tile.textures[i]);
    }
    m_gl->glBegin(GL_QUADS);
    m_gl->glTexCoord2f(s(z.left), t(z.top));
    m_gl->glVertex2d(z.left, z.top);
    m_gl->glTexCoord2f(s(z.left), t(z.bottom));
    m_gl->glVertex2d(z.left, z.bottom);
    m_gl->glTexCoord2f(s(z.right), t(z.bottom));
    m_gl->glVertex2d(z.right, z.bottom);
    m_gl->glTexCoord2f(s(z.right), t(z.top));
    m_gl->glVertex2d(z.right, z.top);
    m_gl->glEnd();
    m_gl->glUseProgram(0);
    for (int i = 2; i >= 0; --i) {
        m_gl->glActiveTexture(GLenum(GL_TEXTURE0 + i));
        m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void TQVideoSurface::drawOverlays()
{
    if (m_overlays.empty())
        return;
    // The callbacks draw as they like (lines, points, blended quads), each
    // in its view's zoom projection, after every picture of the pass: the
    // drawing state is switched from the pictures' to the callbacks' once a
    // pass rather than once a view, and what the callbacks may change is
    // saved and put back once. Saving every group instead would copy each
    // texture unit's state. Alpha stays masked, so blended drawing leaves
    // the pictures opaque and the window never shows through them.
    m_gl->glPushAttrib(GL_CURRENT_BIT | GL_ENABLE_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_POLYGON_BIT |
                       GL_COLOR_BUFFER_BIT | GL_SCISSOR_BIT | GL_VIEWPORT_BIT | GL_TRANSFORM_BIT);
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    m_gl->glEnable(GL_SCISSOR_TEST);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glPushMatrix();
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPushMatrix();
    for (const OverlayCall& c : m_overlays) {
        m_gl->glViewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3]);
        m_gl->glScissor(c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3]);
        m_gl->glMatrixMode(GL_PROJECTION);
        m_gl->glLoadIdentity();
        m_gl->glOrtho(c.zoom.left, c.zoom.right, c.zoom.bottom, c.zoom.top, -1, 1);
        m_gl->glMatrixMode(GL_MODELVIEW);
        m_gl->glLoadIdentity();
        c.fun(context(), c.width, c.height, c.user, c.left, c.top);
    }
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPopMatrix();
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glPopMatrix();
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPopAttrib();
    m_gl->glUseProgram(0);
    m_gl->glColor4f(1, 1, 1, 1);
    m_overlays.clear();
}

void TQVideoSurface::updateTexts(Tile& tile, int H)
{
    for (int i = 0; i < TQ_OSD_SLOTS; ++i) {
        ShownText& t = tile.texts[i];
        if (!tile.settings.osdUsed[i]) {
            t.shown = false;
            continue;
        }
        const __osd_info_t& item = tile.settings.osd[i];
        // A shown item is known by its place: new text at the same place
        // leaves the shown text as it is, unless the item was removed and
        // set again since (how a caller changes a shown text).
        if (t.shown && t.left == item.left && t.top == item.top && t.removals == tile.settings.osdRemovals[i])
            continue;
        t.shown = true;
        t.removals = tile.settings.osdRemovals[i];
        t.left = item.left;
        t.top = item.top;
        // The items' rectangles have their origin at the bottom left.
        t.box = QRect(item.left, H - item.bottom, item.right - item.left, item.bottom - item.top);
        t.text = QString::fromUtf8(item.text);
        t.font = QFont(QString::fromUtf8(item.fontName));
        if (item.fontSize > 0)
            t.font.setPointSize(item.fontSize);
        t.color = QColor(item.red, item.green, item.blue);
    }
}

bool TQVideoSurface::hasTexts(const Tile& tile)
{
    return std::any_of(std::begin(tile.texts), std::end(tile.texts), [](const ShownText& t) { return t.shown; });
}

void TQVideoSurface::paintTexts(QPainter& painter, const Tile& tile)
{
    for (const ShownText& t : tile.texts) {
        if (!t.shown)
            continue;
        painter.setFont(t.font);
        painter.setPen(t.color);
        painter.drawText(t.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.text);
    }
}
