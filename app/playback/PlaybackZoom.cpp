/*
 * Turns drags over the video surface into an enlarged part of the picture. toggle registers or
 * removes the draw callback along with the mode; while it is on, eventFilter passes events to the
 * band and hands the resulting areas to the play.
 */
#include "PlaybackZoom.h"

#include <Model_IconProvider.h>

#include <QCursor>
#include <QPixmap>
#include <QWidget>

namespace
{
// QRect's right and bottom are the last pixels inside: left 10 and width 100 give right 109.
tagMYRECT zoomRect(const QRect& r) { return tagMYRECT{r.left(), r.top(), r.right(), r.bottom()}; }
} // namespace

PlaybackZoom::PlaybackZoom(QWidget* surface, const Rules& rules, Play play, QObject* parent)
    : QObject(parent), m_surface(surface), m_rules(rules), m_play(std::move(play)), m_band(rules.stepAfter)
{
    m_surface->installEventFilter(this);
}

void PlaybackZoom::toggle()
{
    if (!m_on) {
        // Tried first, so a refusal leaves no cursor or mouse setting to undo.
        if (m_play.registerDraw(&PlaybackZoom::DrawCallback, this) != 0)
            return;
        // The cursor's hot spot is the middle of the pixmap.
        m_surface->setCursor(QCursor(QPixmap(Model_IconProvider::GetByName(QStringLiteral("playback-zoomout")))));
        if (m_rules.mouseToWindowWhileOff)
            m_surface->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        m_on = true;
    } else {
        m_play.registerDraw(nullptr, this);
        // A copy, because setViewArea takes a reference it may write to and the rules are const.
        tagMYRECT whole = m_rules.wholePicture;
        m_play.setViewArea(whole, 0, 0);
        m_surface->unsetCursor();
        if (m_rules.mouseToWindowWhileOff)
            m_surface->setAttribute(Qt::WA_TransparentForMouseEvents, true);
        m_on = false;
    }
    m_band.reset();
}

bool PlaybackZoom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_surface || !m_on)
        return false;
    const TQZoomBand::Reaction reaction = m_band.mouseEvent(event, m_surface->size());
    // A failure (the picture's size not known yet) leaves the picture as it
    // was; the area is kept all the same.
    if (reaction.view) {
        tagMYRECT area = zoomRect(reaction.view->area);
        m_play.setViewArea(area, reaction.view->surface.width(), reaction.view->surface.height());
    }
    if (reaction.repaint)
        m_surface->update();
    return false;
}

void PlaybackZoom::DrawCallback(void*, unsigned width, unsigned height, void* user, unsigned, unsigned)
{
    // The callback is static; `user` is the object that toggle registered.
    static_cast<const PlaybackZoom*>(user)->m_band.draw(width, height);
}
