/*
 * Keeps the state of one device's entry in the device list: its icon, a connected bit for each
 * channel row and which buttons work. Changes come from the device's signals, the list and the
 * button handlers, and are reported to the list through m_owner, which also holds the expansion
 * and the row selection. updateItem rebuilds rows and states, while setRemoteByRule and the login
 * methods decide on the remote configuration button. m_device turns null when the device goes, and
 * code that runs after a modal dialog works from local copies first.
 */
#include "Widget_Device_Item.h"

#include "DeviceDialogs.h"
#include "DevicePasswordChange.h"
#include "Widget_Device_Add.h"
#include "Widget_Device_Items.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQDevicesModel.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>
#include <TQVirtualChannel.h>

#include <QPointer>

#include <algorithm>

namespace {

TQCurUserRight* rights()
{
    return Model_ServiceLocator::getCurUserRight();
}

// Without a rights object nothing is permitted. The rights are asked anew on each call, so no
// answer is kept from an earlier user.
bool mayOperate()
{
    TQCurUserRight* r = rights();
    return r && r->isPermissionDevOP();
}

bool mayConfigure(TQDevice* device)
{
    TQCurUserRight* r = rights();
    return device && r && r->isPermissionDevConfig(device);
}

// A member's row: text 1489, then the real device's name and the channel
// counted from 1. A member whose real device is gone has no name to show.
QString memberText(const TQDevice* real, int channel)
{
    // A real device named Gate with channel 2 gives the text followed by (Gate_3). The three
    // values go in with one arg call, so a "%1" inside a device name is not taken for a
    // placeholder.
    return QStringLiteral("%1(%2_%3)")
        .arg(LoadStringFromID(1489), real ? real->Name : QString(), QString::number(channel + 1));
}

} // namespace

// kinds lists the device kinds whose channels are judged one by one, and there only state 2 counts
// as connected. For other kinds, or while there is no channel info, every channel follows the
// device's online status. A null device counts as not connected.
bool Widget_Device_Item::channelConnected(const TQDevice* device, int channel, std::initializer_list<int> kinds)
{
    if (!device)
        return false;
    if (device->hasChannelInfo() && std::find(kinds.begin(), kinds.end(), device->devKind()) != kinds.end())
        return device->channelConnectState(channel) == 2;
    return device->devStatus() == TQDevice::DEV_ONLINE;
}

Widget_Device_Item::Widget_Device_Item(TQDevice* device, Widget_Device_Items* owner)
    : m_device(device)
    , m_deviceId(device ? device->ID : -1)
    , m_owner(owner)
{
    updateItem(m_device, true);
    devMngForImportDev();
    // m_owner is the context object, so the connection ends with the list. The lambda also
    // captures this, which Qt does not watch, and that is why the destructor disconnects by hand.
    if (m_device && m_owner)
        m_destroyed = QObject::connect(m_device, &TQModel_Base::destroyedRequest, m_owner, [this] {
            // Nothing may read the device from here on; the list lets the
            // item go.
            const TQDevice* gone = m_device;
            m_device = nullptr;
            QObject::disconnect(m_login);
            m_owner->forgetItem(this, gone);
        });
}

Widget_Device_Item::~Widget_Device_Item()
{
    QObject::disconnect(m_destroyed);
    QObject::disconnect(m_login);
}

bool Widget_Device_Item::isExpanded() const
{
    return m_owner && m_owner->isItemExpanded(this);
}

void Widget_Device_Item::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    changed();
}

void Widget_Device_Item::changed()
{
    if (m_owner)
        m_owner->itemChanged(this);
}

// With a zero channel and 9 rows, rows 0 to 7 read 1 to 8 and row 8 reads 0; without one, row 8
// reads 9. A virtual device's row names its member instead, and a missing member falls back to the
// row number with an empty device name.
QString Widget_Device_Item::rowText(int row) const
{
    if (!m_device || row < 0 || row >= rowCount())
        return QString();
    if (m_device->IsVirtualDevice) {
        const TQVirtualChannel* m = m_device->GetVirtualChInfo(row);
        return memberText(m ? m->RealDevice : nullptr, m ? m->ChannelNo : row);
    }
    // A device with a zero channel counts it as its last channel.
    const int number = m_device->hasZeroChannel() && row == rowCount() - 1 ? 0 : row + 1;
    return LoadStringFromID(1489) + QString::number(number);
}

