// Placing stored devices and single channels in the group tree.
//
// A whole device is placed inside one transaction. When that transaction is
// rolled back (a statement failed), every row written for it is gone, so
// the tree takes back what it showed: rows, the placed-device index and the
// in-memory rights.
#pragma once

#include <QList>

class QModelIndex;
class TQDevice;
class TQGroup;
class TQGroupChannel;
class TQGroupDevice;
class TQGroupsModel;

class TQGroupTreeImport
{
public:
    explicit TQGroupTreeImport(TQGroupsModel& model) : m_model(model) {}

    // 1 placed (a new placed device, or channels added to the one the group
    // has); 0 nothing to add, an invalid target or a rolled-back placement
    // (text 484); 2 a channel target; other values refused.
    int importDevice(TQDevice* device, const QModelIndex& target);
    // The two kinds of device, inside the caller's transaction.
    int importRealDevice(TQDevice* device, const QModelIndex& target, TQGroup* group);
    int importVirtualDevice(TQDevice* device, const QModelIndex& target, TQGroup* group);
    // Takes the channel over: 0 placed, anything else discarded it.
    int importChannel(TQGroupChannel* channel, const QModelIndex& target);
    // An administrator holds the full rights on a channel it placed.
    static void grantAdministrator(TQGroupChannel* channel);

private:
    // What a device placement showed, to take back when its transaction is
    // rolled back.
    struct Placed
    {
        TQGroupDevice* device = nullptr;
        QList<TQGroupChannel*> channels;
    };
    void takeBack(const Placed& placed);
    // A stored channel joins the placed device at the row, announced; a
    // stored placed device joins the group at the row, announced.
    void appendChannel(TQGroupDevice* device, TQGroupChannel* channel, int row, int status);
    void appendGroupDevice(TQGroup* group, TQGroupDevice* device, int row);

    TQGroupsModel& m_model;
    Placed* m_placing = nullptr; // while a whole device is placed
};
