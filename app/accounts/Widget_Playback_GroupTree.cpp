/*
 * Keeps the check boxes of a three-level tree consistent by letting itemChanged do the recursion.
 * A change on an item with children is pushed to its enabled children, each of which signals in
 * turn, until a leaf is reached and recomputes its ancestors through updateParentItem.
 * updateFromChildren is the upward half alone, for many parents at once. Dragging and the context
 * menu each carry state from one event to a later step: m_dragStart from press to move,
 * m_contextItem from the click to the menu action.
 */
#include "Widget_Playback_GroupTree.h"

#include <CXmlLanguage.h>
#include <MimeData.h>
#include <TQGroupChannel.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>

const QString Widget_Playback_GroupTree::kDragFormat = QStringLiteral("Item");

Widget_Playback_GroupTree::Widget_Playback_GroupTree(QWidget* parent)
    : QTreeWidget(parent)
{
    Init();
}

void Widget_Playback_GroupTree::Init()
{
    m_dragEnabled = true;
    m_menu = new QMenu(this);
    QAction* expand = m_menu->addAction(LoadStringFromID(1625));
    QAction* collapse = m_menu->addAction(LoadStringFromID(1626));
    connect(expand, &QAction::triggered, this, &Widget_Playback_GroupTree::expandGroup);
    connect(collapse, &QAction::triggered, this, &Widget_Playback_GroupTree::collapseGroup);
    setHeaderHidden(true);
    // Connected first, so the tree is consistent before an embedder's
    // handler of the same signal looks at it.
    connect(this, &QTreeWidget::itemChanged, this, &Widget_Playback_GroupTree::treeItemChanged);
    setStyleSheet(QStringLiteral(
        "QCheckBox::indicator{border-left: 2px groove  #808080;border-top: 2px groove  #808080;"
        "border-right: 1px solid  rgb(235,235,235);border-bottom: 1px solid   rgb(235,235,235);"
        "border-radius: 2px;background-color:rgb(255,255,255);}"
        "QCheckBox::indicator:checked{image: url(:/icons/res/gray/checkbox-checked.png);}"));
}

void Widget_Playback_GroupTree::setDragEnabled(bool enable)
{
    // mouseMoveEvent tests the stored flag and the base view its own, so both are set.
    m_dragEnabled = enable;
    QTreeWidget::setDragEnabled(enable);
}

bool Widget_Playback_GroupTree::isGroup(const QTreeWidgetItem* item)
{
    return item && !item->parent();
}

bool Widget_Playback_GroupTree::isDevice(const QTreeWidgetItem* item)
{
    return item && item->parent() && !item->parent()->parent();
}

bool Widget_Playback_GroupTree::isChannel(const QTreeWidgetItem* item)
{
    // Exactly two ancestors: an item nested any deeper is neither group, device nor channel.
    return item && item->parent() && item->parent()->parent() && !item->parent()->parent()->parent();
}

Qt::CheckState Widget_Playback_GroupTree::checkStateOf(const QTreeWidgetItem* item, int column)
{
    // An item with no stored state gives an invalid variant, whose toInt() is 0, that is
    // Qt::Unchecked.
    return Qt::CheckState(item->data(column, Qt::CheckStateRole).toInt());
}

TQGroupChannel* Widget_Playback_GroupTree::channelOf(const QTreeWidgetItem* item)
{
    if (!item)
        return nullptr;
    // The value has to be stored as QObject*. A variant of another type gives null, even one made
    // from a TQGroupChannel*, and so does a QObject of another class.
    const QVariant v = item->data(0, Qt::UserRole);
    if (v.metaType() != QMetaType::fromType<QObject*>())
        return nullptr;
    return qobject_cast<TQGroupChannel*>(v.value<QObject*>());
}

void Widget_Playback_GroupTree::treeItemChanged(QTreeWidgetItem* item, int)
{
    if (!item)
        return;
    // Read once and kept for the loop below. While the children are set one by one, their upward
    // updates change this very item: ticking a device with three channels makes it partly ticked
    // after the first, as 1 of 3 is ticked. Rereading the state there would push the wrong one
    // down.
    const Qt::CheckState state = checkStateOf(item);
    // A partly ticked state is a result counted from the children and names no state to hand down
    // to them.
    if (state == Qt::PartiallyChecked)
        return;
    if (item->childCount() == 0) {
        updateParentItem(item);
        return;
    }
    // Each child's change comes back here, so the state reaches the whole
    // enabled subtree and its leaves then set their parents.
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem* child = item->child(i);
        if (child->flags() & Qt::ItemIsEnabled)
            child->setCheckState(0, state);
    }
}

void Widget_Playback_GroupTree::updateParentItem(QTreeWidgetItem* item)
{
    // Only the item's own level counts as leaves.
    bool leaf = item && item->childCount() == 0;
    // Only the first step can count leaves: for a channel, its device is counted with leaf set and
    // the group above it by the plain states of its devices.
    for (QTreeWidgetItem* parent = item ? item->parent() : nullptr; parent; parent = parent->parent()) {
        setFromChildren(parent, leaf);
        leaf = false;
    }
}

