#include "Widget_Device_Items.h"

#include "DeviceDialogs.h"
#include "Widget_Device_Item.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <TQDevice.h>
#include <TQDevicesModel.h>

#include <TQLogging.h>
#include <QDebug>
#include <QStringList>
#include <QVBoxLayout>

Widget_Device_Items::Widget_Device_Items(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->addStretch(1);
}

Widget_Device_Items::~Widget_Device_Items() = default;

void Widget_Device_Items::addItem(TQDevice* device)
{
    auto* item = new Widget_Device_Item(device, this, nullptr);
    connect(item, &Widget_Device_Item::deleteVirtualDeviceRequest, this,
            &Widget_Device_Items::deleteVirtualDeviceResponse, Qt::QueuedConnection);
    connect(item, &Widget_Device_Item::modifyVirtualDeviceRequest, this, &Widget_Device_Items::modifyVirtualDevRequest);
    m_layout->insertWidget(int(m_DeviceItems.size()), item);
    m_DeviceItems.append(item);
    if (device && device->ID != -1 && !m_byId.contains(device->ID))
        m_byId.insert(device->ID, item);
    if (device && device->IsVirtualDevice)
        m_virtual.append(item);
}

void Widget_Device_Items::addItems(const QList<TQDevice*>& devices)
{
    for (TQDevice* d : devices)
        addItem(d);
}

void Widget_Device_Items::removeItem(Widget_Device_Item* item)
{
    if (!m_DeviceItems.removeOne(item))
        return;
    if (m_byId.value(item->deviceId()) == item)
        m_byId.remove(item->deviceId());
    m_virtual.removeOne(item);
    if (m_current == item)
        m_current = nullptr;
    m_layout->removeWidget(item);
    item->disconnect(this);
    item->QWidget::hide();
    item->deleteLater();
}

void Widget_Device_Items::forgetItem(Widget_Device_Item* item, const TQDevice* device)
{
    if (m_DeviceItems.contains(item))
        m_goneIds.insert(device, item->deviceId());
    removeItem(item);
}

template <class Match>
void Widget_Device_Items::removeFirst(Match match)
{
    for (Widget_Device_Item* item : std::as_const(m_DeviceItems)) {
        if (match(item)) {
            removeItem(item);
            return;
        }
    }
}

void Widget_Device_Items::deleteItemOnly(int position)
{
    if (position >= 0 && position < m_DeviceItems.size())
        removeItem(m_DeviceItems.at(position));
}

void Widget_Device_Items::deleteItems(const QList<TQDevice*>& devices)
{
    // The ids of the items shown for these devices: members on a device that
    // is freed already are found by them.
    QList<qint64> ids;
    for (TQDevice* d : devices) {
        if (m_goneIds.contains(d))
            ids.append(m_goneIds.value(d));
        for (Widget_Device_Item* item : std::as_const(m_DeviceItems)) {
            if (item->getDevice() == d) {
                ids.append(item->deviceId());
                removeItem(item);
                break;
            }
        }
    }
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
    const QList<Widget_Device_Item*> items = m_DeviceItems;
    for (Widget_Device_Item* item : items) {
        TQDevice* d = item->getDevice();
        if (!d || !d->IsVirtualDevice)
            continue;
        if (item->deleteVirtualChannels(devices, ids)) {
            emptied.append(d);
            removeItem(item);
        }
    }
    if (!emptied.isEmpty())
        Model_ServiceLocator::getDevices()->deleteDevices(emptied, false);
}

void Widget_Device_Items::clear()
{
    const QList<Widget_Device_Item*> items = m_DeviceItems;
    for (Widget_Device_Item* item : items)
        removeItem(item);
    m_current = nullptr;
}

void Widget_Device_Items::showAllDevice()
{
    for (Widget_Device_Item* item : std::as_const(m_DeviceItems))
        item->show();
}

void Widget_Device_Items::hideAllDevice()
{
    for (Widget_Device_Item* item : std::as_const(m_DeviceItems))
        item->hide();
}

QList<qint64> Widget_Device_Items::getDeviceIDs() const
{
    QList<qint64> ids;
    for (const Widget_Device_Item* item : m_DeviceItems) {
        ids.append(item->deviceId());
        qCDebug(lcDevices) << "device id" << item->deviceId();
    }
    return ids;
}

void Widget_Device_Items::itemSelectedFromDev(TQDevice* device, int channel)
{
    if (!device)
        return;
    for (Widget_Device_Item* item : std::as_const(m_DeviceItems)) {
        if (item->getDevice() && item->deviceId() == device->ID) {
            item->setCurrentItemSelect(channel);
            return;
        }
    }
}

void Widget_Device_Items::Sorting()
{
    QList<TQDevice*> old;
    QStringList names;
    for (Widget_Device_Item* item : std::as_const(m_DeviceItems)) {
        if (TQDevice* d = item->getDevice()) {
            old.append(d);
            names.append(d->Name);
        }
    }
    names.sort(Qt::CaseSensitive);
    QList<TQDevice*> sorted;
    QList<TQDevice*> left = old;
    for (const QString& name : std::as_const(names)) {
        for (int i = 0; i < left.size(); ++i) {
            if (left.at(i)->Name == name) {
                sorted.append(left.takeAt(i));
                break;
            }
        }
    }
    clear();
    addItems(sorted);
}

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
                continue;
            }
        } else {
            for (Widget_Device_Item* item : std::as_const(m_DeviceItems)) {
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
    QPointer<TQDevice> alive(device);
    if (ask) {
        if (!DeviceDialogs::confirm(LoadStringFromID(989), LoadStringFromID(990)) || !alive)
            return;
        if (DeviceDialogs::inUse(device)
            && (!DeviceDialogs::confirm(LoadStringFromID(991), LoadStringFromID(1630)) || !alive))
            return;
    }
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
