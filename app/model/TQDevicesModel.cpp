/*
 * Keeps the devices read from the device table as one list in which the position is the table row,
 * and serves lookups, table cells and change signals from it. Loading replaces the whole list
 * inside a model reset, links member channels to their real devices, then starts the logins. Every
 * later change of rows goes through appendDevices and removeDevice, which keep the list, the row
 * cache behind rowOf and the views in step. Reports from a device enter through updataDevState and
 * updateChannelNumRes, which repaint its cells and pass the news on with refresh.
 */
#include "TQDevicesModel.h"
#include "TQDevice.h"
#include "TQVirtualChannel.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQGroupsModel.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQSeam.h>

#include <TQLogging.h>
#include <QBrush>
#include <QDebug>

// The sessions' virtual-device editor reaches the models through this: a
// member channel deleted, a virtual device renamed.
class TQDevicesModel::SessionPart : public TQDeviceSessionHooks
{
public:
    explicit SessionPart(TQDevicesModel* model)
        : m_model(model)
    {
    }
    bool hasDevicesModel() override { return true; }
    bool deleteVirtualChannels(TQDevice* device, TQVirtualChannel* member) override
    {
        return m_model->deleteVirtualChannels(device, member);
    }
    // Hands the new name to the group tree only and stores nothing; without a groups model the
    // call does nothing.
    void ModifyVirtualDevName(TQDevice* device, const QString& name) override
    {
        if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
            groups->ModifyVirtualDevName(device, name);
    }

private:
    TQDevicesModel* m_model;
};

TQDevicesModel::TQDevicesModel(QObject* parent)
    : TqTableModel(parent)
    , m_sessionPart(std::make_unique<SessionPart>(this))
{
    // Queued connections can carry the list argument of refresh only once its type is registered
    // under this name.
    qRegisterMetaType<QList<TQDevice*>>("QList<TQDevice*>");
    init();
    createConnect();
    // Registered last, so the editor's calls reach a model whose list is already loaded.
    TQSeam<TQDeviceSessionHooks>::add(m_sessionPart.get());
}

TQDevicesModel::~TQDevicesModel()
{
    // Unregistered before the devices go, so no hook call can reach a model that is being emptied.
    TQSeam<TQDeviceSessionHooks>::remove(m_sessionPart.get());
    releaseDevices();
}

void TQDevicesModel::releaseDevices()
{
    for (int i = m_deviceList.size() - 1; i >= 0; --i) {
        TQDevice* d = m_deviceList.at(i);
        d->setParent(nullptr);
        delete d;
    }
    m_deviceList.clear();
    m_rowsStale = true;
}

// A repeated call deletes the old devices, so pointers to them must be dropped first, and
// createConnect must follow because the new objects are not yet connected.
void TQDevicesModel::init()
{
    beginResetModel();
    releaseDevices();
    int unreadable = 0;
    {
        TQDeviceTable table;
        m_deviceList = table.getDevices();
        m_rowsStale = true;
        unreadable = table.unreadablePasswords();
    }
    if (unreadable > 0) {
        // The key file was lost or is not safe: the operator must enter
        // those passwords again; the sealed values stay as they are.
        qWarning() << unreadable << "stored device passwords cannot be read: the password key is missing or unsafe";
        if (Model_MsgHelper* msg = Msg())
            msg->setMsg(LoadStringFromID(2307).arg(unreadable), 10000);
    }
    for (TQDevice* d : std::as_const(m_deviceList))
        d->Init();
    // A pass of its own after every Init, since a virtual device may stand before the real ones it
    // draws on. A member whose RealDeviceID is not listed gets a null RealDevice.
    for (TQDevice* d : std::as_const(m_deviceList))
        if (d->IsVirtualDevice)
            for (TQVirtualChannel* member : d->GetVirtualChsList())
                member->RealDevice = getDevice(member->RealDeviceID);
    qCDebug(lcModel) << "devices:" << m_deviceList.size();
    // The titles stand in the order of enum Column, and their number is what columnCount reports,
    // so a new column needs a change in both places.
    m_columnTitles = QStringList{LoadStringFromID(447), LoadStringFromID(448), LoadStringFromID(449),
                                 LoadStringFromID(450), LoadStringFromID(451)};
    endResetModel();
    loginAllDevice();
    m_onlineIcon = QIcon(Model_IconProvider::GetByName(QStringLiteral("device")));
    m_connectingIcon = QIcon(Model_IconProvider::GetByName(QStringLiteral("device-offline")));
    m_offlineIcon = QIcon(Model_IconProvider::GetByName(QStringLiteral("device-logout")));
}

