#include "TQVideoView.h"

#include "VideoMailbox.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>
#include <QTimer>

#include <map>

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
    float y = 1.164383 * (texture2D(planeY, tc).r - 0.0627451);
    float u = texture2D(planeU, tc).r - 0.5019608;
    float v = texture2D(planeV, tc).r - 0.5019608;
    gl_FragColor = vec4(y + 1.596027 * v, y - 0.391762 * u - 0.812968 * v, y + 2.017232 * u, 1.0);
}
)";

// One program serves every view whose context shares with the others: a
// wall of 64 views compiled it 64 times, which on a software rasteriser
// cost a stall of a second when a page of new tiles was first shown, and
// memory for every copy. Used on the GUI thread only.
struct SharedProgram {
    unsigned id = 0;
    int users = 0;
};
std::map<QOpenGLContextGroup*, SharedProgram>& programs()
{
    static std::map<QOpenGLContextGroup*, SharedProgram> all;
    return all;
}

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

// The group's program, made at its first user. 0 when it cannot be made.
unsigned acquireProgram(QOpenGLFunctions_2_1* gl, QOpenGLContextGroup* group)
{
    SharedProgram& p = programs()[group];
    if (!p.id)
        p.id = linkProgram(gl);
    if (!p.id) {
        programs().erase(group);
        return 0;
    }
    ++p.users;
    return p.id;
}

// Called with a context of the group current; the last user deletes it.
void releaseProgram(QOpenGLFunctions_2_1* gl, QOpenGLContextGroup* group)
{
    auto it = programs().find(group);
    if (it == programs().end())
        return;
    if (--it->second.users == 0) {
        gl->glDeleteProgram(it->second.id);
        programs().erase(it);
    }
}

} // namespace

QEvent::Type TQVideoView::redrawEventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TQVideoView::TQVideoView(QWidget* host, std::shared_ptr<VideoMailbox> box)
    : QOpenGLWidget(host), m_box(std::move(box))
{
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    // The overlay callbacks draw with immediate-mode GL.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    setFormat(format);
    // The host handles the mouse (magnifier, rule editing): the view only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        m_box->view = this;
    }
    show();
    // Made ahead only where every context shares with the window's: a
    // context made before its window has one would never reach the screen.
    if (!isVisible() && QOpenGLContext::globalShareContext())
        warmUpLater();
}

int& TQVideoView::pendingWarmUps()
{
    static int pending = 0;
    return pending;
}

void TQVideoView::warmUpLater()
{
    // A view made on a hidden page would make its OpenGL context when it is
    // first shown, and a page of 64 such views stalled the page turn for
    // seconds: each view makes it ahead, one at a time, between other events.
    const int delay = kWarmUpStepMs * ++pendingWarmUps();
    QTimer::singleShot(delay, this, [this] {
        --pendingWarmUps();
        if (!m_gl && !isVisible())
            grabFramebuffer();
    });
}

TQVideoView::~TQVideoView()
{
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        m_box->view = nullptr;
    }
    releaseGL();
    // The base class destroys the context after this object has gone.
    if (QOpenGLContext* c = context())
        disconnect(c, nullptr, this, nullptr);
}

void TQVideoView::releaseGL()
{
    if (!m_gl)
        return;
    makeCurrent();
    m_gl->glDeleteTextures(3, m_textures);
    releaseProgram(m_gl, m_group);
    doneCurrent();
    m_gl = nullptr;
    m_program = 0;
    m_group = nullptr;
    m_texWidth = m_texHeight = 0;
    m_uploaded = 0;
}

bool TQVideoView::event(QEvent* e)
{
    if (e->type() == redrawEventType()) {
        {
            std::lock_guard<std::mutex> lock(m_box->mutex);
            m_box->redrawPosted = false;
        }
        update();
        return true;
    }
    return QOpenGLWidget::event(e);
}

void TQVideoView::showEvent(QShowEvent* e)
{
    setShown(true);
    QOpenGLWidget::showEvent(e);
}

void TQVideoView::hideEvent(QHideEvent* e)
{
    setShown(false);
    QOpenGLWidget::hideEvent(e);
}

void TQVideoView::setShown(bool shown)
{
    std::lock_guard<std::mutex> lock(m_box->mutex);
    m_box->shown = shown;
}

bool TQVideoView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parent() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QOpenGLWidget::eventFilter(watched, e);
}

void TQVideoView::initializeGL()
{
    // A view moved to a window whose context does not share with the old
    // one starts again with a new context.
    releaseGL();
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
    if (!m_gl || !m_gl->initializeOpenGLFunctions()) {
        qWarning("TQPlay: no OpenGL 2.1 compatibility context; video is not shown");
        m_gl = nullptr;
        return;
    }
    m_group = context()->shareGroup();
    m_program = acquireProgram(m_gl, m_group);
    if (!m_program) {
        m_gl = nullptr;
        m_group = nullptr;
        return;
    }
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &TQVideoView::releaseGL,
            Qt::UniqueConnection);
    m_gl->glGenTextures(3, m_textures);
    for (unsigned t : m_textures) {
        m_gl->glBindTexture(GL_TEXTURE_2D, t);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        m_gl->glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
}

void TQVideoView::takeMailbox()
{
    std::lock_guard<std::mutex> lock(m_box->mutex);
    // Uploaded under the lock, straight from the renderer's picture: the
    // renderer waits at most for this upload before it writes the next one.
    if (m_box->serial != m_uploaded && m_box->width > 0 && m_box->height > 0) {
        m_picWidth = m_box->width;
        m_picHeight = m_box->height;
        upload(m_box->pixels.data());
        m_uploaded = m_box->serial;
    }
    if (m_box->render)
        m_box->render->CopySettings(m_settings, m_settingsVersion);
}

