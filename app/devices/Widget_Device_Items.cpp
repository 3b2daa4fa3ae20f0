/*
 * Lists the devices as a tree of title bars with channel rows below them, and handles the mouse on
 * bars and buttons that are painted areas rather than widgets. The model holds the items, while
 * the view keeps shortcuts to them: an index by record id, the list of virtual devices, and
 * pointers to the current, hovered, entered and pressed items. An item therefore has to leave
 * through removeItem or clear, which drop those shortcuts before the model lets go of it. Mouse
 * events are first tested against the title bars; what falls elsewhere goes on to QTreeView, whose
 * clicked signal brings row clicks back to rowClicked.
 */
#include "Widget_Device_Items.h"

#include "DeviceDialogs.h"
#include "DeviceItemDelegate.h"
#include "DeviceItemsModel.h"
#include "Widget_Device_Item.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>
#include <TQUsersModel.h>

#include <TQLogging.h>
#include <QApplication>
#include <QDebug>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QToolTip>

Widget_Device_Items::Widget_Device_Items(QWidget* parent)
    : QTreeView(parent)
    , m_model(new DeviceItemsModel(this))
{
    setModel(m_model);
    setItemDelegate(new DeviceItemDelegate(this));
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    // Items open and close by the page's buttons, the title bar's double
    // click and the items themselves, never by the view's own gestures.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The title bar's buttons show while the mouse is over it.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Each item checks again what the user may do with its device when the current user changes.
    // With this view as the context object, the connection ends when the view is destroyed.
    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, [this] {
            for (Widget_Device_Item* item : items())
                item->curuserChangeRes();
        });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // Only channel rows have a valid parent. Clicks on the title bars are dealt with in
        // mousePressEvent, and one in the margin around a bar is dropped here.
        if (index.parent().isValid())
            rowClicked(DeviceItemsModel::itemOf(index));
    });
}

Widget_Device_Items::~Widget_Device_Items() = default;

const QList<Widget_Device_Item*>& Widget_Device_Items::items() const
{
    return m_model->items();
}

bool Widget_Device_Items::holds(const Widget_Device_Item* item) const
{
    return m_model->holds(item);
}

// Makes an item and enters it in the shortcuts, but leaves it to the caller to append it to the
// model. When two devices share a record id, the first keeps the place in m_byId. An id of -1 is
// not indexed, since several devices may carry it at once.
Widget_Device_Item* Widget_Device_Items::make(TQDevice* device)
{
    auto* item = new Widget_Device_Item(device, this);
    if (device && device->ID != -1 && !m_byId.contains(device->ID))
        m_byId.insert(device->ID, item);
    if (device && device->IsVirtualDevice)
        m_virtual.append(item);
    return item;
}

void Widget_Device_Items::addItem(TQDevice* device)
{
    m_model->append({make(device)});
}

void Widget_Device_Items::addItems(const QList<TQDevice*>& devices)
{
    QList<Widget_Device_Item*> made;
    made.reserve(devices.size());
    for (TQDevice* d : devices)
        made.append(make(d));
    // The whole batch reaches the model in one call, not one call for each device.
    m_model->append(made);
}

void Widget_Device_Items::removeItem(Widget_Device_Item* item)
{
    if (!m_model->holds(item))
        return;
    // The entry may belong to another item with the same id, so it is removed only when it points
    // to this one.
    if (m_byId.value(item->deviceId()) == item)
        m_byId.remove(item->deviceId());
    m_virtual.removeOne(item);
    if (m_current == item)
        m_current = nullptr;
    if (m_hovered == item)
        m_hovered = nullptr;
    if (m_entered == item)
        m_entered = nullptr;
    if (m_pressedItem == item)
        m_pressedItem = nullptr;
    // This comes last because the lines above still read the item's id and compare its address.
    m_model->remove(item);
}