TQDevice* TQDevicesModel::getDevice(qint64 id) const
{
    for (TQDevice* d : m_deviceList)
        if (d->ID == id)
            return d;
    return nullptr;
}

TQDevice* TQDevicesModel::getDevice(QString& address) const
{
    for (TQDevice* d : m_deviceList)
        if (d->Address == address)
            return d;
    return nullptr;
}

// The argument type picks the lookup: an int is a row, a qint64 an ID. Passing an ID held in an
// int would compile and fetch by position.
TQDevice* TQDevicesModel::getDevice(int row) const
{
    return m_deviceList.at(row);
}

TQDevice* TQDevicesModel::getDevice(void* handle) const
{
    // Without this test a null handle would match the first device that has no connection.
    if (!handle)
        return nullptr;
    for (TQDevice* d : m_deviceList)
        if (d->devConnection() == handle)
            return d;
    return nullptr;
}

// Relies on the device pointer that index() stored, so the index must come from this model and
// must not have been kept past the device's removal.
TQDevice* TQDevicesModel::devFromIndex(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TQDevice*>(index.internalPointer()) : nullptr;
}

bool TQDevicesModel::devFromIndexFormodify(QModelIndex& index, TQDevice& out) const
{
    TQDevice* d = devFromIndex(index);
    if (!d)
        return false;
    out = *d;
    return true;
}

int TQDevicesModel::checkDevice(TQDevice* device, bool byName) const
{
    if (!device)
        return 0;
    for (const TQDevice* d : m_deviceList) {
        if (d->ID == device->ID)
            continue;
        // The conditional spans the whole && expression: by name only the names count, otherwise
        // address and port must both match. The same address on ports 8000 and 8001 gives 0.
        if (byName ? d->Name == device->Name : d->Address == device->Address && d->Port == device->Port)
            return 1;
    }
    return 0;
}

int TQDevicesModel::checkDevice(const qint64& id, const QString& text, bool byName) const
{
    for (const TQDevice* d : m_deviceList)
        if (d->ID != id && (byName ? d->Name : d->DeviceID) == text)
            return 1;
    return 0;
}

int TQDevicesModel::checkDevice(const qint64& id, const QString& address, int port) const
{
    for (const TQDevice* d : m_deviceList)
        if (d->ID != id && d->Address == address && int(d->Port) == port)
            return 1;
    return 0;
}

void TQDevicesModel::loginAllDevice()
{
    for (TQDevice* d : std::as_const(m_deviceList))
        d->login();
}

void TQDevicesModel::createConnect()
{
    for (TQDevice* d : std::as_const(m_deviceList))
        connect(d, &TQDevice::updataChannelNum, this, &TQDevicesModel::updateChannelNumRes, Qt::UniqueConnection);
}

int TQDevicesModel::rowOf(const TQDevice* device) const
{
    // Rebuilt only when asked for after a change: removing row 2 of 5 moves rows 3 and 4 up, so
    // every cached position behind it is wrong. A null or unlisted device yields -1.
    if (m_rowsStale) {
        m_rows.clear();
        m_rows.reserve(m_deviceList.size());
        for (int row = 0; row < m_deviceList.size(); ++row)
            m_rows.insert(m_deviceList.at(row), row);
        m_rowsStale = false;
    }
    return m_rows.value(device, -1);
}

void TQDevicesModel::appendDevices(const QList<TQDevice*>& devices)
{
    if (devices.isEmpty())
        return;
    const int row = int(m_deviceList.size());
    // The last row is inclusive: 3 devices joining 5 take rows 5 to 7. An empty list would give a
    // last row before the first, hence the return above.
    beginInsertRows(QModelIndex(), row, row + int(devices.size()) - 1);
    for (TQDevice* device : devices) {
        // The size before the append is the new device's row. If the cache is stale, this entry is
        // simply rebuilt with the others in rowOf.
        m_rows.insert(device, int(m_deviceList.size()));
        m_deviceList.append(device);
    }
    endInsertRows();
    // Logins start once the rows are in place, so a state report made during login finds its row.
    for (TQDevice* device : devices) {
        if (device->IsVirtualDevice)
            continue;
        connect(device, &TQDevice::updataChannelNum, this, &TQDevicesModel::updateChannelNumRes,
                Qt::UniqueConnection);
        device->login();
    }
}

