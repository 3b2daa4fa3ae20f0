/*
 * Finds what a pass can draw by climbing from each view to the window, cutting its rectangle at
 * each level and dropping the view once nothing is left.
 */
#include "ViewPlacement.h"

#include "TQVideoView.h"

namespace ViewPlacement {

std::vector<Placed> place(const QWidget* window, const QWidget* surface, const std::vector<TQVideoView*>& views)
{
    std::vector<Placed> placed;
    for (TQVideoView* view : views) {
        if (!view->isVisible() || view->window() != window)
            continue;
        // Subtracting the surface's position turns window coordinates into the surface's own.
        const QRect rect(view->mapTo(window, QPoint(0, 0)) - surface->pos(), view->size());
        QRegion region = exposedRegion(window, surface, view, rect);
        if (!region.isEmpty())
            placed.push_back(Placed{view, rect, region});
    }
    return placed;
}

QRegion exposedRegion(const QWidget* window, const QWidget* surface, const QWidget* view, const QRect& rect)
{
    QRegion region(rect);
    const QWidget* w = view;
    while (w != window) {
        const QWidget* parent = w->parentWidget();
        // The climb ran out of parents without meeting the window, so the view is not inside it
        // and shows nothing.
        if (!parent)
            return QRegion();
        const QPoint origin =
            parent == window ? -surface->pos() : parent->mapTo(window, QPoint(0, 0)) - surface->pos();
        region &= QRect(origin, parent->size());
        const QObjectList& siblings = parent->children();
        // Qt keeps children in stacking order, the topmost last, so only those after w can cover
        // it.
        for (qsizetype k = siblings.indexOf(const_cast<QWidget*>(w)) + 1; k < siblings.size(); ++k) {
            if (!siblings[k]->isWidgetType())
                continue;
            const auto* s = static_cast<const QWidget*>(siblings[k]);
            // A widget whose painting is switched off shows nothing (a
            // page's handles over a picture): it covers no view.
            if (s == surface || s->isWindow() || !s->isVisible() || !s->updatesEnabled())
                continue;
            // A sibling's position is relative to the shared parent: with origin (10, 0), one at
            // (50, 0) covers from x = 60.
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

} // namespace ViewPlacement
