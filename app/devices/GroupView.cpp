/*
 * Shows the shared groups model as a tree and turns menu, mouse and drag input into calls on it.
 * During a drag, dragMoveAt folds the tree to suit the dragged kind, asks GroupDropRule for the
 * reference row and leaves the line in the model's m_dragOverIndex and m_dropAbove; dropAt works
 * the row out again and has the model move the item. Adding, renaming and deleting first ask
 * groupRight. Rows held across a dialog or a move are persistent indexes, since the tree can
 * change meanwhile.
 */
#include "GroupView.h"

#include "DeviceDialogs.h"
#include "GroupDropRule.h"
#include "Widget_Device_Group_Input.h"

#include <CXmlLanguage.h>
#include <DevMsgDistributor.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <QIndicatorLineDelegate.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDeviceSessionHooks.h>
#include <TQDeviceTable.h>
#include <TQDevicesModel.h>
#include <TQGroup.h>
#include <TQGroupChannel.h>
#include <TQGroupDevice.h>
#include <TQGroupsModel.h>
#include <TQLog.h>
#include <TQSeam.h>

#include <QDragMoveEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QScrollBar>

using GroupDropRule::Line;

namespace {

void toast(int text)
{
    // Without a message helper the notice is dropped.
    if (Model_MsgHelper* msg = Msg())
        *msg << LoadStringFromID(text);
}

} // namespace

GroupView::GroupView(QWidget* parent)
    : QTreeView(parent)
{
    // Init must come first: it sets icons of 24 pixels, and the size set after it is the one that
    // stays.
    Init();
    setIconSize(QSize(25, 25));
    m_dragFold = -1;
}

GroupView::~GroupView()
{
    // The delegate is not the view's child: the view must let go of it first.
    setItemDelegate(nullptr);
}

void GroupView::Init()
{
    // The model is shared and not owned by the view. It may be null, which is why the methods that
    // use it test it first.
    m_model = Model_ServiceLocator::getGroups();

    m_menu = new QMenu(this);
    QAction* expand = m_menu->addAction(LoadStringFromID(1625));
    QAction* collapse = m_menu->addAction(LoadStringFromID(1626));
    m_menu->addSeparator();
    QAction* rename = m_menu->addAction(LoadStringFromID(1628));
    QAction* remove = m_menu->addAction(LoadStringFromID(1629));
    connect(expand, &QAction::triggered, this, &GroupView::expandGroup);
    connect(collapse, &QAction::triggered, this, &GroupView::collapseGroup);
    connect(rename, &QAction::triggered, this, qOverload<>(&GroupView::modifyItem));
    connect(remove, &QAction::triggered, this, &GroupView::deleteItem);

    header()->hide();
    // With this policy Qt opens no menu itself but emits customContextMenuRequested, which
    // slotCustomContextMenu answers.
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &GroupView::slotCustomContextMenu);
    setDragEnabled(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDefaultDropAction(Qt::MoveAction);
    // setItemDelegate takes no ownership, so the unique_ptr keeps the delegate alive for as long
    // as the view uses it.
    m_delegate = std::make_unique<QIndicatorLineDelegate>();
    setItemDelegate(m_delegate.get());
    setModel(m_model);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(24, 24));
    if (m_model) {
        const QModelIndex first = m_model->getDefaultIndex();
        if (first.isValid())
            setCurrentIndex(first);
    }
}

bool GroupView::groupRight()
{
    const TQCurUserRight* right = Model_ServiceLocator::getCurUserRight();
    // Without a user right object the answer is no.
    return right && right->isPermissionGroupOP();
}

// --- menu, double-click, expanding

void GroupView::slotCustomContextMenu(const QPoint&)
{
    // The menu's actions work on the current row, so that row decides whether the menu opens, not
    // the position passed in. Type 0 stands for no usable item, as in deleteItem.
    const QModelIndex current = currentIndex();
    if (!m_model || !current.isValid() || m_model->objectTypeFromindex(current) == 0)
        return;
    m_menu->exec(QCursor::pos());
}

// Replaces Qt's own double-click handling, so a row does not also fold when its rename dialog
// opens. Users with the group right rename the row, the others fold or unfold it.
void GroupView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (!viewport()->rect().contains(pos))
        return;
    const QModelIndex index = indexAt(pos);
    // indexAt also finds a row when the mouse is in the indentation to its left; visualRect leaves
    // that part out, so a double-click there does nothing.
    if (!index.isValid() || !visualRect(index).contains(pos))
        return;
    if (groupRight())
        modifyItem(index);
    else
        setExpanded(index, !isExpanded(index));
}

