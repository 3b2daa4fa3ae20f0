// Where a drop in the group tree lands: the row the drop line is placed
// against for a dragged item over a row, and on which edge of it. Kept apart
// from the view so that the rules read (and are tested) as a table.
#pragma once

#include <QModelIndex>

#include <functional>

class TQGroupsModel;

namespace GroupDropRule {

enum class Line { None, Above, Below };

// The line for the mouse at y against a row spanning the pixel rows top to
// bottom: on top of it in its upper half, under it in its lower half, none
// on the middle pixel row of a row of odd height. A row above the mouse
// thus always gets the line under it, a row below the mouse on top of it.
Line placeLine(int top, int bottom, int y);
// Whether y lies in the upper half of a row spanning top to bottom.
bool upperHalf(int top, int bottom, int y);

// The row against which a dragged source is placed when the mouse is over
// under: groups go against groups, group devices against group devices or
// the group they enter, channels only among the channels of their own group
// device. upper: the mouse is in the upper half of under. expanded: whether
// the view shows a row's children. Invalid when nothing can be dropped.
QModelIndex referenceRow(const TQGroupsModel& model, const QModelIndex& source, const QModelIndex& under,
                         bool upper, const std::function<bool(const QModelIndex&)>& expanded);

} // namespace GroupDropRule
