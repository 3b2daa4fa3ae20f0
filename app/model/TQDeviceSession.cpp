/*
 * Opens, follows and closes one device's connection through the network adapter. start() gets a
 * handle from connect(), the library's status codes arrive in onConnectStatus(), and a successful
 * login reads the login reply, corrects the channel count and asks for channel state before it is
 * announced. logout() and end() close the call gate and cancel the media port query before they
 * stop a connection. m_ownsSession tells a handle opened here, which must be stopped here, from
 * one taken over by copyFrom(), which is just read.
 */
#include "TQDeviceSession.h"

#include "TQDevice.h"
#include "TQDeviceAdapter.h"
#include "TQDeviceHub.h"
#include "TQDeviceKind.h"
#include "TQDeviceReports.h"
#include "TQDeviceSessionHooks.h"
#include "TQDeviceTable.h"
#include "TQIdServer.h"
#include "TQMediaPortRequest.h"

#include <CXmlLanguage.h>
#include <Model_MsgHelper.h>
#include <Model_ServiceLocator.h>
#include <TQAppSettings.h>
#include <TQSeam.h>

#include <QTQAdapter.h>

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

// Time from a login to the timer's call of LoginTimeOut, unless channelsSettled() stops the timer
// sooner.
constexpr int LoginSettleMs = 1000;

TQAppSettings* sessionSettings()
{
    return Model_ServiceLocator::getSettings();
}

TQDeviceHub* sessionHub()
{
    return &TQSeam<TQDeviceHub>::one();
}

} // namespace

TQDeviceSession::TQDeviceSession(TQDevice& device, TQDeviceReports& reports)
    : m_device(device),
      m_reports(reports),
      m_adapter(&TQSeam<TQDeviceAdapter>::one()),
      m_loginTimer(new QTimer(&device))
{
    QObject::connect(m_loginTimer, &QTimer::timeout, &device, &TQDevice::LoginTimeOut);
}

void TQDeviceSession::end()
{
    // Comes before the stop, so that no call of another thread is still inside the connection when
    // its handle goes.
    m_callGate->closeAndWait();
    if (m_mediaPort)
        m_mediaPort->cancel();
    // The connection's network thread posts its statuses and reports to the
    // device, also while it is still connecting or reconnecting (when the
    // device counts as offline and logout() leaves it alone): it is stopped,
    // and its thread joined, before the device goes. A copy's handle is its
    // original's session, which goes on.
    if (!m_device.IsVirtualDevice && m_handle && m_ownsSession)
        stopOwned();
    m_handle = nullptr;
    m_ownsSession = false;
}

void TQDeviceSession::stopOwned()
{
    // The talk is stopped while the handle passed with it still belongs to a running connection.
    if (_TQ_DUALTALk_* talk = takeDualtalk())
        m_adapter->StopDualtalk(m_handle, talk);
    m_adapter->ConnectionStop(m_handle);
}

void TQDeviceSession::copyFrom(const TQDeviceSession& other)
{
    // A session of its own is kept; otherwise the other's status and handle
    // are taken to read, never to stop.
    if (!m_ownsSession) {
        m_status = other.m_status;
        m_handle = other.m_handle;
    }
    // These are taken even when this device keeps a session of its own.
    m_hasZeroChannel = other.m_hasZeroChannel;
    std::memcpy(m_remoteRight, other.m_remoteRight, sizeof m_remoteRight);
    m_devKind = other.m_devKind;
}

bool TQDeviceSession::holdDualtalk(_TQ_DUALTALk_* talk)
{
    // The exchange succeeds just when no talk is held, so of two callers at once one gets true. On
    // false, also for a null talk, nothing was stored and the caller still has its talk.
    _TQ_DUALTALk_* none = nullptr;
    return talk && m_curDualtalk.compare_exchange_strong(none, talk);
}

void TQDeviceSession::showMessage(const QString& text)
{
    Msg() << text;
}

// ---- login and status -------------------------------------------------------

void TQDeviceSession::login()
{
    if (m_status == TQDevice::DEV_ONLINE || m_device.IsVirtualDevice)
        return;
    start();
}

void TQDeviceSession::start()
{
    // Alarm reports are left off here and subscribed in onLoginSuccess(); the last argument lets
    // the library reconnect by itself.
    m_handle = connect(&m_device, &m_device, 0, 1);
    m_ownsSession = m_handle != nullptr;
    m_callGate->open(m_handle);
    setStatus(TQDevice::DEV_CONNECTING);
    // Lets refuseLogin() show its message once for this new attempt.
    m_failNotice = true;
    sessionHub()->updataDevModelDevState(&m_device, false);
}

