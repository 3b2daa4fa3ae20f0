#include "WallQuietTurn.h"

#include "PreviewVideoFrame.h"

#include <QMetaObject>
#include <QWidget>

namespace {

// What setUpdatesEnabled(true) does to a widget whose parent paints, but
// without its repaint: the image already shows what the widget would paint.
// Children that had their updates switched off on their own keep them off,
// as Qt keeps them.
void takeUpdatesBack(QWidget* widget)
{
    widget->setAttribute(Qt::WA_UpdatesDisabled, false);
    for (QObject* child : widget->children()) {
        if (!child->isWidgetType())
            continue;
        auto* w = static_cast<QWidget*>(child);
        if (!w->isWindow() && !w->testAttribute(Qt::WA_ForceUpdatesDisabled)
            && w->testAttribute(Qt::WA_UpdatesDisabled))
            takeUpdatesBack(w);
    }
}

} // namespace

WallQuietTurn::WallQuietTurn(QWidget* wall, Cells cells)
    : QObject(wall)
    , m_wall(wall)
    , m_cells(std::move(cells))
{
}

void WallQuietTurn::begin()
{
    if (m_depth++ > 0)
        return;
    // A wall not on screen, or not painting, has no image to keep.
    m_active = m_wall->isVisible() && m_wall->updatesEnabled();
    if (!m_active)
        return;
    if (!m_pending) {
        m_places.clear();
        for (PreviewVideoFrame* cell : m_cells()) {
            if (cell->isVisible())
                m_places.push_back(Place{cell->geometry(), cell->shownLook()});
        }
        m_pending = true;
    }
    for (PreviewVideoFrame* cell : m_cells()) {
        if (!cell->updatesEnabled())
            continue; // off already: by an earlier turn, or by someone else
        cell->setUpdatesEnabled(false);
        m_quiet.append(cell);
    }
}

void WallQuietTurn::end()
{
    if (--m_depth > 0 || !m_active)
        return;
    // Queued behind the repaints the turn's shows asked for, which find the
    // cells' updates off and do nothing.
    const quint64 turn = ++m_turn;
    QMetaObject::invokeMethod(this, [this, turn] { finish(turn); }, Qt::QueuedConnection);
}

void WallQuietTurn::finish(quint64 turn)
{
    // A later turn's own finish comes after its events.
    if (turn != m_turn)
        return;
    m_pending = false;
    m_kept = 0;
    const bool wallPaints = m_wall->isVisible() && m_wall->updatesEnabled();
    std::vector<bool> kept(m_places.size(), false);
    for (const QPointer<PreviewVideoFrame>& cell : std::as_const(m_quiet)) {
        if (!cell)
            continue;
        if (!wallPaints || !cell->isVisible()) {
            cell->setUpdatesEnabled(true);
            continue;
        }
        const CellLook look = CellLook::of(cell);
        size_t i = 0;
        while (i < m_places.size() && (kept[i] || m_places[i].rect != cell->geometry() || m_places[i].look != look))
            ++i;
        if (i == m_places.size()) {
            cell->setUpdatesEnabled(true); // repainted
            continue;
        }
        kept[i] = true;
        ++m_kept;
        cell->setAttribute(Qt::WA_ForceUpdatesDisabled, false);
        takeUpdatesBack(cell);
        cell->setShownLook(look);
    }
    // A place whose cell left, or went to a cell that looks otherwise.
    for (size_t i = 0; i < m_places.size(); ++i) {
        if (!kept[i])
            m_wall->update(m_places[i].rect);
    }
    m_quiet.clear();
    m_places.clear();
}