QString Widget_Device_Item::nameText() const
{
    return m_device ? m_device->Name + QLatin1Char('(') + QString::number(m_device->ChannelNum) + QLatin1Char(')')
                    : QString();
}

QString Widget_Device_Item::toolTip() const
{
    const TQDevice* d = m_device;
    if (!d)
        return QString();
    QStringList lines;
    if (!d->Address.isEmpty()) {
        lines << LoadStringFromID(969) + QLatin1Char(':') + d->Address
              << LoadStringFromID(949) + QString::number(d->Port);
    } else {
        lines << LoadStringFromID(969) + QLatin1Char(':') + d->Name;
    }
    // The message begins with the blank that follows a device's name in a
    // toast; after the label it is one blank too many.
    lines << LoadStringFromID(165) + d->lastMessage().trimmed();
    return lines.join(QLatin1Char('\n'));
}

// There is no range check here: callers must stay below the row count, since setBit needs a valid
// index. They also report the change themselves, once, after the last row.
void Widget_Device_Item::setRowState(int row, bool connected)
{
    m_connected.setBit(row, connected);
}

void Widget_Device_Item::setStateIcon(const TQDevice* device)
{
    if (!device)
        return;
    if (device->devStatus() == TQDevice::DEV_ONLINE)
        m_stateIcon = QStringLiteral("device");
    else if (device->devStatus() == TQDevice::DEV_CONNECTING)
        m_stateIcon = QStringLiteral("device-offline");
    else
        m_stateIcon = QStringLiteral("device-logout");
}

// The rows are replaced only on creation or when the count differs: going from 4 to 8 channels
// rebuilds them, 8 to 8 only refreshes their states. rowsAboutToChange runs while the old rows
// still stand and rowsChanged once the new array is in. The new bits start off, and the loops
// below set them.
void Widget_Device_Item::updateItem(TQDevice* device, bool create)
{
    if (!device)
        return;
    const int count = int(device->ChannelNum);
    if (create || count != rowCount()) {
        if (m_owner)
            m_owner->rowsAboutToChange(this, count);
        m_connected = QBitArray(count);
        if (m_owner)
            m_owner->rowsChanged(this);
    }
    if (device->IsVirtualDevice) {
        const QList<TQVirtualChannel*> members = device->GetVirtualChsList();
        int connected = 0;
        for (int i = 0; i < count; ++i) {
            // ChannelNum may exceed the member list: with 4 rows and 3 members, row 3 has no real
            // device and stays off.
            TQVirtualChannel* m = i < members.size() ? members.at(i) : nullptr;
            TQDevice* real = m ? m->RealDevice : nullptr;
            const int channel = m ? m->ChannelNo : i;
            const bool on = channelConnected(real, channel, {DeviceKind::IpChannelRecorder});
            connected += on ? 1 : 0;
            setRowState(i, on);
        }
        // Set before setStateIcon below, which reads the status, so the icon agrees with the rows
        // in the same pass.
        if (connected > 0)
            device->setDevStatus(TQDevice::DEV_ONLINE);
    } else {
        for (int i = 0; i < count; ++i)
            setRowState(i, channelConnected(device, i, {DeviceKind::IpChannelRecorder, DeviceKind::AnalogIpRecorder}));
    }
    setStateIcon(device);
    changed();
}

void Widget_Device_Item::updateItem()
{
    if (!m_device)
        return;
    setStateIcon(m_device);
    // A changed channel count makes the rows anew; the item stays expanded
    // or collapsed as it was.
    updateItem(m_device, false);
}

// Returns one new channel object for each selected row, and the caller owns them. If a virtual
// device's member cannot be found, the objects made so far are freed and the list comes back
// empty, so a caller does not get part of a selection.
QList<TQGroupChannel*> Widget_Device_Item::getCurrentGroupChannel() const
{
    QList<TQGroupChannel*> channels;
    if (!m_device || !m_owner)
        return channels;
    for (const int row : m_owner->selectedRows(this)) {
        auto* c = new TQGroupChannel(nullptr);
        if (m_device->IsVirtualDevice) {
            TQVirtualChannel* m = m_device->GetVirtualChInfo(row);
            if (!m) {
                delete c;
                qDeleteAll(channels);
                return {};
            }
            c->NO = ushort(m->ChannelNo);
            c->m_device = m->RealDevice;
            c->VirtualChID = quint64(m->ID);
            c->m_virtualDevice = m_device;
            c->m_inVirtualDevice = true;
        } else {
            c->NO = ushort(row);
            c->m_device = m_device;
        }
        channels.append(c);
    }
    return channels;
}

