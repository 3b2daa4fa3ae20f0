// Magnifier mode of the live tile: a band dragged over the picture becomes
// the part of the picture the play instance shows; further drags zoom
// further in. The band is drawn by the play instance's draw callback while
// its view draws, in the view's zoomed coordinates.
#include "PreviewVideo.h"

#include "LiveAdapter.h"
#include "VideoScreen.h"

#include <Model_IconProvider.h>
#include <QTQAdapterRecords.h>
#include <TQSeam.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>

namespace {

tagMYRECT myRect(const QRect& r)
{
    return tagMYRECT{r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace

void PreviewVideo::zoom()
{
    if (!m_preview || !m_preview->play)
        return;
    LiveAdapter& adapter = TQSeam<LiveAdapter>::one();
    if (m_magnifier) {
        adapter.registerDrawFun(m_adapterHandle, playHandle(), m_analysisOverlay ? &InAnalysisDrawCallback : nullptr,
                                this, m_surface);
        const TQZoomBand::ViewArea whole = m_zoomBand.leave();
        adapter.setViewArea(m_adapterHandle, playHandle(), myRect(whole.area), whole.surface.width(),
                            whole.surface.height());
        resetMagnifier();
        return;
    }
    if (adapter.registerDrawFun(m_adapterHandle, playHandle(), &DrawCallback, this, m_surface) != 0)
        return;
    // The cursor's hot spot is the middle of the pixmap.
    m_surface->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
    m_magnifier = true;
    m_zoomBand.reset();
}

void PreviewVideo::resetMagnifier()
{
    m_surface->unsetCursor();
    m_magnifier = false;
    m_zoomBand.reset();
}

void PreviewVideo::leaveMagnifier()
{
    if (!m_magnifier)
        return;
    if (m_preview && m_preview->play)
        zoom();
    else
        resetMagnifier();
}

bool PreviewVideo::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface)
        return QWidget::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    if (type == QEvent::MouseButtonPress)
        m_lastPress = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (!m_magnifier)
        return false;
    const TQZoomBand::Reaction reaction = m_zoomBand.mouseEvent(event, m_surface->size());
    if (reaction.view)
        TQSeam<LiveAdapter>::one().setViewArea(m_adapterHandle, playHandle(), myRect(reaction.view->area),
                                               reaction.view->surface.width(), reaction.view->surface.height());
    if (reaction.repaint)
        m_surface->update();
    return false;
}

void PreviewVideo::DrawCallback(void*, unsigned width, unsigned height, void* user, unsigned, unsigned)
{
    if (auto* tile = static_cast<PreviewVideo*>(user))
        tile->m_zoomBand.draw(width, height);
}
