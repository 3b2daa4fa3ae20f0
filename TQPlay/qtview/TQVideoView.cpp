#include "TQVideoView.h"

#include "TQPlayQtView.h"
#include "TQVideoSurface.h"
#include "VideoMailbox.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>

namespace {

const char* const kShownCountName = "TQVideoView pictures shown";

} // namespace

struct TQVideoView::ShownCount : QObject {
    using QObject::QObject;
    uint64_t pictures = 0;

    static ShownCount* of(const QWidget* host)
    {
        if (!host)
            return nullptr;
        for (QObject* child :
             host->findChildren<QObject*>(QLatin1String(kShownCountName), Qt::FindDirectChildrenOnly))
            if (auto* count = dynamic_cast<ShownCount*>(child))
                return count;
        return nullptr;
    }
};

QEvent::Type TQVideoView::redrawEventType()
{
    static const QEvent::Type type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TQVideoView::TQVideoView(QWidget* host, std::shared_ptr<VideoMailbox> box)
    : QWidget(host), m_box(std::move(box))
{
    // The host handles the mouse (magnifier, rule editing): the view only shows.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    if (host) {
        setGeometry(host->rect());
        host->installEventFilter(this);
        m_count = ShownCount::of(host);
        if (!m_count) {
            m_count = new ShownCount(host);
            m_count->setObjectName(QLatin1String(kShownCountName));
        }
    }
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        m_box->view = this;
    }
    show();
    followWindow();
}

TQVideoView::~TQVideoView()
{
    countRepeats();
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        m_box->view = nullptr;
        m_box->dropHeld();
    }
    if (m_surface)
        m_surface->removeView(this);
    // Qt repaints the area of a child that goes in its parent, though a
    // view paints nothing there; in a window with an OpenGL surface such a
    // repaint has the window copy its whole image. A hidden view (its
    // stream stopped) goes with no area; moving or resizing a hidden widget
    // repaints nothing.
    if (isHidden())
        setGeometry(QRect());
}

void TQVideoView::followWindow()
{
    QWidget* top = window();
    if (m_surface && m_surface->parentWidget() == top)
        return;
    if (m_surface)
        m_surface->removeView(this);
    m_surface = TQVideoSurface::of(top);
    m_surface->addView(this);
}

bool TQVideoView::event(QEvent* e)
{
    if (e->type() == redrawEventType()) {
        {
            std::lock_guard<std::mutex> lock(m_box->mutex);
            m_box->redrawPosted = false;
        }
        // However many views ask, the surface draws once per pass.
        if (m_surface)
            m_surface->pictureArrived();
        return true;
    }
    if (e->type() == QEvent::ParentChange)
        followWindow();
    return QWidget::event(e);
}

void TQVideoView::showEvent(QShowEvent* e)
{
    // A host moved into another window (a wall going full screen) shows
    // its views again there.
    followWindow();
    setShown(true);
    if (m_surface)
        m_surface->viewShown();
    QWidget::showEvent(e);
}

void TQVideoView::hideEvent(QHideEvent* e)
{
    setShown(false);
    if (m_surface)
        m_surface->requestPass();
    QWidget::hideEvent(e);
}

void TQVideoView::setShown(bool shown)
{
    std::lock_guard<std::mutex> lock(m_box->mutex);
    m_box->shown = shown;
    // A tile on another page keeps no decoder buffer busy: it shows the
    // next picture once it shows again.
    if (!shown)
        m_box->dropHeld();
}

void TQVideoView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // On screen the surface above shows the picture; only a grab() or
    // render() into another device needs it here.
    QBackingStore* store = window()->backingStore();
    if (store && painter.paintEngine() && painter.paintEngine()->paintDevice() == store->paintDevice()) {
        // The host was repainted (a zoom band dragged, an overlay's rules
        // changed): the surface draws this view again without waiting for
        // its next picture, which a paused stream never sends.
        if (m_surface)
            m_surface->viewChanged(this);
        return;
    }
    painter.drawImage(rect(), grabFramebuffer());
}

QImage TQVideoView::grabFramebuffer()
{
    followWindow();
    return m_surface->grabView(this);
}

bool TQVideoView::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parent() && e->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
}

void TQVideoView::pictureShown()
{
    if (m_count)
        ++m_count->pictures;
}

void TQVideoView::countRepeats()
{
    uint64_t n = 0;
    {
        std::lock_guard<std::mutex> lock(m_box->mutex);
        n = m_box->takeRepeats();
    }
    if (m_count)
        m_count->pictures += n;
}

uint64_t TQVideoView::picturesShown(const QWidget* host)
{
    if (!host)
        return 0;
    // A repeated picture wakes no one: it is counted when asked for.
    for (TQVideoView* view : host->findChildren<TQVideoView*>(Qt::FindDirectChildrenOnly))
        view->countRepeats();
    const ShownCount* count = ShownCount::of(host);
    return count ? count->pictures : 0;
}

unsigned long long TQPlayQtViewPicturesShown(const QWidget* host)
{
    return TQVideoView::picturesShown(host);
}

unsigned long long TQPlayQtViewSurfacePasses(const QWidget* window)
{
    if (!window)
        return 0;
    const auto* surface = window->findChild<TQVideoSurface*>(QString(), Qt::FindDirectChildrenOnly);
    return surface ? surface->passes() : 0;
}
