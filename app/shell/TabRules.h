// The decisions of the tab row as pure functions of tab widths and
// positions: which tabs go into the overflow menu, which come back, and where
// a dropped tab lands. Every loop here is bounded by the number of tabs, so a
// row whose tabs or bar have no width yet still ends.
#pragma once

#include <QList>
#include <QRect>

namespace TabRules {

// The tabs to move into the overflow menu, as their indices in the list
// given, in the order they go: the tabs are walked from the left, a kept tab
// stays, every other one goes until the rest sums to less than limit or fewer
// than two tabs remain.
QList<int> movesToFit(const QList<int>& widths, const QList<bool>& keep, int limit);

// A narrowing row: the tabs taken from the right end, as their indices at
// the moment each is taken (the last tab, or the one before it when the last
// is current), until overflow pixels are gone. The current tab is never
// taken, so at least it stays.
QList<int> narrowingTakes(QList<int> widths, int current, int overflow);

// A widening row: how many overflow entries, from the top, fit back into
// room pixels, each taking its width.
int wideningTakes(const QList<int>& entryWidths, int room);

// Where a tab dropped at x (tab bar coordinates) is inserted, given the tab
// rectangles in order: -1 (append) right of the last tab or over no tab, 0 at
// or left of the first tab's left edge, otherwise after the tab under x when
// x is at or right of its centre, before it when left of it.
int dropIndex(const QList<QRect>& tabs, int x);

// Where the insertion indicator stands while a tab is dragged at x: -2
// hidden (over no tab), -1 before the first tab, i after tab i.
int indicatorPosition(const QList<QRect>& tabs, int x);

} // namespace TabRules