void* TQDeviceSession::connect(QObject* receiver, void* user, int alarmSubscribe, int autoReconnect)
{
    TQDevice& d = m_device;
    // p holds bare pointers into these arrays, so they have to live until ConnectionStartEx()
    // returns.
    const QByteArray address = d.Address.toUtf8();
    const QByteArray userName = d.User.toUtf8();
    const QByteArray password = d.Password.toUtf8();
    TQAppSettings* s = sessionSettings();

    QByteArray idServer;
    if (d.IDType == 1) {
        // An empty server is worked out from the address and stored in the device, so later
        // connects reuse it.
        if (d.IDServer.isEmpty())
            d.IDServer = TQIdServer::forAddress(d.Address, s->bool_support_company_Tavol);
        idServer = d.IDServer.toLatin1();
    }

    QTQNetConnectionParamEx p{};
    p.host = address.constData();
    p.port = d.Port;
    p.userName = userName.constData();
    p.password = password.constData();
    p.autoReconnect = uint8_t(autoReconnect);
    p.alarmSubscribe = uint8_t(alarmSubscribe);
    p.user = user;
    p.receiver = receiver;
    p.loginType = uint32_t(d.IDType);
    p.idServer = d.IDType == 1 ? idServer.constData() : nullptr;
    p.loginOptionA = s->bool_support_company_VYQ ? 1 : 0;
    // The first flag that is set wins. With both the first and second set, loginOptionB is 3 while
    // loginOptionA is still 1.
    p.loginOptionB = s->bool_support_company_VANTRIKS ? 3
                     : s->bool_support_company_VYQ ? 2
                     : s->bool_support_company_BOMRIK ? 4
                                                      : 0;
    return m_adapter->ConnectionStartEx(d.FactoryType, &p);
}

void TQDeviceSession::logout(bool flag)
{
    if (m_status == TQDevice::DEV_OFFLINE)
        return;
    sessionHub()->prepareLogoutDev(&m_device);
    if (!m_device.IsVirtualDevice && m_handle) {
        // The device page's parameter read and the round trips of other
        // threads run inside this connection.
        m_callGate->closeAndWait();
        if (m_mediaPort)
            m_mediaPort->cancel();
        // A copy lets go of its original's session without stopping it.
        if (m_ownsSession)
            stopOwned();
        m_ownsSession = false;
        // What the last login reply said of the device no longer holds; correctChannelNum() sets
        // it anew at the next login.
        m_devKind = 0;
        m_device.m_capability12 = false;
        m_device.m_capability21 = false;
        m_reports.releaseChannelInfo();
        m_handle = nullptr;
    }
    setStatus(TQDevice::DEV_OFFLINE);
    sessionHub()->updateGroupDevStatus(&m_device);
    sessionHub()->updataDevModelDevState(&m_device, flag);
    sessionHub()->UpdateFtpUpgradeStatus(&m_device, 0, 0, true);
    m_device.ClearHashInAnalysis();
}

void TQDeviceSession::logoutRemote(void* handle)
{
    // The handle may belong to another connection; then this session's gate and media port query
    // are left alone.
    if (handle == m_handle)
        m_callGate->closeAndWait();
    if (m_mediaPort && handle == m_handle)
        m_mediaPort->cancel();
    m_adapter->ConnectionStop(handle);
    m_devKind = 0;
    m_device.m_capability12 = false;
    m_device.m_capability21 = false;
    m_reports.releaseChannelInfo();
}

void TQDeviceSession::forgetBorrowedHandle()
{
    // A handle of its own is kept, because logout() or end() still needs it to stop the
    // connection.
    if (m_ownsSession)
        return;
    m_handle = nullptr;
}

void TQDeviceSession::setStatus(int status)
{
    if (m_status == status)
        return;
    m_status = status;
    if (status != TQDevice::DEV_ONLINE)
        return;
    TQAppSettings* s = sessionSettings();
    // Under either of these settings, a device using the default password gets m_passwordState 1
    // if its reply has administrator() set. The reply is a local one, so m_loginRsp stays
    // unchanged, though getDevinfo() refreshes m_remoteRight.
    if (!s->bool_support_company_Tivok && !s->bool_support_company_Qelu)
        return;
    if (m_device.Password != s->deviceDefaultPassword.value())
        return;
    TQLoginReply reply;
    if (getDevinfo(m_handle, reply.rsp()) == 0 && reply.administrator() != 0)
        m_device.m_passwordState = 1;
}

int TQDeviceSession::getDevinfo(void* handle, LoginRsp* reply)
{
    if (!reply)
        return 1;
    const int result = m_adapter->GetDevInfo(handle, reply, TQLoginReply::Size);
    // 0 means success. On failure the rights of the last good reply stay in place.
    if (result == 0)
        std::memcpy(m_remoteRight, reinterpret_cast<const unsigned char*>(reply) + TQLoginReply::RightOffset,
                    sizeof m_remoteRight);
    return result;
}

