#include "Widget_Device_Item.h"

#include "DeviceDialogs.h"
#include "DevicePasswordChange.h"
#include "Widget_Device_Add.h"
#include "Widget_Device_Item_TitleBar.h"
#include "Widget_Device_Items.h"
#include "ui_Widget_Device_Item.h"
#include "ui_Widget_Device_Item_TitleBar.h"

#include <CXmlLanguage.h>
#include <Model_IconProvider.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQCurUserRight.h>
#include <TQDevice.h>
#include <TQDeviceKind.h>
#include <TQDevicesModel.h>
#include <TQGroupChannel.h>
#include <TQSeam.h>
#include <TQUsersModel.h>
#include <TQVirtualChannel.h>
#include <TqItemDelegate.h>

#include <QHash>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStyleOption>

namespace {

TQCurUserRight* rights()
{
    return Model_ServiceLocator::getCurUserRight();
}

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

// An icon by name, made once: an icon made from its file decodes the
// picture, and a large system has some 16,000 rows, whose icons change with
// every status report, and three buttons a device. GUI thread only.
QIcon namedIcon(const QString& name)
{
    static QHash<QString, QIcon> made;
    auto it = made.find(name);
    if (it == made.end())
        it = made.insert(name, QIcon(Model_IconProvider::GetByName(name)));
    return *it;
}

QIcon rowIcon(bool connected)
{
    return namedIcon(connected ? QStringLiteral("channel") : QStringLiteral("channel-disconnect"));
}

// A member's row: text 1489, then the real device's name and the channel
// counted from 1. A member whose real device is gone has no name to show.
QString memberText(const TQDevice* real, int channel)
{
    return QStringLiteral("%1(%2_%3)")
        .arg(LoadStringFromID(1489), real ? real->Name : QString(), QString::number(channel + 1));
}

} // namespace

bool Widget_Device_Item::channelConnected(const TQDevice* device, int channel, std::initializer_list<int> kinds)
{
    if (!device)
        return false;
    if (device->hasChannelInfo() && std::find(kinds.begin(), kinds.end(), device->devKind()) != kinds.end())
        return device->channelConnectState(channel) == 2;
    return device->devStatus() == TQDevice::DEV_ONLINE;
}

Widget_Device_Item::Widget_Device_Item(TQDevice* device, QObject* owner, QWidget* parent)
    : QWidget(parent)
    , m_device(device)
    , m_deviceId(device ? device->ID : -1)
    , m_owner(qobject_cast<Widget_Device_Items*>(owner))
    , m_ui(new Ui_Widget_Device_Item)
{
    m_titleBar = new Widget_Device_Item_TitleBar(owner, this);
    m_ui->setupUi(this);
    m_ui->verticalLayout->insertWidget(0, m_titleBar);
    m_ui->verticalLayout->setContentsMargins(2, 2, 2, 2);

    m_modify = m_titleBar->form()->M_pModity;
    m_delete = m_titleBar->form()->M_pDelete;
    m_remote = m_titleBar->form()->m_pControl;
    m_name = m_titleBar->form()->m_pName;
    m_remote->setEnabled(false);
    m_delete->setIcon(namedIcon(QStringLiteral("delete")));
    m_modify->setIcon(namedIcon(QStringLiteral("modify")));
    m_remote->setIcon(namedIcon(QStringLiteral("control")));

    m_channelList = new QListWidget(this);
    m_channelList->setItemDelegate(new TqItemDelegate(m_channelList));
    m_channelList->setObjectName(QStringLiteral("realDevChannelList"));
    m_channelList->setIconSize(QSize(25, 25));
    m_channelList->setSelectionMode(QAbstractItemView::ExtendedSelection);

    updateItem(m_device, true);
    m_channelList->setFixedHeight(int(m_device ? m_device->ChannelNum : 0) * RowHeight);
    m_ui->verticalLayout->insertWidget(1, m_channelList);
    updateNameLabel();

    // Collapsed: only the title bar shows.
    m_channelList->QWidget::hide();
    setFixedHeight(m_titleBar->height());
    devMngForImportDev();

    if (TQUsersModel* users = Model_ServiceLocator::getUsers())
        connect(users, &TQUsersModel::curUserChangeSingal, this, &Widget_Device_Item::curuserChangeRes);
    connect(m_delete, &QPushButton::clicked, this, &Widget_Device_Item::deleteDevice);
    connect(m_modify, &QPushButton::clicked, this, &Widget_Device_Item::modifyDevice);
    connect(m_remote, &QPushButton::clicked, this, &Widget_Device_Item::deviceRemoteConfig);
    connect(m_channelList, &QListWidget::itemClicked, m_titleBar, &Widget_Device_Item_TitleBar::itemClickedResponse);
    if (m_device)
        connect(m_device, &TQModel_Base::destroyedRequest, this, &Widget_Device_Item::deviceDestroyed);
}

