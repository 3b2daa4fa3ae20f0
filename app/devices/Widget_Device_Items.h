// The column of device items on the device import page, top to bottom in
// display order. It keeps which item is current, adds and removes items as
// devices come and go, rebuilds them in name order, deletes virtual devices
// and applies what the virtual device editor hands back; when real devices
// are deleted it drops the member channels virtual devices took from them.
// The page chooses the devices; the list reads nothing but them.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;
class TQDevice;
class Widget_Device_Item;

class Widget_Device_Items : public QWidget
{
    Q_OBJECT
public:
    explicit Widget_Device_Items(QWidget* parent = nullptr);
    ~Widget_Device_Items() override;

    // The items in display order; the list owns them.
    const QList<Widget_Device_Item*>& items() const { return m_DeviceItems; }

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

    // An item whose device is being destroyed leaves the list (its own
    // call); the device's id is kept for the deletion announcement that
    // follows, which finds what virtual devices lose by it.
    void forgetItem(Widget_Device_Item* item, const TQDevice* device);

signals:
    void modifyVirtualDevRequest();

public slots:
    void deleteDeviceResponse(TQDevice* device);
    void deleteVirtualDeviceResponse(TQDevice* device);

private:
    // Takes the item out and destroys it once control is back in the event
    // loop: it may be the item whose button is being handled.
    void removeItem(Widget_Device_Item* item);
    template <class Match>
    void removeFirst(Match match);

    QVBoxLayout* m_layout;
    QList<Widget_Device_Item*> m_DeviceItems;
    // Lookups for the model's announcements, which come once per device and
    // state change: searching the whole column each time would make a long
    // list quadratic.
    QHash<qint64, Widget_Device_Item*> m_byId;
    QList<Widget_Device_Item*> m_virtual;
    QPointer<Widget_Device_Item> m_current;
    // Devices destroyed since the last deletion announcement, with the ids
    // their items kept (compared by pointer only).
    QHash<const TQDevice*, qint64> m_goneIds;
};