void GroupView::expandGroup()
{
    const QModelIndex current = currentIndex();
    if (!m_model || !current.isValid())
        return;
    // The current row opens first, then the device rows the model lists for it, so that their
    // channels show too.
    expand(current);
    for (const QModelIndex& device : m_model->getAllDeviceIndexs(current))
        expand(device);
}

void GroupView::collapseGroup()
{
    const QModelIndex current = currentIndex();
    if (!m_model || !current.isValid())
        return;
    collapse(current);
    for (const QModelIndex& device : m_model->getAllDeviceIndexs(current))
        collapse(device);
}

void GroupView::SortGroup()
{
    if (!m_model)
        return;
    m_model->SortGroups();
    // The rows have changed places, so the view drops what it remembered of them. Expansion,
    // selection and the current row are lost with it.
    reset();
    viewport()->update();
}

// --- adding, renaming, deleting

void GroupView::addGroup()
{
    if (!m_model || !groupRight())
        return;
    QString name;
    if (!Widget_Device_Group_Input::ask(LoadStringFromID(159), name))
        return;
    // When the model returns no group, the current row stays as it was.
    if (TQGroup* group = m_model->addGroup(name))
        setCurrentIndex(m_model->indexFromObject(group));
}

void GroupView::modifyItem()
{
    modifyItem(currentIndex());
}

void GroupView::modifyItem(QModelIndex index)
{
    if (!m_model || !groupRight() || !index.isValid())
        return;
    // The row may go while the dialog waits (a device deleted elsewhere).
    const QPersistentModelIndex row(index);
    QString name = index.data(Qt::DisplayRole).toString();
    if (!Widget_Device_Group_Input::ask(LoadStringFromID(1628), name) || !row.isValid())
        return;
    // Kind and device ID are read before the rename, while the row is known to be valid. The -1
    // for other kinds is never looked up, because those return right after the rename.
    const bool placedDevice = m_model->objectTypeFromindex(row) == TQGroupsModel::GROUP_DEVICE_TYPE;
    const qint64 deviceId =
        placedDevice ? static_cast<TQGroupDevice*>(m_model->objectPointFromIndex(row))->DeviceID : -1;
    // The tree item is renamed first. Groups and channels are done then; for a placed device the
    // real device follows, unless the model answered with something other than 0.
    if (m_model->treeItemmodify(row, name) != 0 || !placedDevice)
        return;
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    TQDevice* device = devices ? devices->getDevice(deviceId) : nullptr;
    if (!device)
        return;
    // modifyDevice gets the device object itself, so the new name has to be set on it before the
    // call, and the old one is kept to put back on refusal.
    const QString previous = device->Name;
    device->Name = name;
    TQDeviceTable table;
    if (table.modifyDevice(device) != TQDeviceTable::Stored) {
        // Another device has the name (or the row was refused): the device
        // keeps the name it is stored with.
        device->Name = previous;
        toast(959);
        return;
    }
    TQLog::ModifyDeviceOperation(device->Name);
    // Sent only once the table has stored the name, so a listener does not see a name that is
    // taken back.
    emit refresh({device}, -2);
}