// Keeps the record id of a device under its address, which serves as a key and is not followed.
// deleteItems can then still find the virtual members of a device that is gone from the list. The
// id has to be read before removeItem.
void Widget_Device_Items::forgetItem(Widget_Device_Item* item, const TQDevice* device)
{
    if (m_model->holds(item))
        m_goneIds.insert(device, item->deviceId());
    removeItem(item);
}

template <class Match>
void Widget_Device_Items::removeFirst(Match match)
{
    for (Widget_Device_Item* item : items()) {
        if (match(item)) {
            removeItem(item);
            // The removal changes the list this loop runs over, so the loop must not go on after
            // it.
            return;
        }
    }
}

void Widget_Device_Items::deleteItemOnly(int position)
{
    if (position >= 0 && position < items().size())
        removeItem(items().at(position));
}

// The device pointers are only compared in this method, never followed, so a list with freed
// devices is fine here. If device 7 was destroyed earlier, forgetItem left 7 under its address and
// ids receives 7 from there; if its item is still listed, ids receives 7 from the item.
void Widget_Device_Items::deleteItems(const QList<TQDevice*>& devices)
{
    // The ids of the items shown for these devices: members on a device that
    // is freed already are found by them.
    QList<qint64> ids;
    for (TQDevice* d : devices) {
        if (m_goneIds.contains(d))
            ids.append(m_goneIds.value(d));
        for (Widget_Device_Item* item : items()) {
            if (item->getDevice() == d) {
                ids.append(item->deviceId());
                removeItem(item);
                break;
            }
        }
    }
    // A new device may later be given the address of a freed one, and an entry left here would
    // then lend it the wrong id.
    m_goneIds.clear();
    delVirtualItemByRealDevice(devices, ids);
}

void Widget_Device_Items::deleteItem(const QString& address, const ushort& port)
{
    removeFirst([&](Widget_Device_Item* item) {
        const TQDevice* d = item->getDevice();
        return d && d->Address == address && d->Port == port;
    });
}

void Widget_Device_Items::deleteItem(const QString& deviceId)
{
    removeFirst([&](Widget_Device_Item* item) {
        const TQDevice* d = item->getDevice();
        return d && !d->DeviceID.isEmpty() && d->DeviceID == deviceId;
    });
}

void Widget_Device_Items::deleteVirtualItem(qint64 id)
{
    removeFirst([id](Widget_Device_Item* item) { return item->getDevice() && item->deviceId() == id; });
}

// Takes away the device's own item, found by DeviceID or, when that is empty, by address and port.
// Then it takes the channels that virtual devices borrow from it. The device is read throughout,
// so it must still exist.
void Widget_Device_Items::deleteDeviceResponse(TQDevice* device)
{
    if (!device)
        return;
    if (!device->DeviceID.isEmpty())
        deleteItem(device->DeviceID);
    else
        deleteItem(device->Address, device->Port);
    delVirtualItemByRealDevice({device}, {device->ID});
}

void Widget_Device_Items::delVirtualItemByRealDevice(const QList<TQDevice*>& devices, const QList<qint64>& ids)
{
    QList<TQDevice*> emptied;
    // removeItem takes entries out of m_virtual, so the loop runs over a copy.
    const QList<Widget_Device_Item*> virtuals = m_virtual;
    for (Widget_Device_Item* item : virtuals) {
        TQDevice* d = item->getDevice();
        if (!d || !d->IsVirtualDevice)
            continue;
        if (item->deleteVirtualChannels(devices, ids)) {
            // Virtual devices left without members are collected and deleted from the devices
            // model in one call, after the loop has finished with the items.
            emptied.append(d);
            removeItem(item);
        }
    }
    if (!emptied.isEmpty())
        Model_ServiceLocator::getDevices()->deleteDevices(emptied, false);
}

void Widget_Device_Items::clear()
{
    m_byId.clear();
    m_virtual.clear();
    m_current = m_hovered = m_entered = m_pressedItem = nullptr;
    m_model->removeAll();
}

