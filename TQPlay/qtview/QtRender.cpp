#include "QtRender.h"

#include "TQPlayQtView.h"
#include "TQVideoView.h"
#include "VideoMailbox.h"
#include "Video/RenderFactory.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <climits>
#include <cstring>
#include <new>

namespace {

bool onGuiThread()
{
    return QCoreApplication::instance() &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
}

void copyPlane(uint8_t* dst, const uint8_t* src, int width, int rows, uint64_t pitch)
{
    for (int r = 0; r < rows; ++r)
        std::memcpy(dst + size_t(r) * size_t(width), src + size_t(r) * pitch, size_t(width));
}

bool samePlane(const uint8_t* packed, const uint8_t* src, int width, int rows, uint64_t pitch)
{
    for (int r = 0; r < rows; ++r)
        if (std::memcmp(packed + size_t(r) * size_t(width), src + size_t(r) * pitch, size_t(width)) != 0)
            return false;
    return true;
}

} // namespace

CQtRender::CQtRender(void* host) : CBaseRender(host), m_box(std::make_shared<VideoMailbox>())
{
    m_box->render = this;
    auto* widget = static_cast<QWidget*>(host);
    auto make = [&] { new TQVideoView(widget, m_box); };
    if (onGuiThread())
        make();
    else if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), make, Qt::BlockingQueuedConnection);
}

CQtRender::~CQtRender()
{
    TQVideoView* view = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        m_box->render = nullptr;
        // A stopped stream's picture goes back to its decoder now, not
        // whenever the view is deleted.
        m_box->dropHeld();
        view = m_box->view;
        // Off the GUI thread the view goes later; the lock keeps it alive
        // until the request is posted.
        if (view && !onGuiThread())
            QMetaObject::invokeMethod(view, "deleteLater", Qt::QueuedConnection);
    }
    // On the GUI thread nothing else can destroy the view meanwhile; its
    // destructor takes the mailbox lock, so it runs unlocked.
    if (view && onGuiThread())
        delete view;
}

bool CQtRender::hasView() const
{
    std::lock_guard<std::mutex> lock(m_box->mutex);
    return m_box->view != nullptr;
}

void CQtRender::postRedrawLocked()
{
    if (m_box->view && !m_box->redrawPosted) {
        m_box->redrawPosted = true;
        QCoreApplication::postEvent(m_box->view, new QEvent(TQVideoView::redrawEventType()));
    }
}

bool CQtRender::takeSize(const __TQ_DEC_FRAME_S__* p)
{
    if (!p || !p->y || !p->u || !p->v || p->width == 0 || p->height == 0)
        return false;
    SetPicSize(int(p->width), int(p->height));
    return true;
}

int CQtRender::Update(__TQ_DEC_FRAME_S__* p)
{
    if (!takeSize(p))
        return -1;
    const int w = int(p->width);
    const int h = int(p->height);
    const int cw = (w + 1) / 2;
    const int ch = (h + 1) / 2;
    const size_t ySize = size_t(w) * size_t(h);
    const size_t cSize = size_t(cw) * size_t(ch);

    // The play instance holds its current-picture and renderer locks around
    // this call, which keep the source picture and this renderer alive. The
    // copy is made under the view's lock: the GUI thread waits on it only
    // while one picture is copied, and the picture exists once.
    std::lock_guard<std::mutex> lock(m_box->mutex);
    if (!m_box->view || !m_box->shown)
        return 0;
    // The same picture as the packed one in the mailbox (taken by the view
    // or about to be): what the view shows stays as it is.
    if (!m_box->held && m_box->width == w && m_box->height == h && m_box->pixels.size() == ySize + 2 * cSize) {
        const uint8_t* in = m_box->pixels.data();
        if (samePlane(in, p->y, w, h, p->yPitch) && samePlane(in + ySize, p->u, cw, ch, p->uvPitch) &&
            samePlane(in + ySize + cSize, p->v, cw, ch, p->uvPitch)) {
            ++m_box->repeats;
            return 0;
        }
    }
    try {
        m_box->pixels.resize(ySize + 2 * cSize);
    } catch (const std::bad_alloc&) {
        return -1; // the previous picture stays
    }
    m_box->dropHeld();
    uint8_t* out = m_box->pixels.data();
    copyPlane(out, p->y, w, h, p->yPitch);
    copyPlane(out + ySize, p->u, cw, ch, p->uvPitch);
    copyPlane(out + ySize + cSize, p->v, cw, ch, p->uvPitch);
    m_box->width = w;
    m_box->height = h;
    ++m_box->serial;
    postRedrawLocked();
    return 0;
}

int CQtRender::UpdateHeld(__TQ_DEC_FRAME_S__* p, const CHeldPictureRef& hold)
{
    if (!hold || !p || p->yPitch > uint64_t(INT_MAX) || p->uvPitch > uint64_t(INT_MAX))
        return Update(p);
    if (!takeSize(p))
        return -1;
    CHeldPictureRef replaced;
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        if (!m_box->view || !m_box->shown)
            return 0;
        // The picture the view had not uploaded yet goes back to its decoder
        // once the lock is let go.
        replaced = std::move(m_box->held);
        m_box->held = hold;
        m_box->planes[0] = p->y;
        m_box->planes[1] = p->u;
        m_box->planes[2] = p->v;
        m_box->pitches[0] = int(p->yPitch);
        m_box->pitches[1] = m_box->pitches[2] = int(p->uvPitch);
        // A packed picture from before (a pause's black one) is not needed
        // again: the next picture to upload is this one.
        if (!m_box->pixels.empty())
            std::vector<uint8_t>().swap(m_box->pixels);
        m_box->width = int(p->width);
        m_box->height = int(p->height);
        ++m_box->serial;
        postRedrawLocked();
    }
    return 0;
}

void CQtRender::OnSettingsChanged()
{
    std::lock_guard<std::mutex> lock(m_box->mutex);
    postRedrawLocked();
}

CBaseRender* CQtRender::Create(void* host)
{
    if (!host || !QCoreApplication::instance())
        return nullptr;
    auto* r = new (std::nothrow) CQtRender(host);
    if (r && !r->hasView()) {
        delete r;
        return nullptr;
    }
    return r;
}

namespace {
bool g_prepared = false;
}

void TQPlayQtViewPrepareApplication()
{
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    g_prepared = true;
}

void TQPlayQtViewInstall()
{
    if (!g_prepared)
        qWarning("TQPlay: call TQPlayQtViewPrepareApplication() before the application object is made");
    TQSetRenderFactory(&CQtRender::Create);
}
