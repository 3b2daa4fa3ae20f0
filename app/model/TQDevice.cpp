#include "TQDevice.h"

#include "TQDeviceAdapter.h"
#include "TQDeviceHub.h"
#include "TQDeviceKind.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQIdServer.h"
#include "TQMediaPortRequest.h"
#include "TQVirtualChannel.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

#include <QTQAdapter.h>

#include <QDebug>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <cstring>

namespace {

// Network-library status codes the session acts on.
enum ConnectCode {
    ConnectFail = 2,
    LoginSuccess = 101,
    LoginNoUserName = 103,
    LoginPasswordError = 104,
    LoginFail = 105,
    LoginNoRight = 106,
    OverMaxUser = 108,
    LoginRefused109 = 109,
    LoginUserDisable = 110,
    P2PRelay = 122,
};

// Playback statuses the session acts on: the device has begun to play back
// on its own screen, or to format a disk.
enum PlayCode {
    RecordPlayDevicePlayback = 306,
    RecordPlayHDDFormat = 307,
};

constexpr int LoginSettleMs = 1000;

TQAppSettings* settings()
{
    return Model_ServiceLocator::getSettings();
}


} // namespace

TQDevice::TQDevice(TQModel_Base* parent)
    : TQModel_Base(DeviceType, parent),
      m_adapter(&TQSeam<TQDeviceAdapter>::one()),
      m_loginTimer(new QTimer(this))
{
    ID = -1;
    connect(m_loginTimer, &QTimer::timeout, this, &TQDevice::LoginTimeOut);
}

TQDevice::TQDevice(const TQDevice& other)
    : TQDevice(static_cast<TQModel_Base*>(nullptr))
{
    InitDevice(other);
}

TQDevice::~TQDevice()
{
    m_callGate->closeAndWait();
    if (m_mediaPort)
        m_mediaPort->cancel();
    // The connection's network thread posts its statuses and reports to this
    // object, also while it is still connecting or reconnecting (when the
    // device counts as offline and logout() leaves it alone): it is stopped,
    // and its thread joined, before the object goes. A copy's handle is its
    // original's session, which goes on.
    if (!IsVirtualDevice && m_handle && m_ownsSession) {
        if (_TQ_DUALTALk_* talk = takeDualtalk())
            m_adapter->StopDualtalk(m_handle, talk);
        m_adapter->ConnectionStop(m_handle);
    }
    m_handle = nullptr;
    m_ownsSession = false;
    releaseChannelInfo();
    m_lastRecords.clear();
    for (TQVirtualChannel* m : qAsConst(m_virtualChs)) {
        m->setParent(nullptr);
        delete m;
    }
    m_virtualChs.clear();
    ClearHashInAnalysis();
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
    // An object with a session of its own keeps it; another takes the
    // other's status and handle to read, never to stop.
    if (!m_ownsSession) {
        m_status = other.m_status;
        m_handle = other.m_handle;
    }
    m_hasZeroChannel = other.m_hasZeroChannel;
    SearchText = other.SearchText;
    FactoryType = other.FactoryType;
    m_alarmSubscribers = other.m_alarmSubscribers;
    std::memcpy(m_remoteRight, other.m_remoteRight, sizeof m_remoteRight);
    m_devKind = other.m_devKind;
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
    m_lastUpgradeProgress = -1;

    if (m_virtualChs.size() != other.m_virtualChs.size()) {
        for (TQVirtualChannel* m : qAsConst(m_virtualChs)) {
            m->setParent(nullptr);
            delete m;
        }
        m_virtualChs.clear();
        for (int i = 0; i < other.m_virtualChs.size(); ++i)
            m_virtualChs.append(new TQVirtualChannel);
    }
    for (int i = 0; i < m_virtualChs.size(); ++i)
        *m_virtualChs[i] = *other.m_virtualChs[i];

    // The kind was copied above, so "this device's kind" is the other's.
    if (m_chnInfo && DeviceKind::keepsChannelRecords(m_devKind)) {
        if (!other.m_chnInfo) {
            releaseChannelInfo();
        } else {
            if (m_chnInfoCount != other.m_chnInfoCount)
                allocChannelInfo(other.m_chnInfoCount);
            std::memcpy(m_chnInfo.get(), other.m_chnInfo.get(),
                        size_t(m_chnInfoCount) * sizeof(DevChnInfo));
        }
    }
}

bool TQDevice::holdDualtalk(_TQ_DUALTALk_* talk)
{
    _TQ_DUALTALk_* none = nullptr;
    return talk && m_curDualtalk.compare_exchange_strong(none, talk);
}

void TQDevice::emitDestroyedSingal()
{
    emit destroyedRequest(this);
}

