// Gateway of the table TGroup: the groups of the device tree.
#pragma once

#include <TQDataBase.h>

#include <QList>

class TQGroup;

class TQGroupTable : public TQDataBase
{
public:
    // Inserts Name and OrderNum; on success the group's ID is the new row's.
    bool addGroup(TQGroup* group);
    // Stores Name and OrderNum of the row with the group's ID. A row that is
    // no longer there is not an error.
    bool modifyGroup(TQGroup* group);
    bool deleteGroup(const TQGroup* group);
    // Every group in OrderNum order as a new object without parent that the
    // caller owns, with ID, Name and OrderNum filled; empty on failure.
    QList<TQGroup*> getGroups();
};
