/*
 * Keeps the devices of one group in a list that owns them, and keeps parent, signal connections
 * and check state in step with that list. Loading replaces the whole list and passes each device
 * through adopt(), while takeDevice() and insertDevice() together move a device between groups.
 * Check states travel both ways: setCheckState() pushes a state down, and a device's
 * checkStateChange makes the group recount. A device's request to be destroyed is only passed on
 * as a signal.
 */
#include "TQGroup.h"
#include "TQDevice.h"
#include "TQGroupChannelTable.h"
#include "TQGroupDeviceTable.h"

#include <algorithm>

TQGroup::TQGroup(TQModel_Base* parent)
    : TQModel_Base(GroupType, parent)
{
}

TQGroup::TQGroup(const QString& name, ushort orderNum, TQModel_Base* parent)
    : TQModel_Base(GroupType, parent)
    , Name(name)
    , OrderNum(orderNum)
{
}

TQGroup::TQGroup(TQGroup* other, TQModel_Base* parent)
    : TQModel_Base(GroupType, parent)
{
    // OrderNum stays 0, and a null other leaves a group with default values.
    if (other) {
        ID = other->ID;
        Name = other->Name;
    }
}

TQGroup::~TQGroup()
{
    for (int i = m_devices.size() - 1; i >= 0; --i)
        destroyDevice(m_devices.at(i));
    m_devices.clear();
}

void TQGroup::destroyDevice(TQGroupDevice* device)
{
    // The list owns the device; clearing the parent keeps QObject from
    // deleting it a second time.
    device->setParent(nullptr);
    delete device;
}

TQGroupDevice* TQGroup::getDevice(int index) const
{
    return index >= 0 && index < m_devices.size() ? m_devices.at(index) : nullptr;
}

bool TQGroup::setCheckState(uchar state)
{
    for (TQGroupDevice* d : std::as_const(m_devices))
        d->setCheckState(state);
    // Each device with channels signals during the loop and makes this group recount, so
    // m_checkState may pass through 1 on the way. Storing the requested state last makes it final,
    // also for a group whose devices have no channels and therefore send no signal.
    m_checkState = state;
    emit checkStateChange();
    return true;
}

void TQGroup::adopt(TQGroupDevice* device, const QList<TQGroupChannel*>& channels)
{
    device->setParent(this);
    device->init(channels);
    connect(device, &TQModel_Base::destroyedRequest, this, &TQGroup::destroyedResponse);
    connect(device, &TQGroupDevice::checkStateChange, this, &TQGroup::checkStateChangeResponse);
}

void TQGroup::init()
{
    TQGroupDeviceTable table;
    const QList<TQGroupDevice*> devices = table.getGroupDevices(this);
    QHash<qint64, QList<TQGroupChannel*>> channels;
    TQGroupChannelTable channelTable;
    for (const TQGroupDevice* device : devices)
        channels.insert(device->ID, channelTable.getGroupChannels(device));
    init(devices, channels);
}

void TQGroup::init(const QList<TQGroupDevice*>& devices, QHash<qint64, QList<TQGroupChannel*>>& channels)
{
    // The present devices are destroyed before the new list is taken over, so the new list must
    // not contain any of them.
    for (int i = m_devices.size() - 1; i >= 0; --i)
        destroyDevice(m_devices.at(i));
    m_devices = devices;
    for (int i = 0; i < m_devices.size(); ++i) {
        m_devices.at(i)->m_rowHint = i;
        // take() removes the device's list from the caller's map, so ownership of the channels
        // moves with it. A device without an entry gets an empty list.
        adopt(m_devices.at(i), channels.take(m_devices.at(i)->ID));
    }
}

void TQGroup::deleteGroupDevice(int index)
{
    TQGroupDevice* device = getDevice(index);
    if (!device)
        return;
    TQGroupDeviceTable table;
    if (!table.deleteGroupDevice(device))
        return;
    // The device leaves the list before it is deleted, so the list does not keep a dangling
    // pointer.
    m_devices.removeAt(index);
    destroyDevice(device);
}

void TQGroup::deleteDevice(TQGroupDevice* device)
{
    const int index = m_devices.indexOf(device);
    if (index >= 0)
        deleteGroupDevice(index);
}