QString TQDevice::stateEnumToString() const
{
    switch (m_status) {
    case DEV_ONLINE: return LoadStringFromID(435);
    case DEV_OFFLINE: return LoadStringFromID(436);
    case DEV_CONNECTING: return LoadStringFromID(437);
    }
    return QString();
}

TQDeviceHub* TQDevice::hub() const
{
    return &TQSeam<TQDeviceHub>::one();
}

void TQDevice::showMessage(const QString& text)
{
    Msg() << text;
}

// ---- login and status -------------------------------------------------------

void TQDevice::login()
{
    if (m_status == DEV_ONLINE || IsVirtualDevice)
        return;
    startSession();
}

void TQDevice::startSession()
{
    TQdevLogInParameter parameter;
    parameter.receiver = this;
    parameter.user = this;
    parameter.alarmSubscribe = 0;
    parameter.autoReconnect = 1;
    m_handle = loginRemoteDevice(parameter);
    m_ownsSession = m_handle != nullptr;
    m_callGate->open(m_handle);
    setDevStatus(DEV_CONNECTING);
    m_failNotice = true;
    hub()->updataDevModelDevState(this, false);
}

void* TQDevice::loginRemoteDevice(TQdevLogInParameter& parameter)
{
    const QByteArray address = Address.toUtf8();
    const QByteArray user = User.toUtf8();
    const QByteArray password = Password.toUtf8();
    TQAppSettings* s = settings();

    QByteArray idServer;
    if (IDType == 1) {
        if (IDServer.isEmpty())
            IDServer = TQIdServer::forAddress(Address, s->bool_support_company_Tavol);
        idServer = IDServer.toLatin1();
    }

    QTQNetConnectionParamEx p{};
    p.host = address.constData();
    p.port = Port;
    p.userName = user.constData();
    p.password = password.constData();
    p.autoReconnect = uint8_t(parameter.autoReconnect);
    p.alarmSubscribe = uint8_t(parameter.alarmSubscribe);
    p.user = parameter.user;
    p.receiver = parameter.receiver;
    p.loginType = uint32_t(IDType);
    p.idServer = IDType == 1 ? idServer.constData() : nullptr;
    p.loginOptionA = s->bool_support_company_VYQ ? 1 : 0;
    p.loginOptionB = s->bool_support_company_VANTRIKS ? 3
                     : s->bool_support_company_VYQ ? 2
                     : s->bool_support_company_BOMRIK ? 4
                                                      : 0;
    return m_adapter->ConnectionStartEx(FactoryType, &p);
}

void TQDevice::logout(bool flag)
{
    if (m_status == DEV_OFFLINE)
        return;
    hub()->prepareLogoutDev(this);
    if (!IsVirtualDevice && m_handle) {
        // The device page's parameter read and the round trips of other
        // threads run inside this connection.
        m_callGate->closeAndWait();
        if (m_mediaPort)
            m_mediaPort->cancel();
        // A copy lets go of its original's session without stopping it.
        if (m_ownsSession) {
            if (_TQ_DUALTALk_* talk = takeDualtalk())
                m_adapter->StopDualtalk(m_handle, talk);
            m_adapter->ConnectionStop(m_handle);
        }
        m_ownsSession = false;
        m_devKind = 0;
        m_capability12 = false;
        m_capability21 = false;
        releaseChannelInfo();
        m_handle = nullptr;
    }
    setDevStatus(DEV_OFFLINE);
    hub()->updateGroupDevStatus(this);
    hub()->updataDevModelDevState(this, flag);
    hub()->UpdateFtpUpgradeStatus(this, 0, 0, true);
    ClearHashInAnalysis();
}

void TQDevice::logoutRemoteDevice(void* handle)
{
    if (handle == m_handle)
        m_callGate->closeAndWait();
    if (m_mediaPort && handle == m_handle)
        m_mediaPort->cancel();
    m_adapter->ConnectionStop(handle);
    m_devKind = 0;
    m_capability12 = false;
    m_capability21 = false;
    releaseChannelInfo();
}

void TQDevice::setDevStatus(STATUS status)
{
    if (m_status == status)
        return;
    m_status = status;
    if (status != DEV_ONLINE)
        return;
    TQAppSettings* s = settings();
    if (!s->bool_support_company_Tivok && !s->bool_support_company_Qelu)
        return;
    if (Password != settings()->deviceDefaultPassword.value())
        return;
    TQLoginReply reply;
    if (getDevinfo(m_handle, reply.rsp()) == 0 && reply.administrator() != 0)
        m_passwordState = 1;
}