void Widget_Device_Items::showAllDevice()
{
    expandAll();
}

void Widget_Device_Items::hideAllDevice()
{
    collapseAll();
}

QList<qint64> Widget_Device_Items::getDeviceIDs() const
{
    // Items whose device was destroyed are included, as the id is kept in the item.
    QList<qint64> ids;
    for (const Widget_Device_Item* item : items()) {
        ids.append(item->deviceId());
        qCDebug(lcDevices) << "device id" << item->deviceId();
    }
    return ids;
}

void Widget_Device_Items::itemSelectedFromDev(TQDevice* device, int channel)
{
    if (!device)
        return;
    if (Widget_Device_Item* item = m_byId.value(device->ID)) {
        if (item->getDevice())
            item->setCurrentItemSelect(channel);
        return;
    }
    // Reached when the index has no entry: for an id of -1, or for a second item with the same id
    // whose first one was removed.
    for (Widget_Device_Item* item : items()) {
        if (item->getDevice() && item->deviceId() == device->ID) {
            item->setCurrentItemSelect(channel);
            return;
        }
    }
}

// Builds the list anew in name order. Items whose device is gone are dropped, and because the
// others are made afresh, marks and selected rows do not carry over. The order is case-sensitive,
// so "Z" comes before "a".
void Widget_Device_Items::Sorting()
{
    QList<TQDevice*> old;
    QStringList names;
    for (Widget_Device_Item* item : items()) {
        if (TQDevice* d = item->getDevice()) {
            old.append(d);
            names.append(d->Name);
        }
    }
    // Devices of one name keep their order: each name takes the first device
    // of that name not taken yet.
    names.sort(Qt::CaseSensitive);
    QHash<QString, QList<TQDevice*>> byName;
    for (TQDevice* d : std::as_const(old))
        byName[d->Name].append(d);
    QList<TQDevice*> sorted;
    sorted.reserve(old.size());
    // With devices B (first), A and B (second), the names sort to A, B, B. The first B takes the
    // earlier device and the second B the later one, so takeFirst always finds an entry.
    for (const QString& name : std::as_const(names))
        sorted.append(byName[name].takeFirst());
    clear();
    addItems(sorted);
}

// Brings the list in line with edited virtual devices: flagged ones are deleted without asking,
// new ones (id -1) are added, and known ones get their channels updated. New devices that the
// model accepted are taken out of the caller's list; those it refused stay in it.
void Widget_Device_Items::UpdateVirtualDevices(QList<TQDevice*>& devices)
{
    TQDevicesModel* model = Model_ServiceLocator::getDevices();
    for (TQDevice* d : model->toDeviceList()) {
        if (d->IsVirtualDevice && d->VirtualDelFlag)
            DelVirtualDevice(d, false);
    }
    for (int i = 0; i < devices.size();) {
        TQDevice* d = devices.at(i);
        if (d->ID == -1) {
            if (model->addDevice(d, false) == 0) {
                addItem(d);
                devices.removeAt(i);
                // The next device has moved into position i, so the index must not advance.
                continue;
            }
        } else {
            for (Widget_Device_Item* item : items()) {
                if (item->getDevice() && item->deviceId() == d->ID) {
                    item->UpdateVirtualChannels(d);
                    break;
                }
            }
        }
        ++i;
    }
}

void Widget_Device_Items::DelVirtualDevice(TQDevice* device, bool ask)
{
    if (!device)
        return;
    // The confirmation may let other events run while it is open, and the device can be destroyed
    // meanwhile. The guarded pointer is tested after each question, before the device is used
    // again.
    QPointer<TQDevice> alive(device);
    if (ask) {
        if (!DeviceDialogs::confirm(LoadStringFromID(989), LoadStringFromID(990)) || !alive)
            return;
        if (DeviceDialogs::inUse(device)
            && (!DeviceDialogs::confirm(LoadStringFromID(991), LoadStringFromID(1630)) || !alive))
            return;
    }
    // The item goes first, because deleteVirtualItem passes over items whose device is already
    // gone.
    deleteVirtualItem(device->ID);
    Model_ServiceLocator::getDevices()->deleteDevices(QList<TQDevice*>{device}, false);
}

