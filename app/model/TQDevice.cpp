#include "TQDevice.h"

#include "TQDeviceHub.h"
#include "TQDeviceTable.h"

#include <CXmlLanguage.h>
#include <TQSeam.h>

#include <QTQAdapter.h>

#include <QNetworkReply>

namespace {

// Playback statuses the device acts on: it has begun to play back on its
// own screen, or to format a disk.
enum PlayCode {
    RecordPlayDevicePlayback = 306,
    RecordPlayHDDFormat = 307,
};

} // namespace

TQDevice::TQDevice(TQModel_Base* parent)
    : TQModel_Base(DeviceType, parent)
{
    ID = -1;
}

TQDevice::TQDevice(const TQDevice& other)
    : TQDevice(static_cast<TQModel_Base*>(nullptr))
{
    InitDevice(other);
}

TQDevice::~TQDevice()
{
    // The session goes first: its network thread reports to the parts below.
    m_session.end();
}

TQDevice& TQDevice::operator=(const TQDevice& other)
{
    if (this != &other)
        InitDevice(other);
    return *this;
}

void TQDevice::InitDevice(const TQDevice& other)
{
    ID = other.ID;
    Name = other.Name;
    Address = other.Address;
    DeviceID = other.DeviceID;
    IDType = other.IDType;
    Port = other.Port;
    User = other.User;
    Password = other.Password;
    ChannelNum = other.ChannelNum;
    m_session.copyFrom(other.m_session);
    SearchText = other.SearchText;
    FactoryType = other.FactoryType;
    m_capability12 = other.m_capability12;
    m_capability21 = other.m_capability21;
    m_capability22 = other.m_capability22;
    m_ftpUpgradeCapable = other.m_ftpUpgradeCapable;
    IsVirtualDevice = other.IsVirtualDevice;
    VirtualDelFlag = other.VirtualDelFlag;
    VirtualNameChanged = other.VirtualNameChanged;
    VirtualCapacity = other.VirtualCapacity;
    VirtualPendingName = other.VirtualPendingName;
    IDServer = other.IDServer;
    m_virtual.copyFrom(other.m_virtual);
    // After the session: the channel records follow the kind it copied.
    m_reports.copyFrom(other.m_reports);
}

void TQDevice::emitDestroyedSingal()
{
    emit destroyedRequest(this);
}

QString TQDevice::stateEnumToString() const
{
    switch (devStatus()) {
    case DEV_ONLINE: return LoadStringFromID(435);
    case DEV_OFFLINE: return LoadStringFromID(436);
    case DEV_CONNECTING: return LoadStringFromID(437);
    }
    return QString();
}

void TQDevice::updateChlNum()
{
    TQDeviceTable table;
    if (table.modifyDevice(this) == TQDeviceTable::Stored)
        emit updataChannelNum(hasZeroChannel() ? -2 : int(ChannelNum));
}

void TQDevice::GetJsonDate(QNetworkReply* reply)
{
    if (!reply)
        return;
    m_httpReply = reply->readAll();
    reply->deleteLater();
}

// Statuses and reports that the connection's network thread posts to the
// device go to the part they concern.
void TQDevice::customEvent(QEvent* event)
{
    TQDeviceHub& hub = TQSeam<TQDeviceHub>::one();
    switch (int(event->type())) {
    case int(QTQEvent::ConnectStatus): {
        auto* e = static_cast<QConnectEvent*>(event);
        // A status queued by a connection that logout() already stopped
        // must not move a device that has no session any more.
        if (!e->user() || !m_session.handle())
            return;
        m_session.onConnectStatus(e->code());
        return;
    }
    case int(QTQEvent::Alarm): {
        auto* e = static_cast<QAlaramEvent*>(event);
        if (e->user())
            m_reports.onReport(e);
        return;
    }
    case int(QTQEvent::PlaybackStatus): {
        auto* e = static_cast<QPlayEvent*>(event);
        if (!e->user())
            return;
        if (e->code() == RecordPlayHDDFormat)
            hub.StopDownloadAndPlayback();
        else if (e->code() == RecordPlayDevicePlayback)
            hub.turnoffPreviewAndPlayback(this);
        return;
    }
    default:
        TQModel_Base::customEvent(event);
    }
}
