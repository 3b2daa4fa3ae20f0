#include "TQVideoView.h"

#include "VideoMailbox.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLShaderProgram>
#include <QOpenGLVersionFunctionsFactory>
#include <QPainter>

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
}

TQVideoView::~TQVideoView()
{
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        m_box->view = nullptr;
    }
    if (m_gl) {
        makeCurrent();
        m_gl->glDeleteTextures(3, m_textures);
        delete m_program;
        doneCurrent();
    }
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

bool TQVideoView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parent() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QOpenGLWidget::eventFilter(watched, e);
}

void TQVideoView::initializeGL()
{
    m_gl = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context());
    if (!m_gl || !m_gl->initializeOpenGLFunctions()) {
        qWarning("TQPlay: no OpenGL 2.1 compatibility context; video is not shown");
        m_gl = nullptr;
        return;
    }
    m_program = new QOpenGLShaderProgram;
    if (!m_program->addShaderFromSourceCode(QOpenGLShader::Vertex, kVertexShader) ||
        !m_program->addShaderFromSourceCode(QOpenGLShader::Fragment, kFragmentShader) ||
        !m_program->link()) {
        qWarning("TQPlay: video shader failed: %s", qPrintable(m_program->log()));
        delete m_program;
        m_program = nullptr;
        m_gl = nullptr;
        return;
    }
    m_program->bind();
    m_program->setUniformValue("planeY", 0);
    m_program->setUniformValue("planeU", 1);
    m_program->setUniformValue("planeV", 2);
    m_program->release();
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
    if (m_box->fresh) {
        m_picture.swap(m_box->pending);
        m_picWidth = m_box->width;
        m_picHeight = m_box->height;
        m_box->fresh = false;
        m_hasPicture = true;
        m_needUpload = true;
    }
    if (m_box->render)
        m_box->render->CopySettings(m_settings, m_settingsVersion);
}

void TQVideoView::upload()
{
    const int w = m_picWidth, h = m_picHeight;
    const int cw = (w + 1) / 2, ch = (h + 1) / 2;
    const uint8_t* planes[3] = {m_picture.data(), m_picture.data() + size_t(w) * h,
                                m_picture.data() + size_t(w) * h + size_t(cw) * ch};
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
    m_needUpload = false;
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
    takeMailbox();
    resetState();
    const qreal dpr = devicePixelRatioF();
    const int W = width(), H = height();
    m_gl->glViewport(0, 0, int(W * dpr), int(H * dpr));
    m_gl->glClearColor(0, 0, 0, 1);
    m_gl->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!m_hasPicture || m_picWidth <= 0 || m_picHeight <= 0)
        return;
    if (m_needUpload)
        upload();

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
    drawOverlay(blt, W, H);
    updateTexts(H);
    drawTexts();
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
    m_program->bind();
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
    m_program->release();
    for (int i = 2; i >= 0; --i) {
        m_gl->glActiveTexture(GLenum(GL_TEXTURE0 + i));
        m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    }
}

void TQVideoView::drawOverlay(const TQRect& blt, int W, int H)
{
    if (!m_settings.drawFun)
        return;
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

void TQVideoView::drawTexts()
{
    bool any = false;
    for (const ShownText& t : m_texts)
        any = any || t.shown;
    if (!any)
        return;
    QPainter painter(this);
    for (const ShownText& t : m_texts) {
        if (!t.shown)
            continue;
        painter.setFont(t.font);
        painter.setPen(t.color);
        painter.drawText(t.box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, t.text);
    }
}