Widget_Device_Item::~Widget_Device_Item()
{
    delete m_ui;
}

void Widget_Device_Item::deviceDestroyed()
{
    // Nothing may read the device from here on; the list lets the item go.
    const TQDevice* gone = m_device;
    m_device = nullptr;
    if (m_owner)
        m_owner->forgetItem(this, gone);
}

void Widget_Device_Item::setRow(int row, bool create, const QString& text, bool connected)
{
    QListWidgetItem* r = create ? nullptr : m_channelList->item(row);
    const bool made = !r;
    if (made)
        r = new QListWidgetItem;
    r->setIcon(rowIcon(connected));
    r->setText(text);
    r->setSizeHint(QSize(RowHeight, RowHeight));
    r->setData(Qt::UserRole, connected);
    if (made)
        m_channelList->insertItem(row, r);
}

void Widget_Device_Item::updateItem(TQDevice* device, bool create)
{
    if (!device)
        return;
    const int count = int(device->ChannelNum);
    if (device->IsVirtualDevice) {
        const QList<TQVirtualChannel*> members = device->GetVirtualChsList();
        int connected = 0;
        for (int i = 0; i < count; ++i) {
            TQVirtualChannel* m = i < members.size() ? members.at(i) : nullptr;
            TQDevice* real = m ? m->RealDevice : nullptr;
            const int channel = m ? m->ChannelNo : i;
            const bool on = channelConnected(real, channel, {DeviceKind::IpChannelRecorder});
            connected += on ? 1 : 0;
            setRow(i, create, memberText(real, channel), on);
        }
        if (connected > 0)
            device->setDevStatus(TQDevice::DEV_ONLINE);
    } else {
        for (int i = 0; i < count; ++i) {
            const bool on = channelConnected(device, i, {DeviceKind::IpChannelRecorder, DeviceKind::AnalogIpRecorder});
            // A device with a zero channel counts it as its last channel.
            const int number = device->hasZeroChannel() && i == count - 1 ? 0 : i + 1;
            setRow(i, create, LoadStringFromID(1489) + QString::number(number), on);
        }
    }
    updateNameLabel();
    m_titleBar->setDevStateIcon(device);
}

void Widget_Device_Item::updateNameLabel()
{
    if (m_device)
        m_name->setText(m_device->Name + QLatin1Char('(') + QString::number(m_device->ChannelNum) + QLatin1Char(')'));
}

void Widget_Device_Item::updateItem()
{
    if (!m_device)
        return;
    m_titleBar->setDevStateIcon(m_device);
    const int count = int(m_device->ChannelNum);
    if (count == 0 || count == m_channelList->count()) {
        updateItem(m_device, false);
        return;
    }
    const int h = height();
    const int l = m_channelList->height();
    const int t = m_titleBar->height();
    m_channelList->QWidget::hide();
    m_channelList->clear();
    m_channelList->setIconSize(QSize(25, 25));
    updateItem(m_device, true);
    m_channelList->setFixedHeight(count * RowHeight);
    m_ui->verticalLayout->insertWidget(1, m_channelList);
    updateNameLabel();
    if (h < l + t) {
        setFixedHeight(t);
        m_expanded = false;
    } else {
        setFixedHeight(t + m_channelList->height());
        m_expanded = true;
        m_channelList->QWidget::show();
    }
}

