// The group tree of device management: groups, the devices placed in them
// and their channels, over the process-wide groups model. It adds groups,
// renames and deletes items, expands, collapses, sorts, and rearranges the
// tree by drag and drop; every change goes through the groups model.
#pragma once

#include <TQDevice.h>

#include <QList>
#include <QTreeView>

#include <memory>

class QAction;
class QIndicatorLineDelegate;
class QMenu;
class TQGroupsModel;

class GroupView : public QTreeView
{
    Q_OBJECT
public:
    explicit GroupView(QWidget* parent = nullptr);
    ~GroupView() override;

    void Init();
    void SortGroup();

    QMenu* contextMenu() const { return m_menu; }
    // -1 not folded for a drag, 1 folded for a group-device drag, 2 for a
    // group drag.
    int dragFoldMarker() const { return m_dragFold; }

    // The drag handling at a position of the viewport; ownMove: the drag
    // started in this view and offers the move action. The event handlers
    // call these; true when a line is shown (a drop would be taken).
    bool dragMoveAt(const QPoint& pos, bool ownMove);
    bool dropAt(const QPoint& pos, bool ownMove);
    void clearDropLine();

public slots:
    void addGroup();
    void modifyItem();
    void modifyItem(QModelIndex index);
    void deleteItem();

signals:
    // A group device's real device was renamed (flag -2).
    void refresh(QList<TQDevice*> devices, int flag);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

private slots:
    void slotCustomContextMenu(const QPoint& pos);
    void expandGroup();
    void collapseGroup();

private:
    static bool groupRight();
    // The line against the reference row for the mouse at y; sets the
    // model's indicator. True when a line was set.
    bool drawLineForTreeView(const QModelIndex& row, int y);
    bool saveDrapResult(const QModelIndex& source, const QModelIndex& row, int y);
    void scrollAllGroupItem();
    void scrollAllDevitem();
    QModelIndex referenceRow(const QModelIndex& source, const QModelIndex& under, int y) const;
    void followDrag(const QModelIndex& under, int y, int back);

    TQGroupsModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    std::unique_ptr<QIndicatorLineDelegate> m_delegate;
    int m_dragFold = -1;
};