void Widget_Device_Items::deleteVirtualDeviceResponse(TQDevice* device)
{
    // Queued: the device may have been deleted before this runs.
    if (!Model_ServiceLocator::getDevices()->toDeviceList().contains(device))
        return;
    DelVirtualDevice(device, true);
}

// ---- What the items ask ------------------------------------------------------------

bool Widget_Device_Items::isItemExpanded(const Widget_Device_Item* item) const
{
    return isExpanded(m_model->indexOf(item));
}

void Widget_Device_Items::setItemExpanded(Widget_Device_Item* item, bool expanded)
{
    const QModelIndex at = m_model->indexOf(item);
    if (at.isValid())
        setExpanded(at, expanded);
}

QList<int> Widget_Device_Items::selectedRows(const Widget_Device_Item* item) const
{
    QList<int> rows;
    const QModelIndex parent = m_model->indexOf(item);
    if (!parent.isValid())
        return rows;
    // The rows come in the order of the selection, which is not necessarily ascending.
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (i.parent() == parent)
            rows.append(i.row());
    return rows;
}

void Widget_Device_Items::clearRows(Widget_Device_Item* item)
{
    const QModelIndex parent = m_model->indexOf(item);
    const int rows = item->rowCount();
    // With no rows the range below would end at row -1.
    if (!parent.isValid() || rows == 0)
        return;
    selectionModel()->select(QItemSelection(m_model->rowIndex(item, 0), m_model->rowIndex(item, rows - 1)),
                             QItemSelectionModel::Deselect);
    // The current row is cleared as well, since mousePressEvent takes its parent as the device a
    // Shift range belongs to. NoUpdate keeps this from changing the selection.
    if (currentIndex().parent() == parent)
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

void Widget_Device_Items::selectExclusively(Widget_Device_Item* item)
{
    // Clears the selected rows of every device and the current index with them, so a later Shift
    // click starts no range from an old row.
    selectionModel()->clear();
    for (Widget_Device_Item* other : items()) {
        other->setSelected(false);
        other->setDevChecked(false);
    }
    m_current = item;
    item->setSelected(true);
    item->setDevChecked(true);
}

// Rows and marks of other items stay as they are. After a click on A and a Control click on B both
// are chosen and B is the current one; a second Control click on B changes nothing.
void Widget_Device_Items::selectAlso(Widget_Device_Item* item)
{
    m_current = item;
    item->setSelected(true);
    item->setDevChecked(true);
}

void Widget_Device_Items::rowClicked(Widget_Device_Item* item)
{
    if (!item)
        return;
    const bool control = QApplication::keyboardModifiers() == Qt::ControlModifier;
    if (Widget_Device_Item* current = m_current) {
        current->setSelected(false);
        if (!control) {
            // When the row lies in the current item, its selection is the result of this very
            // click and has to stay.
            if (current != item)
                clearRows(current);
            current->setDevChecked(false);
        }
    }
    m_current = item;
    // The item is marked for import, but its title bar does not get the selected look, which is
    // left to clicks on the bar.
    item->setDevChecked(true);
}

void Widget_Device_Items::rowsAboutToChange(const Widget_Device_Item* item, int count)
{
    m_model->rowsAboutToChange(item, count);
}

void Widget_Device_Items::rowsChanged(const Widget_Device_Item* item)
{
    m_model->rowsChanged(item);
}

void Widget_Device_Items::itemChanged(const Widget_Device_Item* item)
{
    m_model->itemChanged(item);
}

// Answers whether the item is still listed and still shows this device. Membership is asked before
// the item is read, so a caller may pass a pointer kept from earlier.
Widget_Device_Item* Widget_Device_Items::holdsItemOf(const Widget_Device_Item* item, const TQDevice* device) const
{
    if (!m_model->holds(item))
        return nullptr;
    auto* held = const_cast<Widget_Device_Item*>(item);
    return held->getDevice() == device ? held : nullptr;
}

// ---- Where things are drawn ----------------------------------------------------------

QRect Widget_Device_Items::titleRect(const Widget_Device_Item* item) const
{
    const QRect row = visualRect(m_model->indexOf(item));
    return row.isValid() ? row.adjusted(Margin, Margin, -Margin, -Margin) : QRect();
}

bool Widget_Device_Items::buttonShown(Button button) const
{
    // Without a configuration dialog in the program the button would open
    // nothing.
    return button != Button::Remote || DeviceDialogs::remoteConfigOffered();
}

QRect Widget_Device_Items::buttonRect(const Widget_Device_Item* item, Button button) const
{
    // Buttons exist only on the hovered bar; for other items the empty rectangle also makes
    // buttonAt find nothing.
    if (!item || item != m_hovered || !buttonShown(button))
        return QRect();
    const QRect bar = titleRect(item);
    if (!bar.isValid())
        return QRect();
    // From the right: configuration (when shown), delete, modify; each in a
    // margin of 2.
    int slot = 0;
    // Counts the shown buttons to the right of the wanted one. Delete is in slot 1 when the
    // configuration button is shown and in slot 0 when it isn't.
    for (const Button b : {Button::Remote, Button::Delete, Button::Modify}) {
        if (!buttonShown(b))
            continue;
        if (b == button)
            break;
        ++slot;
    }
    const int w = ButtonWidth + 2 * Margin;
    // QRect::right() is the last pixel inside the bar, hence the 1 added to get its edge. In slot
    // 2 the button starts 3 * w - Margin to the left of that edge.
    const int right = bar.right() + 1 - slot * w;
    return QRect(right - w + Margin, bar.top() + (bar.height() - ButtonHeight) / 2, ButtonWidth, ButtonHeight);
}

QModelIndex Widget_Device_Items::rowIndex(const Widget_Device_Item* item, int row) const
{
    return m_model->rowIndex(item, row);
}

QRect Widget_Device_Items::rowRect(const Widget_Device_Item* item, int row) const
{
    if (!isItemExpanded(item))
        return QRect();
    return visualRect(m_model->rowIndex(item, row));
}

Widget_Device_Item* Widget_Device_Items::titleAt(const QPoint& pos) const
{
    const QModelIndex at = indexAt(pos);
    if (!at.isValid() || at.parent().isValid())
        return nullptr;
    Widget_Device_Item* item = DeviceItemsModel::itemOf(at);
    // A point in the margin around the bar is on the item's line but not on its title, and gives
    // null.
    return item && titleRect(item).contains(pos) ? item : nullptr;
}

// The output is written only when the result is true; callers must not read it otherwise.
bool Widget_Device_Items::buttonAt(const Widget_Device_Item* item, const QPoint& pos, Button* button) const
{
    for (const Button b : {Button::Modify, Button::Delete, Button::Remote}) {
        if (buttonRect(item, b).contains(pos)) {
            *button = b;
            return true;
        }
    }
    return false;
}

// ---- The mouse -----------------------------------------------------------------------

void Widget_Device_Items::setHovered(Widget_Device_Item* item)
{
    if (item == m_hovered)
        return;
    // The buttons follow m_hovered, so both the bar that loses them and the one that gains them
    // have to be redrawn.
    Widget_Device_Item* was = m_hovered;
    m_hovered = item;
    if (was)
        update(visualRect(m_model->indexOf(was)));
    if (item)
        update(visualRect(m_model->indexOf(item)));
}

void Widget_Device_Items::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    setHovered(titleAt(pos));
    // The whole item (title bar and rows): its configuration button's state
    // is taken again as the mouse comes.
    const QModelIndex at = indexAt(pos);
    Widget_Device_Item* over = at.isValid() ? DeviceItemsModel::itemOf(at) : nullptr;
    // m_entered spans the title bar and the rows, unlike m_hovered, so moving from the bar to its
    // own rows calls neither left() nor entered().
    if (over != m_entered) {
        if (m_entered)
            m_entered->left();
        m_entered = over;
        if (over)
            over->entered();
    }
    QTreeView::mouseMoveEvent(event);
}

