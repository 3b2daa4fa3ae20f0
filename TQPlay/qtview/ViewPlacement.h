// Where the views of a window show on its video surface: each visible view
// of the window at its rectangle in the surface's coordinates, and the part
// of that rectangle no widget covers. A view is clipped to its parents and
// covered by the siblings stacked after it, at every level up to the window;
// a widget whose painting is switched off covers nothing. GUI thread only.
#pragma once

#include <QRect>
#include <QRegion>

#include <vector>

class QWidget;
class TQVideoView;

namespace ViewPlacement {

// A view as one pass draws it, in the surface's coordinates.
struct Placed {
    TQVideoView* view;
    QRect rect;
    QRegion region;
    bool operator==(const Placed& o) const { return view == o.view && rect == o.rect && region == o.region; }
};

// The views, in their order, that show any part in `window` under `surface`.
std::vector<Placed> place(const QWidget* window, const QWidget* surface, const std::vector<TQVideoView*>& views);

// The part of `view`'s rectangle `rect` (the surface's coordinates) no other
// widget of `window` covers.
QRegion exposedRegion(const QWidget* window, const QWidget* surface, const QWidget* view, const QRect& rect);

} // namespace ViewPlacement
