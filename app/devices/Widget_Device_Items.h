// The column of device items on the device import page, top to bottom in
// display order. It keeps which item is current, adds and removes items as
// devices come and go, rebuilds them in name order, deletes virtual devices
// and applies what the virtual device editor hands back; when real devices
// are deleted it drops the member channels virtual devices took from them.
// The page chooses the devices; the list reads nothing but them.
//
// A view over the items (DeviceItemsModel): each item is a title bar row
// (state icon, name with the channel count, and the modify, delete and
// configuration buttons while the mouse is over it) with its channel rows
// below, shown while the item is expanded. The view draws only the rows in
// sight, so a list of many thousands of devices costs what its items hold.
// A click on a title bar selects the device alone, or beside the others
// with Control; channel rows are selected as in any list, Shift within one
// device.
#pragma once

#include <QHash>
#include <QList>
#include <QTreeView>

class DeviceItemsModel;
class TQDevice;
class Widget_Device_Item;

class Widget_Device_Items : public QTreeView
{
    Q_OBJECT
public:
    enum class Button { Modify, Delete, Remote };
    static constexpr int TitleHeight = 28;
    static constexpr int Margin = 2;
    static constexpr int ButtonWidth = 35;
    static constexpr int ButtonHeight = 25;
    static constexpr int RowIndent = 20;

    explicit Widget_Device_Items(QWidget* parent = nullptr);
    ~Widget_Device_Items() override;

    // The items in display order; the list owns them.
    const QList<Widget_Device_Item*>& items() const;
    // Whether the item is still one of the list's (the answer costs nothing
    // however long the list is).
    bool holds(const Widget_Device_Item* item) const;

    void addItem(TQDevice* device);
    void addItems(const QList<TQDevice*>& devices);
    // The item shown for the stored device with this row id; null for none.
    Widget_Device_Item* itemOf(qint64 deviceId) const { return m_byId.value(deviceId); }
    // The items of virtual devices, in no order.
    QList<Widget_Device_Item*> virtualItems() const { return m_virtual; }
    void deleteItemOnly(int position);
    // The devices of the model's deletion announcement: they may be freed
    // already, so they are matched by pointer and never read.
    void deleteItems(const QList<TQDevice*>& devices);
    void deleteItem(const QString& address, const ushort& port);
    void deleteItem(const QString& deviceId);
    // Drops from the virtual devices the members on these real devices
    // (by pointer, or by record id); a virtual device left without members
    // is deleted from the model without a question.
    void delVirtualItemByRealDevice(const QList<TQDevice*>& devices, const QList<qint64>& ids = {});
    void clear();
    void showAllDevice();
    void hideAllDevice();
    QList<qint64> getDeviceIDs() const;
    void itemSelectedFromDev(TQDevice* device, int channel);
    // Rebuilds the items in name order (code-unit order: "B" before "a");
    // every item comes back collapsed and unselected.
    void Sorting();
    // The virtual device editor's result: new devices are stored and shown
    // and leave the list; edited copies are merged into the stored devices.
    // What stays in the list (the copies, a refused new device) is the
    // caller's to free.
    void UpdateVirtualDevices(QList<TQDevice*>& devices);
    void DelVirtualDevice(TQDevice* device, bool ask);
    void deleteVirtualItem(qint64 id);

    Widget_Device_Item* getCurrentItem() const { return m_current; }
    void setCurrentItem(Widget_Device_Item* item) { m_current = item; }

    // What the items ask of the list that shows them.
    bool isItemExpanded(const Widget_Device_Item* item) const;
    void setItemExpanded(Widget_Device_Item* item, bool expanded);
    // The item's selected channel rows, in the order they were selected.
    QList<int> selectedRows(const Widget_Device_Item* item) const;
    void clearRows(Widget_Device_Item* item);
    // The device alone (every other's selection and rows cleared), or
    // beside those selected.
    void selectExclusively(Widget_Device_Item* item);
    void selectAlso(Widget_Device_Item* item);
    // A channel row of the item was clicked.
    void rowClicked(Widget_Device_Item* item);
    void rowsAboutToChange(const Widget_Device_Item* item, int count);
    void rowsChanged(const Widget_Device_Item* item);
    void itemChanged(const Widget_Device_Item* item);
    // The item, when it is still the list's and still shows the device;
    // compared, never read, so it may be asked after a modal dialog.
    Widget_Device_Item* holdsItemOf(const Widget_Device_Item* item, const TQDevice* device) const;
    // An item whose device is being destroyed leaves the list (its own
    // call); the device's id is kept for the deletion announcement that
    // follows, which finds what virtual devices lose by it.
    void forgetItem(Widget_Device_Item* item, const TQDevice* device);

    // Where the list draws an item's parts, in the viewport's coordinates;
    // empty when they are not in sight (a button while the mouse is not over
    // the title bar, the rows of a collapsed item).
    QRect titleRect(const Widget_Device_Item* item) const;
    QRect buttonRect(const Widget_Device_Item* item, Button button) const;
    QRect rowRect(const Widget_Device_Item* item, int row) const;
    // The view's index of an item's channel row.
    QModelIndex rowIndex(const Widget_Device_Item* item, int row) const;
    // The item whose title bar the mouse is over; null for none.
    Widget_Device_Item* hoveredItem() const { return m_hovered; }

signals:
    void modifyVirtualDevRequest();

public slots:
    void deleteDeviceResponse(TQDevice* device);
    void deleteVirtualDeviceResponse(TQDevice* device);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Takes the item out and destroys it once control is back in the event
    // loop: it may be the item whose button is being handled.
    void removeItem(Widget_Device_Item* item);
    template <class Match>
    void removeFirst(Match match);
    Widget_Device_Item* make(TQDevice* device);
    // The device item whose title bar is at a point, and the button there.
    Widget_Device_Item* titleAt(const QPoint& pos) const;
    bool buttonAt(const Widget_Device_Item* item, const QPoint& pos, Button* button) const;
    bool buttonShown(Button button) const;
    void setHovered(Widget_Device_Item* item);
    void press(Widget_Device_Item* item, Button button);

    DeviceItemsModel* m_model;
    // Lookups for the model's announcements, which come once per device and
    // state change: searching the whole column each time would make a long
    // list quadratic.
    QHash<qint64, Widget_Device_Item*> m_byId;
    QList<Widget_Device_Item*> m_virtual;
    Widget_Device_Item* m_current = nullptr;
    Widget_Device_Item* m_hovered = nullptr;
    Widget_Device_Item* m_entered = nullptr;
    // The title bar button pressed and not yet released.
    Widget_Device_Item* m_pressedItem = nullptr;
    Button m_pressedButton = Button::Modify;
    // Devices destroyed since the last deletion announcement, with the ids
    // their items kept (compared by pointer only).
    QHash<const TQDevice*, qint64> m_goneIds;
};