void Widget_Device_Items::leaveEvent(QEvent* event)
{
    setHovered(nullptr);
    if (m_entered)
        m_entered->left();
    m_entered = nullptr;
    QTreeView::leaveEvent(event);
}

void Widget_Device_Items::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (Widget_Device_Item* item = titleAt(pos)) {
        // A press may come without a mouse move before it; buttonAt would then find no button on
        // this bar.
        setHovered(item);
        if (event->button() != Qt::LeftButton)
            return;
        Button button;
        if (buttonAt(item, pos, &button)) {
            // The button acts on release, so the press is only remembered and leaves the selection
            // alone.
            m_pressedItem = item;
            m_pressedButton = button;
            return;
        }
        if (event->modifiers() == Qt::ControlModifier)
            selectAlso(item);
        else
            selectExclusively(item);
        return;
    }
    // A range of rows stays within one device: Shift on another device's
    // row takes that row as a plain click does.
    const QModelIndex at = indexAt(pos);
    // After clearRows or selectExclusively has reset the current index its parent is invalid, so a
    // Shift click on a row then also counts as a plain one.
    if ((event->modifiers() & Qt::ShiftModifier) && at.isValid() && at.parent() != currentIndex().parent()) {
        QMouseEvent plain(event->type(), event->position(), event->scenePosition(), event->globalPosition(),
                          event->button(), event->buttons(), event->modifiers() & ~Qt::ShiftModifier);
        QTreeView::mousePressEvent(&plain);
        return;
    }
    QTreeView::mousePressEvent(event);
}