int TQDevice::getDevinfo(void* handle, LoginRsp* reply)
{
    if (!reply)
        return 1;
    const int result = m_adapter->GetDevInfo(handle, reply, TQLoginReply::Size);
    if (result == 0)
        std::memcpy(m_remoteRight, reinterpret_cast<const unsigned char*>(reply) + TQLoginReply::RightOffset,
                    sizeof m_remoteRight);
    return result;
}

void TQDevice::DeviceFlagOff(TQDevice* device)
{
    if (!device)
        return;
    if (device->m_devKind == DeviceKind::IpChannelRecorder && device->m_chnInfo) {
        for (int i = 0; i < device->m_chnInfoCount; ++i)
            device->m_chnInfo[i].bytes[DevChnInfo::ConnectState] = 0;
    }
    if (device->m_status == DEV_CONNECTING) {
        emit device->loginSuccessful(false);
        return;
    }
    device->setDevStatus(DEV_CONNECTING);
    emit device->loginSuccessful(false);
    device->hub()->updataDevModelDevState(device, false);
}

void TQDevice::correctChannelNum()
{
    m_devKind = m_loginRsp.deviceKind();
    m_capability12 = m_loginRsp.capabilityBit(12);
    m_capability21 = m_loginRsp.capabilityBit(21);
    m_capability22 = m_loginRsp.capabilityBit(22);
    m_ftpUpgradeCapable = m_loginRsp.capabilityBit(30) && m_loginRsp.administrator() != 0;
    m_hasZeroChannel = m_loginRsp.hasZeroChannel();

    int count = m_loginRsp.channelCount();
    if (m_hasZeroChannel) {
        ++count;
        m_loginRsp.setChannelCount(static_cast<unsigned char>(count));
    }
    if (count != 0 && quint32(count) != ChannelNum) {
        const quint32 old = ChannelNum;
        ChannelNum = quint32(count);
        TQDeviceTable table;
        if (table.modifyDevice(this) == TQDeviceTable::Stored)
            emit updataChannelNum(quint32(count) < old ? count : -2);
    }
    // A device that came back with another channel count gets records of the
    // new count: reports index them by the device's channels.
    if (DeviceKind::keepsChannelRecords(m_devKind)
        && (!m_chnInfo || m_chnInfoCount != int(ChannelNum)))
        allocChannelInfo(int(ChannelNum));
    m_lastRecords = QByteArray(int(ChannelNum) * LastRecordSize, '\0');
    sendChstatusReq(1);
    if (m_capability22 && m_handle) {
        m_adapter->SimpleCmd(m_handle, 612, 890, nullptr, 0);
        m_adapter->SimpleCmd(m_handle, 613, 890, nullptr, 0);
    }
}

void TQDevice::updateChlNum()
{
    TQDeviceTable table;
    if (table.modifyDevice(this) == TQDeviceTable::Stored)
        emit updataChannelNum(m_hasZeroChannel ? -2 : int(ChannelNum));
}

void TQDevice::getCGIInfo()
{
    if (!m_mediaPort) {
        m_mediaPort = new TQMediaPortRequest(m_adapter, this);
        connect(m_mediaPort->manager(), &QNetworkAccessManager::finished, this,
                &TQDevice::replyFinished);
        connect(m_mediaPort, &TQMediaPortRequest::queryFailed, this, [this] {
            m_sdcardPageShow = -1;
            m_langHasCHS = false;
        });
    }
    m_mediaPort->start(m_handle, Address);
}

void TQDevice::replyFinished(QNetworkReply* reply)
{
    if (!reply)
        return;
    int sdcard = -1;
    bool chs = false;
    if (reply->error() == QNetworkReply::NoError)
        TQMediaPortRequest::parse(reply->readAll(), &sdcard, &chs);
    reply->deleteLater();
    m_sdcardPageShow = sdcard;
    m_langHasCHS = chs;
}

void TQDevice::GetJsonDate(QNetworkReply* reply)
{
    if (!reply)
        return;
    m_httpReply = reply->readAll();
    reply->deleteLater();
}

void TQDevice::stateChange(TQDevice::DEV_LOGIN_STATE_E state)
{
    m_loginState = state;
}

bool TQDevice::channelsNoticePending() const
{
    return m_loginTimer->isActive();
}

void TQDevice::LoginTimeOut()
{
    hub()->emitLoginSuccessByChannel(this);
    m_loginTimer->stop();
}

void TQDevice::P2PRelaySetOffline()
{
    logout(false);
    if (m_status != DEV_ONLINE && !IsVirtualDevice)
        startSession();
    showMessage(QStringLiteral("Device is Offline(in Relay Mode),retry to connect."));
}

