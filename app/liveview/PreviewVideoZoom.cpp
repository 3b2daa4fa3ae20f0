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
#include <TQZoomArea.h>

#include <QCursor>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>
#include <QOpenGLVersionFunctionsFactory>
#include <QPixmap>

void PreviewVideo::zoom()
{
    if (!m_preview || !m_preview->play)
        return;
    LiveAdapter& adapter = TQSeam<LiveAdapter>::one();
    if (m_magnifier) {
        adapter.registerDrawFun(m_adapterHandle, playHandle(), m_analysisOverlay ? &InAnalysisDrawCallback : nullptr,
                                this, m_surface);
        adapter.setViewArea(m_adapterHandle, playHandle(), tagMYRECT{0, 0, 0, 0}, 0, 0);
        resetMagnifier();
        return;
    }
    if (adapter.registerDrawFun(m_adapterHandle, playHandle(), &DrawCallback, this, m_surface) != 0)
        return;
    // The cursor's hot spot is the middle of the pixmap.
    m_surface->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
    m_magnifier = true;
    m_viewArea = QRect();
}

void PreviewVideo::resetMagnifier()
{
    m_surface->unsetCursor();
    m_magnifier = false;
    m_viewArea = QRect();
    m_selection = QRect();
    m_dragging = false;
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
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (type == QEvent::MouseButtonPress)
        m_lastPress = at;
    if (!m_magnifier)
        return false;
    switch (type) {
    case QEvent::MouseButtonPress:
        m_dragging = true;
        m_pressPoint = m_currentPoint = at;
        break;
    case QEvent::MouseMove:
        if (!m_dragging || TQZoomArea::inDeadZone(m_pressPoint, at))
            break;
        m_currentPoint = at;
        m_selection = QRect(m_pressPoint, m_currentPoint);
        m_surface->update();
        break;
    case QEvent::MouseButtonRelease: {
        if (!m_dragging)
            break;
        const QRect band = TQZoomArea::normalisedBand(m_selection);
        if (!band.isNull()) {
            const QSize surface = m_surface->size();
            if (const std::optional<QRect> next = TQZoomArea::zoomStep(m_viewArea, band, surface)) {
                m_viewArea = *next;
                const tagMYRECT area{m_viewArea.left(), m_viewArea.top(), m_viewArea.right(), m_viewArea.bottom()};
                TQSeam<LiveAdapter>::one().setViewArea(m_adapterHandle, playHandle(), area, surface.width(),
                                                       surface.height());
            }
        }
        m_selection = QRect();
        m_dragging = false;
        m_surface->update();
        break;
    }
    default:
        break;
    }
    return false;
}

void PreviewVideo::DrawCallback(void*, unsigned width, unsigned height, void* user, unsigned, unsigned)
{
    if (auto* tile = static_cast<PreviewVideo*>(user))
        tile->drawZoomBand(width, height);
}

void PreviewVideo::drawZoomBand(unsigned width, unsigned height) const
{
    if (m_selection.isNull() || width == 0 || height == 0)
        return;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    auto* gl = context ? QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_2_1>(context) : nullptr;
    if (!gl)
        return;
    const QRect box = TQZoomArea::drawnBox(m_viewArea, m_selection, QSize(int(width), int(height)));
    const QPolygon corners = TQZoomArea::outline(box, int(height));
    gl->glPushAttrib(GL_CURRENT_BIT | GL_LINE_BIT);
    gl->glColor3f(1, 1, 0);
    gl->glLineWidth(5);
    gl->glBegin(GL_LINE_LOOP);
    for (const QPoint& p : corners)
        gl->glVertex2i(p.x(), p.y());
    gl->glEnd();
    gl->glColor3f(1, 1, 1);
    gl->glPopAttrib();
}
