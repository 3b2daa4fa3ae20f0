// The group tree as the device import page embeds it, with what the page's
// group buttons ask of it. A seam with one part (TQSeam<ImportGroupTree>::
// one()); the group tree adds it. Without a part the page shows the groups
// model in a plain tree and hides the buttons that would do nothing.
#pragma once

class QTreeView;
class QWidget;

class ImportGroupTree
{
public:
    virtual ~ImportGroupTree() = default;

    virtual bool offered() const { return false; }
    // A new tree over the shared groups model. When the tree has the signal
    // refresh(QList<TQDevice*>,int) (devices it deleted), the page follows it.
    virtual QTreeView* make(QWidget* parent) { return nullptr; }
    virtual void addGroup(QTreeView* tree) {}
    virtual void modifyItem(QTreeView* tree) {}
    virtual void deleteItem(QTreeView* tree) {}
    virtual void sortGroups(QTreeView* tree) {}
};
