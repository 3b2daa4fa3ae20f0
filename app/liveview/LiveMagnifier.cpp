/*
 * Turns mouse drags on a tile's surface into view areas for the play instance. An event filter
 * feeds the mouse to m_band while the mode is on, and its reactions go out through the Play
 * callbacks; toggle enters and leaves the mode.
 */
#include "LiveMagnifier.h"

#include <Model_IconProvider.h>

#include <QCursor>
#include <QMouseEvent>
#include <QPixmap>
#include <QWidget>

namespace {

// QRect's right and bottom are inclusive: 100 x 50 at the origin gives 99 and 49, and QRect(0, 0,
// 1, 1) gives all zeros.
tagMYRECT myRect(const QRect& r)
{
    return tagMYRECT{r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace

LiveMagnifier::LiveMagnifier(QWidget* surface, Play play, QObject* parent)
    : QObject(parent), m_surface(surface), m_play(std::move(play))
{
    m_surface->installEventFilter(this);
}

void LiveMagnifier::toggle()
{
    if (!m_play.running())
        return;
    if (m_on) {
        m_play.restoreDraw();
        const TQZoomBand::ViewArea whole = m_band.leave();
        m_play.setViewArea(myRect(whole.area), whole.surface.width(), whole.surface.height());
        reset();
        return;
    }
    // On a refusal nothing has changed yet: the mode stays off and the cursor stays as it was.
    if (m_play.registerDraw() != 0)
        return;
    // The cursor's hot spot is the middle of the pixmap.
    m_surface->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
    m_on = true;
    m_band.reset();
}

void LiveMagnifier::reset()
{
    m_surface->unsetCursor();
    m_on = false;
    m_band.reset();
}

void LiveMagnifier::leave()
{
    if (!m_on)
        return;
    // Without a running stream toggle returns at once and would leave the mode on, hence the plain
    // reset.
    if (m_play.running())
        toggle();
    else
        reset();
}

bool LiveMagnifier::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface)
        return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Has to stand before the m_on test, or presses made while the magnifier is off would be lost.
    if (type == QEvent::MouseButtonPress)
        m_lastPress = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (!m_on)
        return false;
    const TQZoomBand::Reaction reaction = m_band.mouseEvent(event, m_surface->size());
    if (reaction.view)
        m_play.setViewArea(myRect(reaction.view->area), reaction.view->surface.width(),
                           reaction.view->surface.height());
    if (reaction.repaint)
        m_surface->update();
    return false;
}

void LiveMagnifier::drawBand(unsigned width, unsigned height) const
{
    m_band.draw(width, height);
}