bool TQGroup::takeDevice(TQGroupDevice* device)
{
    const int index = m_devices.indexOf(device);
    if (index < 0)
        return false;
    m_devices.removeAt(index);
    // The old group stops reacting to the device's signals. The parent is left as it is, so until
    // insertDevice() gives it another one, QObject still deletes the device together with this
    // group.
    disconnect(device, nullptr, this, nullptr);
    return true;
}

void TQGroup::insertDevice(int index, TQGroupDevice* device)
{
    if (!device)
        return;
    // With three devices, -1 becomes 0 and 9 becomes 3, which appends.
    index = std::clamp(index, 0, int(m_devices.size()));
    device->setParent(this);
    // Only the object changes here; no row is written.
    device->GroupID = ID;
    m_devices.insert(index, device);
    device->m_rowHint = index;
    connect(device, &TQModel_Base::destroyedRequest, this, &TQGroup::destroyedResponse, Qt::UniqueConnection);
    connect(device, &TQGroupDevice::checkStateChange, this, &TQGroup::checkStateChangeResponse,
            Qt::UniqueConnection);
}

void TQGroup::deleteAllDevices()
{
    for (int i = m_devices.size() - 1; i >= 0; --i) {
        TQGroupDevice* device = m_devices.at(i);
        device->deletAllGroupchannels();
        destroyDevice(device);
    }
    m_devices.clear();
}

QList<TQGroupChannel*> TQGroup::getChannelCkecked()
{
    QList<TQGroupChannel*> checked;
    for (TQGroupDevice* d : std::as_const(m_devices)) {
        checked.append(d->getChannelChecked());
        // The mark is reset directly, without a signal, so the group does not recount and its own
        // m_checkState keeps its value.
        d->m_checkState = 0;
    }
    return checked;
}

int TQGroup::checkDevice(TQGroupDevice* device, checkType_e kind) const
{
    if (!device)
        return 0;
    // This is -1 for a device not yet placed here, which is then compared with every device of the
    // group.
    const int self = m_devices.indexOf(device);
    for (int i = 0; i < m_devices.size(); ++i) {
        if (i == self)
            continue;
        const TQGroupDevice* other = m_devices.at(i);
        if (kind == CHECK_DEVICE_NAME && other->Name == device->Name)
            return 2;
        if (kind == CHECK_ADDRESS_PORT) {
            // Virtual devices have no address: one is the same as another
            // only when it is the same stored device.
            if (other->m_isVirtual || device->m_isVirtual) {
                if (other->DeviceID == device->DeviceID)
                    return 1;
                continue;
            }
            const TQDevice* a = other->getRealDevice();
            const TQDevice* b = device->getRealDevice();
            if (a && b && a->Address == b->Address && a->Port == b->Port)
                return 1;
        }
    }
    return 0;
}

void TQGroup::SortDevices()
{
    // Devices of equal name keep their relative order; OrderNum and m_rowHint are not updated.
    std::stable_sort(m_devices.begin(), m_devices.end(),
                     [](const TQGroupDevice* a, const TQGroupDevice* b) { return a->Name < b->Name; });
}

void TQGroup::destroyedResponse(QObject* groupDevice)
{
    // The device still exists at this point and is not deleted here. A sender of another type
    // would arrive as null.
    emit dostroyDev(qobject_cast<TQGroupDevice*>(groupDevice));
}

void TQGroup::checkStateChangeResponse()
{
    const int n = m_devices.size();
    int checked = 0, partly = 0, empty = 0;
    for (const TQGroupDevice* d : m_devices) {
        // A device without channels reads as checked once it recomputed;
        // counting it would check a group whose real channels are not.
        if (d->m_channels.isEmpty())
            ++empty;
        else if (d->m_checkState == 2)
            ++checked;
        else if (d->m_checkState == 1)
            ++partly;
    }
    // The rules are applied in order, each overriding the ones before.
    if (checked > 0 && checked < n - empty)
        m_checkState = 1;
    if (partly == 0 && checked == 0)
        m_checkState = 0;
    // This must follow the rule for 0: in a group with no devices, or only empty ones, both sides
    // are 0 and the group ends as checked.
    if (checked == n - empty)
        m_checkState = 2;
    // Needed when some devices are partly checked and none fully: no rule above matches that case.
    if (partly > 0)
        m_checkState = 1;
    emit checkStateChange();
}