void Widget_Device_Item::setCurrentItemSelect(int)
{
    if (m_owner)
        m_owner->selectExclusively(this);
}

void Widget_Device_Item::setChannelListItemUnChecked()
{
    if (m_owner)
        m_owner->clearRows(this);
}

// Virtual devices have no remote configuration. The list is told only when the flag flips, so
// entered can call this freely.
void Widget_Device_Item::setRemoteByRule()
{
    const bool on = m_device && !m_device->IsVirtualDevice && m_device->devStatus() == TQDevice::DEV_ONLINE
                    && mayConfigure(m_device);
    if (on != m_remoteEnabled) {
        m_remoteEnabled = on;
        changed();
    }
}

void Widget_Device_Item::devMngForImportDev()
{
    const bool operate = mayOperate();
    m_modifyEnabled = operate;
    m_deleteEnabled = operate;
    m_remoteEnabled = false;
    setRemoteByRule();
    changed();
}

void Widget_Device_Item::entered()
{
    setRemoteByRule();
}

void Widget_Device_Item::left()
{
    QObject::disconnect(m_login);
}

void Widget_Device_Item::deviceLoginStatus(bool ok)
{
    if (!m_device || m_device->IsVirtualDevice)
        return;
    m_remoteEnabled = ok && mayConfigure(m_device);
    changed();
}

void Widget_Device_Item::followLogin()
{
    // A live connection is kept, so a second modify does not double the calls. Once left has
    // disconnected it, the handle tests false and a new one can be made.
    if (!m_device || !m_owner || m_login)
        return;
    m_login = QObject::connect(m_device, &TQDevice::loginSuccessful, m_owner, [this](bool ok) { deviceLoginStatus(ok); });
}

void Widget_Device_Item::show()
{
    if (m_owner)
        m_owner->setItemExpanded(this, true);
}

void Widget_Device_Item::hide()
{
    if (m_owner)
        m_owner->setItemExpanded(this, false);
}

void Widget_Device_Item::showDevice()
{
    if (m_owner)
        m_owner->setItemExpanded(this, !isExpanded());
}

void Widget_Device_Item::deleteDevice()
{
    if (!m_device || !mayOperate())
        return;
    TQDevice* device = m_device;
    Widget_Device_Items* owner = m_owner;
    if (device->IsVirtualDevice) {
        // Queued: this item goes with the device, after the click is done.
        if (owner)
            QMetaObject::invokeMethod(
                owner, [owner, device] { owner->deleteVirtualDeviceResponse(device); }, Qt::QueuedConnection);
        return;
    }
    // Each question runs a modal loop in which the device or this item may
    // go; after it only what is still there is used.
    QPointer<TQDevice> alive(device);
    if (!DeviceDialogs::confirm(LoadStringFromID(978), LoadStringFromID(979)) || !alive)
        return;
    // The second question comes only for a device in use. alive is tested after each question, so
    // inUse is not called with a device that went during the first.
    if (DeviceDialogs::inUse(device) && (!DeviceDialogs::confirm(LoadStringFromID(982), LoadStringFromID(1630)) || !alive))
        return;
    // The list lets this item go (later: the click is still being
    // delivered); from here on only the kept pointers are used.
    if (owner)
        owner->deleteDeviceResponse(device);
    Model_ServiceLocator::getDevices()->deleteDevices(QList<TQDevice*>{device}, true);
}

void Widget_Device_Item::modifyDevice()
{
    if (!m_device || !mayOperate())
        return;
    if (m_device->IsVirtualDevice) {
        if (m_owner)
            emit m_owner->modifyVirtualDevRequest();
        return;
    }
    TQDevice* device = m_device;
    // Taken before the dialog opens, as the status may change while its modal loop runs.
    const TQDevice::STATUS before = device->devStatus();
    auto* content = new Widget_Device_Add(device, nullptr, Widget_Device_Add::SingleDevice);
    content->setDefaultFouce();
    QPointer<TQDevice> alive(device);
    Widget_Device_Items* owner = m_owner;
    QObject* result = nullptr;
    const int code = DeviceDialogs::run(content, LoadStringFromID(983), &result);
    auto* copy = qobject_cast<TQDevice*>(result);
    // The item may have left the list meanwhile: it is looked up again.
    Widget_Device_Item* self = owner && alive ? owner->holdsItemOf(this, device) : nullptr;
    if (code != ResultAccepted || !copy || !self) {
        delete copy;
        return;
    }
    // The button stays on only if the device was online and its login is unchanged: a new name
    // alone keeps it, a new password switches it off until loginSuccessful arrives. followLogin
    // runs before modifyDevice, so a login that follows from the change is not missed.
    if (!mayConfigure(device)) {
        m_remoteEnabled = false;
    } else if (before != TQDevice::DEV_ONLINE || copy->User != device->User || copy->Password != device->Password) {
        m_remoteEnabled = false;
        followLogin();
    } else {
        m_remoteEnabled = true;
    }
    changed();
    Model_ServiceLocator::getDevices()->modifyDevice(*copy);
    delete copy;
}