void Widget_Playback_GroupTree::updateFromChildren(const QList<QTreeWidgetItem*>& parents)
{
    // Level by level, so that a group with many moved devices is counted
    // once and not once per device.
    QList<QTreeWidgetItem*> level = parents;
    bool first = true;
    while (!level.isEmpty()) {
        QList<QTreeWidgetItem*> above;
        for (QTreeWidgetItem* parent : std::as_const(level)) {
            // A parent without children would count 0 ticked of 0 and come out ticked, so it is
            // left as it is and its own parent is not followed from here.
            if (parent->childCount() == 0)
                continue;
            // The given parents may be devices and groups mixed, so each one's first child tells
            // whether its children are leaves. From the second round on the children have children
            // themselves.
            setFromChildren(parent, first && parent->child(0)->childCount() == 0);
            QTreeWidgetItem* up = parent->parent();
            if (up && !above.contains(up))
                above.append(up);
        }
        level.swap(above);
        first = false;
    }
}

void Widget_Playback_GroupTree::setFromChildren(QTreeWidgetItem* parent, bool leaf)
{
    const int n = parent->childCount();
    int ticked = 0;
    int cleared = 0;
    int disabledUnticked = 0;
    for (int i = 0; i < n; ++i) {
        const QTreeWidgetItem* child = parent->child(i);
        const Qt::CheckState s = checkStateOf(child);
        const bool enabled = child->flags() & Qt::ItemIsEnabled;
        // The order of the tests matters: a disabled leaf that is ticked still counts as ticked. A
        // partly ticked child above leaf level enters no counter, so neither ticked nor cleared
        // can reach n and the parent becomes partly ticked.
        if (s == Qt::Checked)
            ++ticked;
        else if (leaf && !enabled)
            ++disabledUnticked;
        else if (s == Qt::Unchecked)
            ++cleared;
    }
    Qt::CheckState next;
    if (!leaf) {
        next = ticked == n ? Qt::Checked : cleared == n ? Qt::Unchecked : Qt::PartiallyChecked;
    } else if (ticked == 0 && cleared + disabledUnticked > 0) {
        next = Qt::Unchecked;
    } else {
        // Disabled children that are not ticked neither block the tick nor
        // make the parent partly ticked.
        next = n - disabledUnticked - ticked > 0 ? Qt::PartiallyChecked : Qt::Checked;
    }
    // A changed value signals itemChanged and so enters treeItemChanged for the parent. That ends
    // there: a partly ticked parent returns at once, and otherwise the enabled children already
    // have the state, for which Qt sends no further signal.
    parent->setCheckState(0, next);
}

void Widget_Playback_GroupTree::expandGroup()
{
    if (!m_contextItem)
        return;
    m_contextItem->setExpanded(true);
    // Two levels are enough, since channels have nothing to expand.
    for (int i = 0; i < m_contextItem->childCount(); ++i)
        m_contextItem->child(i)->setExpanded(true);
}

void Widget_Playback_GroupTree::collapseGroup()
{
    if (!m_contextItem)
        return;
    m_contextItem->setExpanded(false);
    for (int i = 0; i < m_contextItem->childCount(); ++i)
        m_contextItem->child(i)->setExpanded(false);
}

void Widget_Playback_GroupTree::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_dragStart = event->position().toPoint();
    QTreeWidget::mousePressEvent(event);
}

void Widget_Playback_GroupTree::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragEnabled && (event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_dragStart).manhattanLength() >= QApplication::startDragDistance()) {
        // Looks up the row under the press, not under the pointer, which has already moved by the
        // drag distance and may be over a neighbouring row.
        QTreeWidgetItem* item = itemAt(m_dragStart);
        if (isChannel(item))
            startItemDrag(item);
    }
    QTreeWidget::mouseMoveEvent(event);
}

QMimeData* Widget_Playback_GroupTree::channelDragData(const QTreeWidgetItem* item)
{
    // The channel travels as a guarded pointer, never as bytes: a channel
    // deleted while the drag runs reads as null at the drop.
    auto* mime = new MimeData<QPointer<TQGroupChannel>>;
    mime->setData(kDragFormat, QPointer<TQGroupChannel>(channelOf(item)));
    return mime;
}

void Widget_Playback_GroupTree::startItemDrag(QTreeWidgetItem* item)
{
    // Qt deletes the drag object when it is done, and the drag owns its mime data, so neither is
    // deleted here.
    auto* drag = new QDrag(this);
    drag->setMimeData(channelDragData(item));
    drag->setPixmap(QPixmap(QStringLiteral(":/icons/res/gray/channel.png"))
                        .scaled(16, 16, Qt::IgnoreAspectRatio));
    // Blocks until the drop or the cancel; the base class gets the mouse move only afterwards.
    drag->exec(Qt::MoveAction);
}

void Widget_Playback_GroupTree::contextMenuEvent(QContextMenuEvent* event)
{
    // Cleared first, so that a click on empty space does not leave the item of an earlier click
    // behind.
    m_contextItem = nullptr;
    QTreeWidgetItem* item = itemAt(event->pos());
    if (!item)
        return;
    // popup() returns at once, so the slots of the menu actions find the item in this member. It
    // is set for devices and channels too, though the menu opens for groups only.
    m_contextItem = item;
    if (isGroup(item))
        m_menu->popup(event->globalPos());
}