void TQDeviceSession::flagOff()
{
    if (m_devKind == DeviceKind::IpChannelRecorder)
        m_reports.clearConnectStates();
    // A device that is already connecting just repeats the signal. From another status it goes
    // back to connecting, and the hub is told as well.
    if (m_status == TQDevice::DEV_CONNECTING) {
        emit m_device.loginSuccessful(false);
        return;
    }
    setStatus(TQDevice::DEV_CONNECTING);
    emit m_device.loginSuccessful(false);
    sessionHub()->updataDevModelDevState(&m_device, false);
}

void TQDeviceSession::correctChannelNum()
{
    TQDevice& d = m_device;
    m_devKind = m_loginRsp.deviceKind();
    d.m_capability12 = m_loginRsp.capabilityBit(12);
    d.m_capability21 = m_loginRsp.capabilityBit(21);
    d.m_capability22 = m_loginRsp.capabilityBit(22);
    d.m_ftpUpgradeCapable = m_loginRsp.capabilityBit(30) && m_loginRsp.administrator() != 0;
    m_hasZeroChannel = m_loginRsp.hasZeroChannel();

    int count = m_loginRsp.channelCount();
    // The zero channel counts as one more: a reply of 16 channels becomes 17. It is written back
    // so that later readers of the reply see the same count.
    if (m_hasZeroChannel) {
        ++count;
        m_loginRsp.setChannelCount(static_cast<unsigned char>(count));
    }
    // A count of 0 leaves the stored number alone. Once the row is stored, a drop from 16 to 8
    // emits 8, while a rise from 8 to 16 emits -2.
    if (count != 0 && quint32(count) != d.ChannelNum) {
        const quint32 old = d.ChannelNum;
        d.ChannelNum = quint32(count);
        TQDeviceTable table;
        if (table.modifyDevice(&d) == TQDeviceTable::Stored)
            emit d.updataChannelNum(quint32(count) < old ? count : -2);
    }
    // A device that came back with another channel count gets records of the
    // new count: reports index them by the device's channels.
    if (DeviceKind::keepsChannelRecords(m_devKind)
        && (!m_reports.hasChannelInfo() || m_reports.channelInfoCount() != int(d.ChannelNum)))
        m_reports.allocChannelInfo(int(d.ChannelNum));
    // Sized before the requests go out, since onLastRecords() drops the data while this buffer is
    // empty.
    m_reports.resetLastRecords(int(d.ChannelNum));
    m_reports.sendChstatusReq(1);
    if (d.m_capability22 && m_handle) {
        m_adapter->SimpleCmd(m_handle, 612, 890, nullptr, 0);
        m_adapter->SimpleCmd(m_handle, 613, 890, nullptr, 0);
    }
}

void TQDeviceSession::getCGIInfo()
{
    // Created at the first camera login and reused afterwards, so the signals are connected once
    // and a reply is not handled twice.
    if (!m_mediaPort) {
        m_mediaPort = new TQMediaPortRequest(m_adapter, &m_device);
        QObject::connect(m_mediaPort->manager(), &QNetworkAccessManager::finished, &m_device,
                         &TQDevice::replyFinished);
        QObject::connect(m_mediaPort, &TQMediaPortRequest::queryFailed, &m_device, [this] {
            m_device.m_sdcardPageShow = -1;
            m_device.m_langHasCHS = false;
        });
    }
    m_mediaPort->start(m_handle, m_device.Address);
}

void TQDeviceSession::onDevicePageReply(QNetworkReply* reply)
{
    if (!reply)
        return;
    int sdcard = -1;
    bool chs = false;
    if (reply->error() == QNetworkReply::NoError)
        TQMediaPortRequest::parse(reply->readAll(), &sdcard, &chs);
    // The receiver has to free a network reply, and not directly inside a slot of its finished
    // signal.
    reply->deleteLater();
    m_device.m_sdcardPageShow = sdcard;
    m_device.m_langHasCHS = chs;
}

bool TQDeviceSession::channelsNoticePending() const
{
    return m_loginTimer->isActive();
}

void TQDeviceSession::channelsSettled()
{
    sessionHub()->emitLoginSuccessByChannel(&m_device);
    // A QTimer repeats by default, so it would go on firing each second after the channels have
    // settled.
    m_loginTimer->stop();
}

void TQDeviceSession::relayOffline()
{
    logout(false);
    if (m_status != TQDevice::DEV_ONLINE && !m_device.IsVirtualDevice)
        start();
    showMessage(QStringLiteral("Device is Offline(in Relay Mode),retry to connect."));
}

// ---- what the network library says -----------------------------------------

