/*
 * Turns a mouse height over a group tree row into a row to drop against and the edge of it that
 * gets the line. referenceRow chooses the row from the kinds of the dragged and the hovered item,
 * with two helpers for group devices, and placeLine then finds the edge of that row. Nothing here
 * changes the model, and an invalid index means no drop.
 */
#include "GroupDropRule.h"

#include <TQGroup.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>

namespace GroupDropRule {

Line placeLine(int top, int bottom, int y)
{
    // Top and bottom both belong to the row, hence the + 1. For rows 0 to 24, half is 12: y 0 to
    // 11 gives Above, 13 to 24 Below and 12 None. For rows 0 to 23 no middle is left.
    const int half = (bottom + 1 - top) / 2;
    if (y - top < half)
        return Line::Above;
    if (bottom - y < half)
        return Line::Below;
    return Line::None;
}

bool upperHalf(int top, int bottom, int y)
{
    // The middle pixel row of an odd height counts as lower here: with rows 0 to 24, y 12 gives
    // false.
    return y - top < (bottom + 1 - top) / 2;
}

namespace {

// A group device dragged over a group: against the group before it when the
// mouse is in the group's upper half (the device joins its end), else
// against the group itself (the device becomes its first).
QModelIndex againstGroup(const TQGroupsModel& model, const QModelIndex& group, bool upper,
                         const std::function<bool(const QModelIndex&)>& expanded)
{
    auto* g = static_cast<TQGroup*>(model.objectPointFromIndex(group));
    if (upper) {
        TQGroup* previous = model.previousGroup(g);
        if (!previous)
            return QModelIndex();
        const QModelIndex p = model.indexFromObject(previous);
        if (!p.isValid())
            return QModelIndex();
        // A collapsed or empty previous group shows no last device to place the line under, so the
        // line goes above the hovered group.
        if (previous->devices().isEmpty() || !expanded(p))
            return group;
        return model.indexFromObject(model.getLastDevice(previous));
    }
    if (g->devices().isEmpty() || !expanded(group))
        return group;
    return model.indexFromObject(g->getDevice(0));
}

QModelIndex againstDevice(const TQGroupsModel& model, const QModelIndex& device, bool upper,
                          const std::function<bool(const QModelIndex&)>& expanded)
{
    if (!upper)
        return device;
    TQGroupDevice* previous = static_cast<TQGroupDevice*>(model.objectPointFromIndex(device))->previousDevice();
    if (!previous)
        return device;
    const QModelIndex p = model.indexFromObject(previous);
    if (!p.isValid())
        return QModelIndex();
    return expanded(p) ? p : device;
}

} // namespace

QModelIndex referenceRow(const TQGroupsModel& model, const QModelIndex& source, const QModelIndex& under,
                         bool upper, const std::function<bool(const QModelIndex&)>& expanded)
{
    if (!source.isValid() || !under.isValid())
        return QModelIndex();
    const int over = model.objectTypeFromindex(under);
    switch (model.objectTypeFromindex(source)) {
    case TQGroupsModel::GROUP_TYPE:
        if (over == TQGroupsModel::GROUP_TYPE)
            return under;
        if (over == TQGroupsModel::GROUP_DEVICE_TYPE)
            return under.parent();
        return under.parent().parent();
    case TQGroupsModel::GROUP_DEVICE_TYPE:
        if (over == TQGroupsModel::GROUP_TYPE)
            return againstGroup(model, under, upper, expanded);
        if (over == TQGroupsModel::GROUP_DEVICE_TYPE)
            return againstDevice(model, under, upper, expanded);
        return under.parent();
    case TQGroupsModel::GROUP_CHANNEL_TYPE:
        // A channel over its own device is placed against the first channel; over another device
        // or its channels it finds no row.
        if (under.parent() == source.parent())
            return under;
        if (under == source.parent())
            return model.childIndex(under, 0);
        return QModelIndex();
    default:
        return QModelIndex();
    }
}

} // namespace GroupDropRule