void GroupView::deleteItem()
{
    if (!m_model || !groupRight())
        return;
    const QModelIndex current = currentIndex();
    const int kind = current.isValid() ? m_model->objectTypeFromindex(current) : 0;
    if (kind == 0) {
        toast(155);
        return;
    }
    DevMsgDistributor* hub = Model_ServiceLocator::msgDistributor();
    void* object = m_model->objectPointFromIndex(current);
    // 158 is the plain question. A group or group device in use asks 156 and a channel in use 157;
    // without a distributor use cannot be checked and 158 stays.
    int question = 158;
    if (hub) {
        if (kind == TQGroupsModel::GROUP_TYPE && hub->groupIsInUse(static_cast<TQGroup*>(object)))
            question = 156;
        else if (kind == TQGroupsModel::GROUP_DEVICE_TYPE && hub->groupDevIsInUse(static_cast<TQGroupDevice*>(object)))
            question = 156;
        else if (kind == TQGroupsModel::GROUP_CHANNEL_TYPE && hub->groupChIsInUse(static_cast<TQGroupChannel*>(object)))
            question = 157;
    }
    QString text = LoadStringFromID(question);
    if (text.isEmpty())
        text = LoadStringFromID(158);
    const QPersistentModelIndex row(current);
    if (!DeviceDialogs::confirm(text, LoadStringFromID(1630)) || !row.isValid())
        return;

    // What the row stands for now: the dialog may have let the tree change.
    object = m_model->objectPointFromIndex(row);
    // Open channels are closed while their tree object still exists; after treeItemDelete the
    // pointer could no longer be used.
    if (hub) {
        switch (m_model->objectTypeFromindex(row)) {
        case TQGroupsModel::GROUP_TYPE:
            hub->closeAllChannel(static_cast<TQGroup*>(object));
            break;
        case TQGroupsModel::GROUP_DEVICE_TYPE:
            hub->closeAllChannel(static_cast<TQGroupDevice*>(object));
            break;
        case TQGroupsModel::GROUP_CHANNEL_TYPE:
            hub->closeChannel(static_cast<TQGroupChannel*>(object));
            break;
        }
    }
    // Closing channels runs other code that may change the tree, so the row is tested once more
    // before it is deleted.
    if (!row.isValid())
        return;
    // The recording worker evaluates channels under this mutex; the model
    // takes the worker's own lock inside, after it.
    QMutex* schedule =
        TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); });
    // Held to the end of the method, thus over the whole deletion. QMutexLocker does nothing when
    // given a null mutex.
    QMutexLocker lock(schedule);
    m_model->treeItemDelete(row);
}

// --- drag and drop

void GroupView::clearDropLine()
{
    if (!m_model)
        return;
    // An invalid index means that no line is shown. This changes the model's fields alone; a
    // repaint is up to the caller.
    m_model->m_dragOverIndex = QModelIndex();
    m_model->m_dropAbove = false;
}

bool GroupView::drawLineForTreeView(const QModelIndex& row, int y)
{
    if (!row.isValid())
        return false;
    // The line is worked out from the reference row's rectangle, not the hovered row's. A
    // reference row above the mouse therefore gets Below and one beneath it Above. Example: a row
    // from 50 to 74 with y 60 gives 10 < 12, so Above.
    const QRect r = visualRect(row);
    const Line line = GroupDropRule::placeLine(r.top(), r.bottom(), y);
    if (line == Line::None)
        return false;
    m_model->m_dragOverIndex = row;
    m_model->m_dropAbove = line == Line::Above;
    return true;
}

bool GroupView::saveDrapResult(const QModelIndex& source, const QModelIndex& row, int y)
{
    if (!row.isValid())
        return false;
    const QRect r = visualRect(row);
    // The same test as in drawLineForTreeView, so that a drop goes to the edge where the line is
    // drawn for that position. On a middle pixel row nothing moves.
    const Line line = GroupDropRule::placeLine(r.top(), r.bottom(), y);
    if (line == Line::None)
        return false;
    m_model->moveItemToNewLocation(source, row, line == Line::Above);
    return true;
}

// Each fold and unfold of a laid-out tree moves every row below it, which
// over all groups or devices grows with the square of the tree. With a
// layout pending the view only notes each row's state, and lays the tree
// out once at the end.
void GroupView::scrollAllGroupItem()
{
    scheduleDelayedItemsLayout();
    // A dragged group can only land between groups, so their contents are folded away and the
    // groups stand close together.
    for (const QModelIndex& group : m_model->getAllGroupIndexs())
        if (isExpanded(group))
            collapse(group);
    executeDelayedItemsLayout();
}

void GroupView::scrollAllDevitem()
{
    scheduleDelayedItemsLayout();
    // Opens the groups that hold devices and closes the devices, so that the possible neighbours
    // of a dragged device are visible without their channels. Groups without devices are not
    // touched.
    for (const QModelIndex& device : m_model->getAllDeviceIndexs()) {
        const QModelIndex group = device.parent();
        if (!isExpanded(group))
            expand(group);
        if (isExpanded(device))
            collapse(device);
    }
    executeDelayedItemsLayout();
}

QModelIndex GroupView::referenceRow(const QModelIndex& source, const QModelIndex& under, int y) const
{
    const QRect r = visualRect(under);
    // The half is taken from the hovered row, while drawLineForTreeView later measures against the
    // row returned here. The lambda hands the view's fold state to the rule, which knows no view.
    return GroupDropRule::referenceRow(*m_model, source, under, GroupDropRule::upperHalf(r.top(), r.bottom(), y),
                                       [this](const QModelIndex& i) { return isExpanded(i); });
}

