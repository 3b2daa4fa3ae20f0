// The channel tree of the playback, schedule, alarm and e-map pages: a tree
// of groups, devices and channels over any three-level model, with a menu
// that opens or closes a row together with its children, and channel rows
// that can be dragged onto a video area. A drag carries the row itself, as a
// persistent index, inside this process only: a drop target reads it back
// with droppedChannel() and never from bytes.
#pragma once

#include "MimeData.h"

#include <QPersistentModelIndex>
#include <QTreeView>

class QAction;
class QActionGroup;
class QDropEvent;
class QMenu;

// What a drag of the tree carries: the row's level (1 group, 2 device,
// 3 channel; the tree drags channels only) and the row.
struct DragedIndex
{
    int kind = 0;
    QPersistentModelIndex index;
};

class TqTreeView : public QTreeView
{
    Q_OBJECT
public:
    static const QString DragFormat; // "DragedIndex"
    using Payload = MimeData<DragedIndex>;

    explicit TqTreeView(QWidget* parent = nullptr);

    void setChannelDragEnabled(bool on) { m_channelDrag = on; }
    bool channelDragEnabled() const { return m_channelDrag; }

    // Levels by parent links only: a group row is a top-level row, a device
    // row the child of one, a channel row anything deeper.
    static bool isGroup(const QModelIndex& index);
    static bool isDevice(const QModelIndex& index);

    // What a drag of the row carries; null for a row that does not drag
    // (not a channel row, or channel dragging off).
    Payload* dragData(const QModelIndex& index) const;
    // The channel row a drop carries: only a channel row dragged from a tree
    // of this process and still in its model; invalid for anything else.
    static QModelIndex droppedChannel(const QMimeData* mime);
    // The same for a drop event, which must also come from a TqTreeView.
    static QModelIndex droppedChannel(const QDropEvent* event);

    QMenu* groupMenu() const { return m_groupMenu; }
    QMenu* channelMenu() const { return m_channelMenu; }
    QAction* expandAction() const { return m_expand; }
    QAction* collapseAction() const { return m_collapse; }

public slots:
    void expandGroup();
    void collapseGroup();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    // Runs the drag of a channel row and returns when it has been dropped.
    virtual void runDrag(Payload* mime);

private:
    void setExpandedWithChildren(bool open);

    QMenu* m_groupMenu;
    QMenu* m_channelMenu;
    QActionGroup* m_pair;
    QAction* m_expand;
    QAction* m_collapse;
    bool m_channelDrag = false;
    QPoint m_pressPos;
};