// Pointers held elsewhere, such as a member channel's RealDevice or a placed device, are not
// cleared here; the caller does that first.
void TQDevicesModel::removeDevice(TQDevice* device)
{
    const int row = rowOf(device);
    if (row < 0)
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_deviceList.removeAt(row);
    // Set before endRemoveRows, because views reacting to it may already ask for rows. The object
    // itself outlives the row until the delete below.
    m_rowsStale = true;
    endRemoveRows();
    device->setParent(nullptr);
    device->emitDestroyedSingal();
    delete device;
}

void TQDevicesModel::repaintDevice(const TQDevice* device)
{
    const int row = rowOf(device);
    if (row >= 0)
        emit dataChanged(index(row, StatusColumn), index(row, ChannelColumn));
}

void TQDevicesModel::updataDevState(TQDevice* device)
{
    const int row = rowOf(device);
    if (row < 0)
        return;
    const QModelIndex cell = index(row, StatusColumn);
    emit dataChanged(cell, cell);
    emit refresh(QList<TQDevice*>{device}, DevicesChanged);
}

// Works only as a slot, since the device is taken from sender(). The flag is passed on as it came;
// a channel count is not negative, so it cannot be confused with DevicesChanged (-2) or
// DevicesDeleted (-3).
void TQDevicesModel::updateChannelNumRes(int flag)
{
    auto* device = qobject_cast<TQDevice*>(sender());
    const int row = rowOf(device);
    if (row >= 0) {
        emit dataChanged(index(row, StatusColumn), index(row, ChannelColumn));
        // The channels past a fallen count (or a zero channel the device no
        // longer offers) leave every tree; a grown count adds nothing there.
        if (TQGroupsModel* groups = Model_ServiceLocator::getGroups())
            groups->updateDevChannelNum(device);
    }
    emit refresh(QList<TQDevice*>{device}, flag);
}

QModelIndex TQDevicesModel::index(int row, int column, const QModelIndex& parent) const
{
    // hasIndex checks row and column against rowCount and columnCount, which keeps the list access
    // below in range.
    if (!hasIndex(row, column, parent) || parent.isValid())
        return QModelIndex();
    return createIndex(row, column, m_deviceList.at(row));
}

int TQDevicesModel::rowCount(const QModelIndex& parent) const
{
    // A table: only the root has rows.
    return parent.isValid() ? 0 : int(m_deviceList.size());
}

int TQDevicesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columnTitles.size());
}

QVariant TQDevicesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_deviceList.size())
        return QVariant();
    const TQDevice* d = m_deviceList.at(index.row());
    // Hover colours must be answered before the DisplayRole test further down, which would turn
    // these roles away.
    if ((role == Qt::BackgroundRole || role == Qt::ForegroundRole) && index.row() == hoverRow)
        return hoverData(index, role);
    if (role == Qt::DecorationRole && index.column() == StatusColumn) {
        switch (d->devStatus()) {
        case TQDevice::DEV_ONLINE:
            return m_onlineIcon;
        case TQDevice::DEV_CONNECTING:
            return m_connectingIcon;
        case TQDevice::DEV_OFFLINE:
            return m_offlineIcon;
        default:
            return QVariant();
        }
    }
    if (role != Qt::DisplayRole)
        return QVariant();
    switch (index.column()) {
    case NameColumn:
        return d->Name;
    case AddressColumn:
        return d->Address;
    case PortColumn:
        // The casts here and for the channel count give the view a plain number, whatever width
        // the field has.
        return int(d->Port);
    case ChannelColumn:
        return uint(d->ChannelNum);
    default:
        return QVariant();
    }
}

QVariant TQDevicesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= m_columnTitles.size())
        return QVariant();
    return m_columnTitles.at(section);
}