void GroupView::followDrag(const QModelIndex& under, int y, int back)
{
    scrollTo(under, QAbstractItemView::PositionAtCenter);
    // The mouse height in the viewport sets the scroll value, so moving down scrolls further. With
    // back 40, y 200 gives 160; y 30 gives -10, which the scroll bar raises to its minimum.
    verticalScrollBar()->setValue(y - back);
}

bool GroupView::dragMoveAt(const QPoint& pos, bool ownMove)
{
    if (!m_model)
        return false;
    const QModelIndex under = indexAt(pos);
    // The dragged row is taken to be the current one, as the view allows a single selected row.
    const QModelIndex source = currentIndex();
    // Cleared before any test, so that a refused position does not keep the line of the move
    // before.
    clearDropLine();
    if (!ownMove || !under.isValid() || !source.isValid())
        return false;
    bool shown = false;
    if (viewport()->rect().contains(pos)) {
        const int y = pos.y();
        switch (m_model->objectTypeFromindex(source)) {
        case TQGroupsModel::GROUP_TYPE:
            // Move events come in quick succession. The marker lets the first one fold the tree
            // and spares the following ones the work until it is reset or another kind is dragged.
            if (m_dragFold != 2) {
                scrollAllGroupItem();
                m_dragFold = 2;
            }
            shown = drawLineForTreeView(referenceRow(source, under, y), y);
            followDrag(under, y, 40);
            break;
        case TQGroupsModel::GROUP_DEVICE_TYPE:
            if (m_dragFold != 1) {
                scrollAllDevitem();
                m_dragFold = 1;
            }
            shown = drawLineForTreeView(referenceRow(source, under, y), y);
            followDrag(under, y, 40);
            break;
        case TQGroupsModel::GROUP_CHANNEL_TYPE: {
            const QModelIndex row = referenceRow(source, under, y);
            // A channel has no valid row outside its own device, and the tree then does not scroll
            // either; for groups and devices it scrolls with each move.
            if (row.isValid()) {
                shown = drawLineForTreeView(row, y);
                followDrag(under, y, 10);
            }
            break;
        }
        default:
            return false;
        }
    }
    viewport()->update();
    return shown;
}

bool GroupView::dropAt(const QPoint& pos, bool ownMove)
{
    if (!m_model)
        return false;
    const QModelIndex under = indexAt(pos);
    // Persistent, because the move shifts rows and the source's new parent is needed afterwards.
    const QPersistentModelIndex source(currentIndex());
    clearDropLine();
    if (!ownMove || !under.isValid() || !source.isValid())
        return false;
    bool moved = false;
    if (viewport()->rect().contains(pos)) {
        const int y = pos.y();
        const int kind = m_model->objectTypeFromindex(source);
        // Worked out before the move and kept persistent, so that its parent can be compared with
        // the source's afterwards.
        const QPersistentModelIndex row(referenceRow(source, under, y));
        moved = saveDrapResult(source, row, y);
        if (kind == TQGroupsModel::GROUP_TYPE) {
            // The groups stay folded, but the user may open them before the next drag, so that
            // drag has to fold again.
            m_dragFold = -1;
        } else if (kind == TQGroupsModel::GROUP_DEVICE_TYPE && row.isValid() && source.parent() != row.parent()) {
            // The device went to (or stayed out of) a group that the fold
            // did not open for it.
            scrollAllDevitem();
            m_dragFold = -1;
        }
    }
    viewport()->update();
    return moved;
}

void GroupView::dragMoveEvent(QDragMoveEvent* event)
{
    // Refusal is the default; only a shown line accepts the move. The base class is not called, so
    // its own drop rules do not interfere.
    event->ignore();
    const bool own = event->source() == this && (event->possibleActions() & Qt::MoveAction);
    if (dragMoveAt(event->position().toPoint(), own)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }
}

void GroupView::dropEvent(QDropEvent* event)
{
    // Only a drag from this view that offers the move action counts, because dropAt moves the
    // view's current row and reads nothing from the event's data.
    const bool own = event->source() == this && (event->possibleActions() & Qt::MoveAction);
    if (dropAt(event->position().toPoint(), own)) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else
        event->ignore();
}

void GroupView::dragLeaveEvent(QDragLeaveEvent*)
{
    // Only the line goes. The fold and its marker stay, so a drag that comes back does not fold
    // the tree again.
    clearDropLine();
    viewport()->update();
}