void TQDevice::customEvent(QEvent* event)
{
    switch (int(event->type())) {
    case int(QTQEvent::ConnectStatus): {
        auto* e = static_cast<QConnectEvent*>(event);
        // A status queued by a connection that logout() already stopped
        // must not move a device that has no session any more.
        if (!e->user() || !m_handle)
            return;
        onConnectStatus(e->code());
        return;
    }
    case int(QTQEvent::Alarm): {
        auto* e = static_cast<QAlaramEvent*>(event);
        if (e->user())
            onReport(e);
        return;
    }
    case int(QTQEvent::PlaybackStatus): {
        auto* e = static_cast<QPlayEvent*>(event);
        if (!e->user())
            return;
        if (e->code() == RecordPlayHDDFormat)
            hub()->StopDownloadAndPlayback();
        else if (e->code() == RecordPlayDevicePlayback)
            hub()->turnoffPreviewAndPlayback(this);
        return;
    }
    default:
        TQModel_Base::customEvent(event);
    }
}

void TQDevice::onConnectStatus(int code)
{
    TQAppSettings* s = settings();
    switch (code) {
    case LoginSuccess:
        onLoginSuccess();
        return;
    case LoginNoUserName:
        refuseLogin(439);
        break;
    case LoginPasswordError:
        if (m_passwordState != 0)
            m_passwordState = 0;
        else
            refuseLogin(440);
        break;
    case LoginFail:
    case ConnectFail:
        connectionFailed();
        break;
    case LoginNoRight:
        refuseNoRight();
        break;
    case OverMaxUser: {
        m_lastMessage = LoadStringFromID(442);
        if (s->bool_support_company_Jorvek) {
            const bool anyOf17to20 = (m_loginRsp.capability() >> 17) & 0xF;
            const bool show = m_loginRsp.capabilityBit(5)
                              || (m_loginRsp.capabilityBit(15) && anyOf17to20);
            if (!show)
                return;
        }
        showMessage(Name + m_lastMessage);
        break;
    }
    case LoginRefused109:
        showMessage(Name + LoadStringFromID(443));
        m_lastMessage = LoadStringFromID(443);
        break;
    case LoginUserDisable:
        showMessage(Name + QStringLiteral("User Does Not Exist!"));
        break;
    case P2PRelay:
        m_p2pRelay = true;
        showMessage(QStringLiteral("P2P Relay Model Login Success !"));
        break;
    default:
        break;
    }
    hub()->updateGroupDevStatus(this);
}

void TQDevice::tellIfUnreachable()
{
    m_tellUnreachable = true;
}

void TQDevice::onLoginSuccess()
{
    m_tellUnreachable = false;
    if (getDevinfo(m_handle, m_loginRsp.rsp()) != 0) {
        logout(false);
        return;
    }
    if (m_loginRsp.recordFileType())
        settings()->bool_support_record_type = true;
    m_adapter->AlarmSubscribe(m_handle, 1);

    setDevStatus(DEV_ONLINE);
    m_failNotice = true;
    correctChannelNum();
    emit loginSuccessful(true);
    hub()->updataDevModelDevState(this, false);
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) { h.SetDeviceOnLine(this); });

    m_loginTimer->start(LoginSettleMs);
    if (m_devKind == DeviceKind::IpCamera)
        getCGIInfo();
    m_lastMessage.clear();
    hub()->updateGroupDevStatus(this);
}

void TQDevice::refuseLogin(int text)
{
    m_tellUnreachable = false;
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) {
        h.processDelRealDev(this);
        h.stopLocalRecordingChannelsForModDev(this);
    });
    setDevStatus(DEV_OFFLINE);
    DeviceFlagOff(this);
    if (m_failNotice) {
        m_lastMessage = LoadStringFromID(text);
        showMessage(Name + m_lastMessage);
        m_failNotice = false;
    }
}

void TQDevice::connectionFailed()
{
    // A device the operator has just added with a wrong address or port
    // would otherwise sit in the tree with no word why; later losses are
    // the network library's to retry, unannounced.
    if (m_tellUnreachable) {
        m_tellUnreachable = false;
        m_lastMessage = LoadStringFromID(4792);
        showMessage(Name + m_lastMessage);
    }
    DeviceFlagOff(this);
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) { h.SetDeviceOffLine(this); });
    hub()->UpdateFtpUpgradeStatus(this, 0, 0, true);
}

void TQDevice::refuseNoRight()
{
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) {
        h.processDelRealDev(this);
        h.stopLocalRecordingChannelsForModDev(this);
    });
    if (QMutex* m = TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); })) {
        QMutexLocker lock(m);
        logout(false);
    } else {
        logout(false);
    }
    setDevStatus(DEV_OFFLINE);
    m_handle = nullptr;
    DeviceFlagOff(this);
    m_lastMessage = LoadStringFromID(441);
    showMessage(Name + m_lastMessage);
}