void Widget_Device_Items::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pressedItem) {
        Widget_Device_Item* item = m_pressedItem;
        const Button pressed = m_pressedButton;
        // Cleared before the button acts, because the action may remove the item. An item removed
        // between press and release has already been cleared by removeItem.
        m_pressedItem = nullptr;
        Button button;
        if (event->button() == Qt::LeftButton && buttonAt(item, event->position().toPoint(), &button) &&
            button == pressed)
            press(item, button);
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void Widget_Device_Items::press(Widget_Device_Item* item, Button button)
{
    switch (button) {
    case Button::Modify:
        if (item->modifyEnabled())
            item->modifyDevice();
        break;
    case Button::Delete:
        if (item->deleteEnabled())
            item->deleteDevice();
        break;
    case Button::Remote:
        if (item->remoteEnabled())
            item->deviceRemoteConfig();
        break;
    }
}

void Widget_Device_Items::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    if (Widget_Device_Item* item = titleAt(pos)) {
        Button button;
        // The second click of a double click on a button arrives here and not as a press, so the
        // button does not act twice, and the rows do not open or close either.
        if (event->button() == Qt::LeftButton && !buttonAt(item, pos, &button))
            item->showDeviceFroDoubleClick();
        return;
    }
    QTreeView::mouseDoubleClickEvent(event);
}

bool Widget_Device_Items::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (Widget_Device_Item* item = titleAt(help->pos())) {
            Button button;
            QString text = item->toolTip();
            if (buttonAt(item, help->pos(), &button))
                text = LoadStringFromID(button == Button::Modify ? 1628 : button == Button::Delete ? 1629 : 988);
            QToolTip::showText(help->globalPos(), text, viewport());
        } else {
            QToolTip::hideText();
        }
        // The event ends here, so the view's own item tooltips do not appear; over channel rows an
        // open tooltip is hidden.
        return true;
    }
    return QTreeView::viewportEvent(event);
}
