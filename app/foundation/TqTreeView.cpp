/*
 * Handles presses, drags and menus on a tree whose levels are told apart by parent links. A press
 * is remembered, and a far enough move turns the channel row at that spot into a payload and runs
 * the drag; droppedChannel() is the receiving end. The menu first makes the clicked row current,
 * because its expand and collapse actions later read currentIndex() to know which row to open or
 * close.
 */
#include "TqTreeView.h"

#include "CXmlLanguage.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMouseEvent>

const QString TqTreeView::DragFormat = QStringLiteral("DragedIndex");

TqTreeView::TqTreeView(QWidget* parent)
    : QTreeView(parent)
    , m_groupMenu(nullptr)
    , m_channelMenu(nullptr)
{
    header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    header()->setStretchLastSection(false);
    setAnimated(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_groupMenu = new QMenu(this);
    m_channelMenu = new QMenu(this);
    m_channelDrag = false;
    // Exclusive, so checking one entry unchecks the other and the mark shows one state.
    m_pair = new QActionGroup(this);
    m_pair->setExclusive(true);
    m_expand = new QAction(LoadStringFromID(1625), m_pair);
    m_collapse = new QAction(LoadStringFromID(1626), m_pair);
    m_expand->setCheckable(true);
    m_collapse->setCheckable(true);
    connect(m_expand, &QAction::triggered, this, &TqTreeView::expandGroup);
    connect(m_collapse, &QAction::triggered, this, &TqTreeView::collapseGroup);
    m_groupMenu->addAction(m_expand);
    m_groupMenu->addAction(m_collapse);
    header()->hide();
}

bool TqTreeView::isGroup(const QModelIndex& index)
{
    return index.isValid() && !index.parent().isValid();
}

bool TqTreeView::isDevice(const QModelIndex& index)
{
    return index.isValid() && index.parent().isValid() && !index.parent().parent().isValid();
}

TqTreeView::Payload* TqTreeView::dragData(const QModelIndex& index) const
{
    if (!m_channelDrag || !index.isValid() || isGroup(index) || isDevice(index))
        return nullptr;
    // The caller owns the payload; runDrag() passes it to QDrag, which takes it over. The
    // persistent index follows the row as the model changes and turns invalid once the row is
    // removed.
    auto* mime = new Payload;
    mime->setData(DragFormat, DragedIndex{3, QPersistentModelIndex(index)});
    return mime;
}

QModelIndex TqTreeView::droppedChannel(const QMimeData* mime)
{
    const Payload* ours = Payload::from(mime);
    const DragedIndex* item = ours ? ours->data(DragFormat) : nullptr;
    if (!item || item->kind != 3 || !item->index.isValid())
        return QModelIndex();
    return item->index;
}

QModelIndex TqTreeView::droppedChannel(const QDropEvent* event)
{
    // source() is null for a drag from another application.
    if (!event || !qobject_cast<const TqTreeView*>(event->source()))
        return QModelIndex();
    return droppedChannel(event->mimeData());
}

void TqTreeView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_pressPos = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void TqTreeView::mouseMoveEvent(QMouseEvent* event)
{
    // Distance is the sum of both axes: from (20, 20) to (26, 25) is 6 + 5 = 11, enough at Qt's
    // default of 10.
    if ((event->buttons() & Qt::LeftButton)
        && (event->position().toPoint() - m_pressPos).manhattanLength() >= QApplication::startDragDistance()) {
        // Takes the row where the press began, not the one now under the cursor.
        if (Payload* mime = dragData(indexAt(m_pressPos)))
            runDrag(mime);
    }
    QTreeView::mouseMoveEvent(event);
}

void TqTreeView::runDrag(Payload* mime)
{
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->setPixmap(QPixmap(QStringLiteral(":/icons/res/gray/channel.png"))
                        .scaled(16, 16, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // Blocks until the drop; Qt deletes the QDrag afterwards.
    drag->exec(Qt::MoveAction);
}

void TqTreeView::contextMenuEvent(QContextMenuEvent* event)
{
    const QPoint global = event->globalPos();
    const QModelIndex index = indexAt(viewport()->mapFromGlobal(global));
    if (!index.isValid())
        return;
    // The entries act on the current item, which the click's press makes
    // the row under the cursor, except while the tree still draws a group
    // unfolding or folding: it takes no press then.
    if (selectionModel() && currentIndex() != index)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // setChecked() emits no triggered(), so marking the current state does not run the action.
    if (isGroup(index)) {
        (isExpanded(index) ? m_expand : m_collapse)->setChecked(true);
        m_groupMenu->popup(global);
    } else if (isDevice(index)) {
        m_groupMenu->popup(global);
    } else {
        m_channelMenu->popup(global);
    }
}

void TqTreeView::expandGroup()
{
    setExpandedWithChildren(true);
}

void TqTreeView::collapseGroup()
{
    setExpandedWithChildren(false);
}

void TqTreeView::setExpandedWithChildren(bool open)
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !model())
        return;
    // Changes the row and its direct children only: a group's devices open or close, rows below
    // them are not touched.
    setExpanded(current, open);
    // Counts on the model to give an invalid index past its last row; that ends the loop.
    for (int row = 0;; ++row) {
        const QModelIndex child = model()->index(row, 0, current);
        if (!child.isValid())
            break;
        setExpanded(child, open);
    }
}
