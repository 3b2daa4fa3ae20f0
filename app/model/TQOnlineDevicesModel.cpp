/*
 * Turns search answers into device objects and shows them as a flat table. addDevice() copies an
 * answer's fields into a new TQDevice, and index() puts that pointer into each model index, from
 * which devFromIndex() takes it back. The model owns the devices until clearModel() or its
 * destructor deletes them. The stored column is not kept with the row but worked out whenever a
 * view asks for it.
 */
#include "TQOnlineDevicesModel.h"
#include "TQDevice.h"
#include "TQDevicesModel.h"

#include <CXmlLanguage.h>
#include <Model_ServiceLocator.h>
#include <QTQSdkRecords.h>

#include <QBrush>

namespace {

// A text field of the answer: up to its first NUL, never past the field,
// whatever the device sent.
template <size_t N>
QString field(const char (&text)[N])
{
    return QString::fromLatin1(text, int(qstrnlen(text, N)));
}

// The device type of the second device family.
const char kSecondFamilyType[] = "JZ-DVR";

} // namespace

TQOnlineDevicesModel::TQOnlineDevicesModel(QObject* parent)
    : TqTableModel(parent)
{
    init();
}

TQOnlineDevicesModel::~TQOnlineDevicesModel()
{
    qDeleteAll(m_devices);
}

void TQOnlineDevicesModel::init()
{
    // The order must follow the Column enum: headerData() shows title i over column i, and
    // columnCount() is the length of this list.
    m_titles = QStringList{LoadStringFromID(525), LoadStringFromID(526), LoadStringFromID(527),
                           LoadStringFromID(528), LoadStringFromID(529)};
}

void TQOnlineDevicesModel::addDevice(const SearchDevRsp* answer)
{
    if (!answer)
        return;
    // The new row's number is the old count: with two devices, first and last are both 2. The call
    // must come before the list grows.
    beginInsertRows(QModelIndex(), int(m_devices.size()), int(m_devices.size()));
    auto* device = new TQDevice();
    device->Address = QStringLiteral("%1").arg(field(answer->ip));
    device->Port = answer->port;
    device->ChannelNum = answer->channelCount;
    // Compares the whole field, case included; every other type text gives 0.
    device->FactoryType = field(answer->devType) == QLatin1String(kSecondFamilyType) ? 1 : 0;
    device->SearchText = field(answer->deviceId);
    m_devices.append(device);
    endInsertRows();
}

void TQOnlineDevicesModel::clearModel()
{
    // The deletions happen inside the reset, so views drop their indexes together with the devices
    // those point to.
    beginResetModel();
    for (int i = int(m_devices.size()) - 1; i >= 0; --i) {
        TQDevice* device = m_devices.at(i);
        device->setParent(nullptr);
        delete device;
    }
    m_devices.clear();
    endResetModel();
}

TQDevice* TQOnlineDevicesModel::devFromIndex(const QModelIndex& index) const
{
    // Another model's internal pointer may be something else entirely, so it is ruled out before
    // the cast.
    if (!index.isValid() || index.model() != this)
        return nullptr;
    auto* device = static_cast<TQDevice*>(index.internalPointer());
    // The pointer is only compared with the list, not followed, so an index kept from before
    // clearModel() does not lead to a deleted device being read.
    return m_devices.contains(device) ? device : nullptr;
}

void TQOnlineDevicesModel::setStoredCheck(std::function<bool(TQDevice*)> check)
{
    m_storedCheck = std::move(check);
}

bool TQOnlineDevicesModel::isStored(TQDevice* device) const
{
    // A check that was set takes precedence over the devices model; setting an empty function
    // brings the default back.
    if (m_storedCheck)
        return m_storedCheck(device);
    TQDevicesModel* devices = Model_ServiceLocator::getDevices();
    return devices && devices->checkDevice(device, false) == 1;
}

QModelIndex TQOnlineDevicesModel::index(int row, int column, const QModelIndex& parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    return createIndex(row, column, row < m_devices.size() ? m_devices.at(row) : nullptr);
}

int TQOnlineDevicesModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat, so a valid parent has no rows or columns.
    return parent.isValid() ? 0 : int(m_devices.size());
}

int TQOnlineDevicesModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_titles.size());
}

QVariant TQOnlineDevicesModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_devices.size())
        return QVariant();
    // Colours come from the base class's hover handling and are answered before the display-only
    // filter below.
    if (role == Qt::BackgroundRole || role == Qt::ForegroundRole)
        return hoverData(index, role);
    if (role != Qt::DisplayRole)
        return QVariant();
    TQDevice* device = m_devices.at(index.row());
    switch (index.column()) {
    case NumberColumn:
        // Rows count from 0, the shown number from 1.
        return index.row() + 1;
    case StoredColumn:
        return isStored(device) ? QStringLiteral("Yes") : QStringLiteral("No");
    case AddressColumn:
        return device->Address;
    case PortColumn:
        return device->Port;
    case ChannelsColumn:
        return device->ChannelNum;
    default:
        return QVariant();
    }
}

QVariant TQOnlineDevicesModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_titles.size())
        return m_titles.at(section);
    return QVariant();
}