void Widget_Device_Item::deviceRemoteConfig()
{
    if (!m_device || m_device->IsVirtualDevice || !mayConfigure(m_device))
        return;
    TQDevice* device = m_device;
    if (device->devStatus() != TQDevice::DEV_ONLINE) {
        Msg() << LoadStringFromID(984);
        return;
    }
    // In this state the operator is sent through a password change first, and the remote
    // configuration is not opened in the same call.
    if (device->m_passwordState == 1) {
        TQDevice* copy = TQSeam<DevicePasswordChange>::one().change(device, LoadStringFromID(985));
        if (!copy) {
            Msg() << LoadStringFromID(987);
            return;
        }
        Msg() << LoadStringFromID(986);
        // The new settings are stored only if the device is still in the model's list; the look-up
        // compares pointers. The copy is freed either way.
        if (Model_ServiceLocator::getDevices()->toDeviceList().contains(device))
            Model_ServiceLocator::getDevices()->modifyDevice(*copy);
        delete copy;
        return;
    }
    DeviceDialogs::runRemoteConfig(device);
}

// The old members go before the edited ones come in, and updateItem runs last because it takes the
// row count and the states from the new set.
void Widget_Device_Item::UpdateVirtualChannels(TQDevice* edited)
{
    if (!m_device || !edited)
        return;
    m_device->DelVirtualChannels();
    m_device->AddVirtualChannels(edited);
    if (m_device->VirtualNameChanged)
        m_device->ModifyVirtualDevName();
    updateItem();
}

// Sets only the rows that belong to real. Other members are asked just until one connected channel
// is known, which is enough for the status. With members A1, B1 and A2 and real being A, both A
// rows are set, and B1 is asked only if A1 was off.
void Widget_Device_Item::updateVirtualDeviceIcon(TQDevice* real)
{
    if (!m_device || !real)
        return;
    const QList<TQVirtualChannel*> members = m_device->GetVirtualChsList();
    int connected = 0;
    for (int i = 0; i < members.size(); ++i) {
        TQVirtualChannel* m = members.at(i);
        if (!m->RealDevice)
            continue;
        if (m->RealDevice == real) {
            const bool on = channelConnected(real, m->ChannelNo, {DeviceKind::IpChannelRecorder});
            connected += on ? 1 : 0;
            if (i < rowCount())
                setRowState(i, on);
        } else if (connected == 0) {
            connected = channelConnected(m->RealDevice, m->ChannelNo, {DeviceKind::IpChannelRecorder}) ? 1 : 0;
        }
    }
    // A virtual device without members keeps its status.
    if (!members.isEmpty())
        m_device->setDevStatus(connected > 0 ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
    setStateIcon(m_device);
    changed();
}

// Returns true when as many members were marked as the device has channels; nothing is removed
// then, and the marks stay set for the caller. With 4 channels, 2 matches are removed here and
// give false, while 4 matches give true. No match gives false and changes nothing.
bool Widget_Device_Item::deleteVirtualChannels(const QList<TQDevice*>& devices, const QList<qint64>& ids)
{
    if (!m_device)
        return false;
    const QList<TQVirtualChannel*> members = m_device->GetVirtualChsList();
    int marked = 0;
    for (int i = 0; i < members.size(); ++i) {
        const TQVirtualChannel* m = members.at(i);
        // Compared, never read: a listed device may be freed already.
        const bool gone = (m->RealDevice && devices.contains(m->RealDevice)) || ids.contains(m->RealDeviceID);
        if (gone) {
            // Members are only marked inside the loop and removed together after it, so index i
            // keeps pointing at the same member.
            m_device->SetVirtualChDelFlag(i, true);
            ++marked;
        }
    }
    if (marked == 0)
        return false;
    if (marked == int(m_device->ChannelNum))
        return true;
    m_device->DelVirtualChannels();
    updateItem();
    return false;
}
