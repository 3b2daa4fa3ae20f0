// The group tree's rows in the database: the tree read from the group,
// placed-device and channel tables in one read per table, and the order
// numbers of the groups, placed devices and channels written back where
// their rows moved. Rows whose group or placed device is gone were never
// part of the tree and are dropped as the tree is read.
#pragma once

#include <QList>

#include <functional>

class TQGroup;

class TQGroupTreeStore
{
public:
    // The tree's groups, owned by the tree.
    explicit TQGroupTreeStore(QList<TQGroup*>& groups) : m_groups(groups) {}

    // The stored groups become the tree's, each handed to adopt with its row
    // before its placed devices and channels join it.
    void read(const std::function<void(TQGroup* group, int row)>& adopt);
    // Every order number that is not its row any more becomes the row and
    // is stored.
    void storeOrder() const;

private:
    QList<TQGroup*>& m_groups;
};
