// A tree of groups, placed devices and channels with a check box in column
// 0 that stays consistent: ticking or clearing an item does the same to its
// enabled subtree, and every parent shows ticked, cleared or partly ticked
// by its children. A group's context menu expands or collapses it with its
// devices; a channel can be dragged to where channels are dropped.
#pragma once

#include <QPoint>
#include <QTreeWidget>

class QAction;
class QMenu;
class QMimeData;
class TQGroupChannel;

class Widget_Playback_GroupTree : public QTreeWidget
{
    Q_OBJECT
public:
    // The format of a dragged channel; the payload is a
    // MimeData<QPointer<TQGroupChannel>>.
    static const QString kDragFormat;

    explicit Widget_Playback_GroupTree(QWidget* parent = nullptr);

    void setDragEnabled(bool enable);
    bool dragSwitch() const { return m_dragEnabled; }

    // The level of an item, by position only.
    static bool isGroup(const QTreeWidgetItem* item);
    static bool isDevice(const QTreeWidgetItem* item);
    static bool isChannel(const QTreeWidgetItem* item);

    // The item's check state in a column, as checkState() but read as the
    // int that setCheckState() stores: checkState() converts it to the enum
    // through the meta-type system, which costs more than the rest of a read
    // and is paid per channel where a tree's 16,000 boxes are read.
    static Qt::CheckState checkStateOf(const QTreeWidgetItem* item, int column = 0);

    // The channel a channel item names: its user-role value when that is
    // the channel object itself (other embedders keep other records there).
    static TQGroupChannel* channelOf(const QTreeWidgetItem* item);

    // What a drag of the channel item carries: the channel as a guarded
    // pointer under kDragFormat.
    static QMimeData* channelDragData(const QTreeWidgetItem* item);

    // Sets the parent of item from its children (a channel's device, a
    // device's group), and so on up to the top.
    void updateParentItem(QTreeWidgetItem* item);
    // Sets each of parents from its children, then each of their parents
    // once, and so on up to the top: as updateParentItem on a child of each,
    // without counting a shared parent again per child.
    void updateFromChildren(const QList<QTreeWidgetItem*>& parents);

    QMenu* contextMenu() const { return m_menu; }
    QTreeWidgetItem* contextItem() const { return m_contextItem; }

public slots:
    void treeItemChanged(QTreeWidgetItem* item, int column);
    void expandGroup();
    void collapseGroup();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Init();
    void startItemDrag(QTreeWidgetItem* item);
    // leaf: the children are counted as leaves (disabled unticked ones aside).
    void setFromChildren(QTreeWidgetItem* parent, bool leaf);

    QPoint m_dragStart;
    QMenu* m_menu = nullptr;
    QTreeWidgetItem* m_contextItem = nullptr;
    bool m_dragEnabled = true;
};