void TQDeviceSession::onConnectStatus(int code)
{
    switch (code) {
    case LoginSuccess:
        // Returns at once because onLoginSuccess() updates the group status itself.
        onLoginSuccess();
        return;
    case LoginNoUserName:
        refuseLogin(439);
        break;
    case LoginPasswordError:
        // If a default password was noted, the first password error just clears the mark; the next
        // one is refused with a message.
        if (m_device.m_passwordState != 0)
            m_device.m_passwordState = 0;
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
        if (sessionSettings()->bool_support_company_Jorvek) {
            // Bits 17 to 20 are tested together. Capability 0x28000 has bits 15 and 17, so the
            // message is shown; 0x8000 has bit 15 alone, so it is not, unless bit 5 is set.
            // Without the message the group update is skipped too, but m_lastMessage is already
            // set.
            const bool anyOf17to20 = (m_loginRsp.capability() >> 17) & 0xF;
            const bool show = m_loginRsp.capabilityBit(5)
                              || (m_loginRsp.capabilityBit(15) && anyOf17to20);
            if (!show)
                return;
        }
        showMessage(m_device.Name + m_lastMessage);
        break;
    }
    case LoginRefused109:
        showMessage(m_device.Name + LoadStringFromID(443));
        m_lastMessage = LoadStringFromID(443);
        break;
    case LoginUserDisable:
        showMessage(m_device.Name + QStringLiteral("User Does Not Exist!"));
        break;
    case P2PRelay:
        m_device.m_p2pRelay = true;
        showMessage(QStringLiteral("P2P Relay Model Login Success !"));
        break;
    default:
        break;
    }
    sessionHub()->updateGroupDevStatus(&m_device);
}

void TQDeviceSession::onLoginSuccess()
{
    m_tellUnreachable = false;
    // Has to come first: the steps below read m_loginRsp. Without a reply the login is given up.
    if (getDevinfo(m_handle, m_loginRsp.rsp()) != 0) {
        logout(false);
        return;
    }
    if (m_loginRsp.recordFileType())
        sessionSettings()->bool_support_record_type = true;
    m_adapter->AlarmSubscribe(m_handle, 1);

    setStatus(TQDevice::DEV_ONLINE);
    m_failNotice = true;
    correctChannelNum();
    // Sent after correctChannelNum(), so listeners find the new channel count and records.
    emit m_device.loginSuccessful(true);
    sessionHub()->updataDevModelDevState(&m_device, false);
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) { h.SetDeviceOnLine(&m_device); });

    m_loginTimer->start(LoginSettleMs);
    if (m_devKind == DeviceKind::IpCamera)
        getCGIInfo();
    m_lastMessage.clear();
    sessionHub()->updateGroupDevStatus(&m_device);
}

void TQDeviceSession::refuseLogin(int text)
{
    m_tellUnreachable = false;
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) {
        h.processDelRealDev(&m_device);
        h.stopLocalRecordingChannelsForModDev(&m_device);
    });
    setStatus(TQDevice::DEV_OFFLINE);
    flagOff();
    // The library keeps retrying, and each refusal would show the message again. start() and a
    // successful login arm it anew.
    if (m_failNotice) {
        m_lastMessage = LoadStringFromID(text);
        showMessage(m_device.Name + m_lastMessage);
        m_failNotice = false;
    }
}

void TQDeviceSession::connectionFailed()
{
    // A device the operator has just added with a wrong address or port
    // would otherwise sit in the tree with no word why; later losses are
    // the network library's to retry, unannounced.
    if (m_tellUnreachable) {
        m_tellUnreachable = false;
        m_lastMessage = LoadStringFromID(4792);
        showMessage(m_device.Name + m_lastMessage);
    }
    flagOff();
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) { h.SetDeviceOffLine(&m_device); });
    sessionHub()->UpdateFtpUpgradeStatus(&m_device, 0, 0, true);
}

void TQDeviceSession::refuseNoRight()
{
    TQSeam<TQDeviceSessionHooks>::each([this](TQDeviceSessionHooks& h) {
        h.processDelRealDev(&m_device);
        h.stopLocalRecordingChannelsForModDev(&m_device);
    });
    // If a hook offers the recording schedule's mutex, it is held during the logout and released
    // before the message is shown. Without one, the logout runs unlocked.
    if (QMutex* m = TQSeam<TQDeviceSessionHooks>::first([](TQDeviceSessionHooks& h) { return h.recordScheduleMutex(); })) {
        QMutexLocker lock(m);
        logout(false);
    } else {
        logout(false);
    }
    setStatus(TQDevice::DEV_OFFLINE);
    m_handle = nullptr;
    flagOff();
    m_lastMessage = LoadStringFromID(441);
    showMessage(m_device.Name + m_lastMessage);
}