QList<TQGroupChannel*> Widget_Device_Item::getCurrentGroupChannel() const
{
    QList<TQGroupChannel*> channels;
    if (!m_device)
        return channels;
    for (QListWidgetItem* r : m_channelList->selectedItems()) {
        const int row = m_channelList->row(r);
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

void Widget_Device_Item::setCurrentItemSelect(int channel)
{
    m_titleBar->setSelectedColor(channel);
}

void Widget_Device_Item::setDefautColor()
{
    m_titleBar->setSelected(false);
}

void Widget_Device_Item::setChannelListItemUnChecked()
{
    m_channelList->clearSelection();
    m_channelList->setCurrentRow(-1);
}

void Widget_Device_Item::setRemoteByRule()
{
    m_remote->setEnabled(m_device && !m_device->IsVirtualDevice && m_device->devStatus() == TQDevice::DEV_ONLINE
                         && mayConfigure(m_device));
}

void Widget_Device_Item::devMngForImportDev()
{
    const bool operate = mayOperate();
    m_modify->setEnabled(operate);
    m_delete->setEnabled(operate);
    setRemoteByRule();
}

void Widget_Device_Item::curuserChangeRes()
{
    devMngForImportDev();
}

bool Widget_Device_Item::event(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        setRemoteByRule();
    else if (event->type() == QEvent::Leave && m_device)
        disconnect(m_device, &TQDevice::loginSuccessful, this, &Widget_Device_Item::deviceLoginStatus);
    return QWidget::event(event);
}

void Widget_Device_Item::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void Widget_Device_Item::deviceLoginStatus(bool ok)
{
    if (!m_device || m_device->IsVirtualDevice)
        return;
    m_remote->setEnabled(ok && mayConfigure(m_device));
}

void Widget_Device_Item::followLogin()
{
    connect(m_device, &TQDevice::loginSuccessful, this, &Widget_Device_Item::deviceLoginStatus, Qt::UniqueConnection);
}

void Widget_Device_Item::show()
{
    const int h = height(), t = m_titleBar->height(), l = m_channelList->height();
    if (h < t + l)
        setFixedHeight(h + l);
    m_channelList->QWidget::show();
    m_expanded = true;
}

void Widget_Device_Item::hide()
{
    const int h = height(), t = m_titleBar->height(), l = m_channelList->height();
    if (h >= t + l)
        setFixedHeight(h - l);
    m_channelList->QWidget::hide();
    m_expanded = false;
}

void Widget_Device_Item::showDevice()
{
    const int h = height(), t = m_titleBar->height(), l = m_channelList->height();
    if (m_expanded && h >= t + l)
        setFixedHeight(h - l);
    else if (!m_expanded && h < t + l)
        setFixedHeight(h + l);
    m_channelList->setVisible(m_channelList->isHidden());
    m_expanded = !m_expanded;
}

void Widget_Device_Item::deleteDevice()
{
    if (!m_device || !mayOperate())
        return;
    TQDevice* device = m_device;
    if (device->IsVirtualDevice) {
        emit deleteVirtualDeviceRequest(device);
        return;
    }
    // Each question runs a modal loop in which the device or this item may
    // go; after it only what is still there is used.
    QPointer<Widget_Device_Item> self(this);
    if (!DeviceDialogs::confirm(LoadStringFromID(978), LoadStringFromID(979)) || !self || !m_device)
        return;
    if (DeviceDialogs::inUse(device)
        && (!DeviceDialogs::confirm(LoadStringFromID(982), LoadStringFromID(1630)) || !self || !m_device))
        return;
    Widget_Device_Items* owner = m_owner;
    // The list lets this item go (later: its button is still delivering the
    // click); from here on only the kept pointers are used.
    if (owner)
        owner->deleteDeviceResponse(device);
    Model_ServiceLocator::getDevices()->deleteDevices(QList<TQDevice*>{device}, true);
}

void Widget_Device_Item::modifyDevice()
{
    if (!m_device || !mayOperate())
        return;
    if (m_device->IsVirtualDevice) {
        emit modifyVirtualDeviceRequest();
        return;
    }
    const TQDevice::STATUS before = m_device->devStatus();
    auto* content = new Widget_Device_Add(m_device, nullptr, Widget_Device_Add::SingleDevice);
    content->setDefaultFouce();
    QPointer<Widget_Device_Item> self(this);
    QObject* result = nullptr;
    const int code = DeviceDialogs::run(content, LoadStringFromID(983), &result);
    auto* copy = qobject_cast<TQDevice*>(result);
    if (code != ResultAccepted || !copy || !self || !m_device) {
        delete copy;
        return;
    }
    if (!mayConfigure(m_device)) {
        m_remote->setEnabled(false);
    } else if (before != TQDevice::DEV_ONLINE || copy->User != m_device->User || copy->Password != m_device->Password) {
        m_remote->setEnabled(false);
        followLogin();
    } else {
        m_remote->setEnabled(true);
    }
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
    if (device->m_passwordState == 1) {
        TQDevice* copy = TQSeam<DevicePasswordChange>::one().change(device, LoadStringFromID(985));
        if (!copy) {
            Msg() << LoadStringFromID(987);
            return;
        }
        Msg() << LoadStringFromID(986);
        if (Model_ServiceLocator::getDevices()->toDeviceList().contains(device))
            Model_ServiceLocator::getDevices()->modifyDevice(*copy);
        delete copy;
        return;
    }
    DeviceDialogs::runRemoteConfig(device);
}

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
            if (QListWidgetItem* r = m_channelList->item(i)) {
                r->setIcon(rowIcon(on));
                r->setData(Qt::UserRole, on);
                r->setText(memberText(real, m->ChannelNo));
            }
        } else if (connected == 0) {
            connected = channelConnected(m->RealDevice, m->ChannelNo, {DeviceKind::IpChannelRecorder}) ? 1 : 0;
        }
    }
    if (!members.isEmpty())
        m_device->setDevStatus(connected > 0 ? TQDevice::DEV_ONLINE : TQDevice::DEV_OFFLINE);
    m_titleBar->setDevStateIcon(m_device);
}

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