void TQVideoView::upload(const uint8_t* pixels)
{
    const int w = m_picWidth, h = m_picHeight;
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    const uint8_t* planes[3] = {pixels, pixels + size_t(w) * h, pixels + size_t(w) * h + size_t(cw) * ch};
    const bool resize = w != m_texWidth || h != m_texHeight;
    m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    m_gl->glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    for (int i = 0; i < 3; ++i) {
        const int pw = i ? cw : w, ph = i ? ch : h;
        m_gl->glBindTexture(GL_TEXTURE_2D, m_textures[i]);
        if (resize)
            m_gl->glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, pw, ph, 0, GL_LUMINANCE,
                               GL_UNSIGNED_BYTE, planes[i]);
        else
            m_gl->glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, pw, ph, GL_LUMINANCE, GL_UNSIGNED_BYTE,
                                  planes[i]);
    }
    // Back to the defaults: the text pass uploads glyphs with them.
    m_gl->glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    m_texWidth = w;
    m_texHeight = h;
}

void TQVideoView::resetState()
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

void TQVideoView::paintGL()
{
    if (!m_gl)
        return;
    resetState();
    takeMailbox();
    const qreal dpr = devicePixelRatioF();
    const int W = width(), H = height();
    m_gl->glViewport(0, 0, int(W * dpr), int(H * dpr));
    m_gl->glClearColor(0, 0, 0, 1);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
    if (m_uploaded == 0 || m_picWidth <= 0 || m_picHeight <= 0)
        return;

    TQRenderSettings s = m_settings;
    s.picWidth = m_picWidth;
    s.picHeight = m_picHeight;
    TQRect picRect, blt;
    CBaseRender::GetPicRectAndBltRect(s, picRect, blt, TQRect{0, 0, W, H});
    const TQProjection z = CBaseRender::ZoomProjection(picRect, m_picWidth, m_picHeight, W, H);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glLoadIdentity();
    m_gl->glOrtho(z.left, z.right, z.bottom, z.top, -1, 1);
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glLoadIdentity();

    drawPicture(blt, W, H);
    const bool overlay = drawOverlay(blt, W, H);
    updateTexts(H);
    const bool texts = drawTexts();
    if (!overlay && !texts)
        return;
    // Blended overlays and glyphs leave alpha below 1 in the framebuffer;
    // the window would then show through the video where they are.
    m_gl->glDisable(GL_SCISSOR_TEST);
    m_gl->glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_TRUE);
    m_gl->glClearColor(0, 0, 0, 1);
    m_gl->glClear(GL_COLOR_BUFFER_BIT);
    m_gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void TQVideoView::drawPicture(const TQRect& blt, int W, int H)
{
    const float x = float(blt.left), y = float(blt.top);
    m_gl->glUseProgram(m_program);
    for (int i = 2; i >= 0; --i) {
        m_gl->glActiveTexture(GLenum(GL_TEXTURE0 + i));
        m_gl->glBindTexture(GL_TEXTURE_2D, m_textures[i]);
    }
    // The picture's first row at the top; the margins are the letterbox bars.
    m_gl->glBegin(GL_QUADS);
    m_gl->glTexCoord2f(0, 1);
    m_gl->glVertex2f(x, y);
    m_gl->glTexCoord2f(0, 0);
    m_gl->glVertex2f(x, float(H) - y);
    m_gl->glTexCoord2f(1, 0);
    m_gl->glVertex2f(float(W) - x, float(H) - y);
    m_gl->glTexCoord2f(1, 1);
    m_gl->glVertex2f(float(W) - x, y);
    m_gl->glEnd();
    m_gl->glUseProgram(0);
    for (int i = 2; i >= 0; --i) {
        m_gl->glActiveTexture(GLenum(GL_TEXTURE0 + i));
        m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

bool TQVideoView::drawOverlay(const TQRect& blt, int W, int H)
{
    if (!m_settings.drawFun)
        return false;
    // The callback draws as it likes (lines, blended quads) in the zoom
    // projection; everything it changes is put back afterwards.
    m_gl->glPushAttrib(GL_ALL_ATTRIB_BITS);
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glPushMatrix();
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPushMatrix();
    m_settings.drawFun(context(), unsigned(W), unsigned(H), m_settings.drawUser, unsigned(blt.left),
                       unsigned(blt.top));
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPopMatrix();
    m_gl->glMatrixMode(GL_PROJECTION);
    m_gl->glPopMatrix();
    m_gl->glMatrixMode(GL_MODELVIEW);
    m_gl->glPopAttrib();
    m_gl->glUseProgram(0);
    m_gl->glColor4f(1, 1, 1, 1);
    return true;
}

void TQVideoView::updateTexts(int H)
{
    for (int i = 0; i < TQ_OSD_SLOTS; ++i) {
        ShownText& t = m_texts[i];
        if (!m_settings.osdUsed[i]) {
            t.shown = false;
            continue;
        }
        const __osd_info_t& item = m_settings.osd[i];
        // A shown item is known by its place: new text at the same place
        // leaves the shown text as it is.
        if (t.shown && t.left == item.left && t.top == item.top)
            continue;
        t.shown = true;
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

bool TQVideoView::drawTexts()
{
    bool any = false;
    for (const ShownText& t : m_texts)
        any = any || t.shown;
    if (!any)
        return false;
    QPainter painter(this);
    for (const ShownText& t : m_texts) {
        if (!t.shown)
            continue;
        painter.setFont(t.font);
        painter.setPen(t.color);
        painter.drawText(t.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.text);
    }
    return true;
}
