// Moving items by drag and drop in the device-management tree, and sorting
// the tree by name. Only a placed device that changes group is stored at
// once (its GroupID); positions reach the OrderNum columns when the model is
// destroyed.
#pragma once

#include <QList>

class QModelIndex;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQGroupsModel;

class TQGroupTreeMoves
{
public:
    // The tree's groups, whose order the moves change.
    TQGroupTreeMoves(TQGroupsModel& model, QList<TQGroup*>& groups) : m_model(model), m_groups(groups) {}

    // The source row dropped above or below the target row: 1 a placed
    // device or a channel moved; -2 invalid target; -1 anything else (also
    // after a group moved). A placed device that changes group moves only
    // once its new group is stored.
    int move(const QModelIndex& source, const QModelIndex& target, bool above);
    // Groups, and the placed devices of each, in name order (code units,
    // capitals first); the views keep their indexes. Nothing is stored.
    void sortByName();

private:
    int moveGroup(TQGroup* group, const QModelIndex& target, bool above);
    int moveGroupDevice(TQGroupDevice* device, const QModelIndex& target, bool above);
    int moveChannel(TQGroupChannel* channel, const QModelIndex& target, bool above);

    TQGroupsModel& m_model;
    QList<TQGroup*>& m_groups;
};
