// One stored device: a row of TDevice held in memory, and the owner of the
// parts that serve it: a real device's network session (TQDeviceSession),
// its reports and channel state (TQDeviceReports) and its analysis geometry
// (TQDeviceAnalysis); a virtual device has no session and holds member
// channels of real devices instead (TQDeviceVirtualChannels). The device
// answers for its parts under the names the rest of the client uses.
// Everything runs on the GUI thread, except readers of the analysis data and
// the two-way talk record.
#pragma once

#include "TQAlarmReport.h"
#include "TQDeviceAnalysis.h"
#include "TQDeviceCallGate.h"
#include "TQDeviceReports.h"
#include "TQDeviceSession.h"
#include "TQDeviceVirtualChannels.h"
#include "TQInAnalysisRecords.h"
#include "TQLoginReply.h"
#include "TQModel_Base.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <QVector>

#include <atomic>
#include <memory>

class QAlaramEvent;
class QNetworkReply;
class QTimer;
class TQDeviceAdapter;
class TQDeviceHub;
class TQFtpUpgradeDialog;
class TQMediaPortRequest;
class TQVirtualChannel;
struct _TQ_DUALTALk_;

class TQDevice : public TQModel_Base
{
    Q_OBJECT
public:
    enum STATUS { DEV_ONLINE = 0, DEV_OFFLINE = 1, DEV_CONNECTING = 2 };
    enum DEV_LOGIN_STATE_E { DEV_LOGIN_STATE_NONE = 0 };

    // What login() hands to loginRemoteDevice().
    struct TQdevLogInParameter
    {
        QObject* receiver = nullptr;
        void* user = nullptr;
        int alarmSubscribe = 0;
        int autoReconnect = 1;
    };

    static constexpr int LastRecordSize = TQDeviceReports::LastRecordSize;
    static constexpr int ChannelInfoReportSize = TQDeviceReports::ChannelInfoReportSize;
    static constexpr int AlarmSoundChannels = 64;

    explicit TQDevice(TQModel_Base* parent = nullptr);
    // A device with the defaults of the constructor (no parent), then
    // InitDevice(other).
    TQDevice(const TQDevice& other);
    // Stops the session when this object started it (login()); a copy's
    // session is its original's, and freeing the copy leaves it running.
    ~TQDevice() override;

    TQDevice& operator=(const TQDevice& other);
    // Copies the stored fields and the session state others read (status,
    // handle, kind, rights, capabilities, channel state) from another device;
    // member channels are copied as new objects. The login reply, analysis
    // data, messages and the two-way talk are not copied. A copy never owns
    // the session: only the object whose login() started it stops it, at
    // its logout or when it is freed. A device that owns a session keeps its
    // own status and handle.
    void InitDevice(const TQDevice& other);

    // Emits destroyedRequest(this); the devices model calls it before it
    // deletes the device so that views drop their pointers.
    void emitDestroyedSingal();
    // Text 435, 436 or 437 for the status; empty for any other value.
    QString stateEnumToString() const;

    // --- the adapter the session uses: the seam's one when the device was
    // made (tests add a fake before they make devices)
    TQDeviceAdapter* adapter() const { return m_session.adapter(); }

    // --- login and status: the device's TQDeviceSession
    void login() { m_session.login(); }
    void* loginRemoteDevice(TQdevLogInParameter& parameter)
    {
        return m_session.connect(parameter.receiver, parameter.user, parameter.alarmSubscribe,
                                 parameter.autoReconnect);
    }
    void logout(bool flag) { m_session.logout(flag); }
    void logoutRemoteDevice(void* handle) { m_session.logoutRemote(handle); }
    void setDevStatus(STATUS status) { m_session.setStatus(status); }
    STATUS devStatus() const { return STATUS(m_session.status()); }
    void* devConnection() const { return m_session.handle(); }
    // Whether this object's login() started the session it holds.
    bool ownsSession() const { return m_session.ownsSession(); }
    // For round trips on a worker thread: the handle while the session
    // lasts; a logout waits for the calls inside it.
    std::shared_ptr<TQDeviceCallGate> callGate() const { return m_session.callGate(); }
    // The 40-byte remote-right block of the last login reply.
    const unsigned char* devRemoteRight() const { return m_session.remoteRight(); }
    int getDevinfo(void* handle, LoginRsp* reply) { return m_session.getDevinfo(handle, reply); }
    static void DeviceFlagOff(TQDevice* device)
    {
        if (device)
            device->m_session.flagOff();
    }
    void correctChannelNum() { m_session.correctChannelNum(); }
    void updateChlNum();
    void getCGIInfo() { m_session.getCGIInfo(); }
    const TQLoginReply& loginReply() const { return m_session.loginReply(); }
    int devKind() const { return m_session.devKind(); }
    bool hasZeroChannel() const { return m_session.hasZeroChannel(); }
    // A saved switch of the zero channel; the caller changes the channel
    // count with it and stores the device (updateChlNum).
    void setHasZeroChannel(bool on) { m_session.setHasZeroChannel(on); }
    const QString& lastMessage() const { return m_session.lastMessage(); }
    // The next connection failure of this login is told (the device was
    // just added by hand); a login the device answers ends it.
    void tellIfUnreachable() { m_session.tellIfUnreachable(); }

    // --- reports and channel state: the device's TQDeviceReports
    void sendChstatusReq(signed char force) { m_reports.sendChstatusReq(force); }
    QList<int> chstatusRequests(bool force) const { return m_reports.chstatusRequests(force); }
    void saveVideolossState(int channel, int value) { m_reports.saveVideolossState(channel, value); }
    void subscribeAlarmRequest() { m_reports.subscribe(); }
    void cancelAlarmSubscribeRequest() { m_reports.cancelSubscribe(); }
    int alarmSubscriberCount() const { return m_reports.subscriberCount(); }
    // The channel records of an alarm report (189, 191, 192), in the form
    // this device's login reply announces.
    QList<TQAlarmReport::Record> alarmRecords(const QAlaramEvent& event) const
    {
        return m_reports.alarmRecords(event);
    }
    // Per-channel state; null, 0 or false for a channel without a record.
    bool hasChannelInfo() const { return m_reports.hasChannelInfo(); }
    // Whether the notice that the channels are ready is still to come after
    // a login.
    bool channelsNoticePending() const { return m_session.channelsNoticePending(); }
    int channelInfoCount() const { return m_reports.channelInfoCount(); }
    const DevChnInfo* channelInfo(int channel) const { return m_reports.channelInfo(channel); }
    int channelConnectState(int channel) const { return m_reports.channelConnectState(channel); }
    bool channelVideoLoss(int channel) const { return m_reports.channelVideoLoss(channel); }
    quint32 channelCapability(int channel) const { return m_reports.channelCapability(channel); }
    const QByteArray& lastRecords() const { return m_reports.lastRecords(); }

    // --- virtual devices: the device's TQDeviceVirtualChannels
    void Init() { m_virtual.load(); }
    int ImportVirtualDevice(TQDevice* real, int channel, int, quint64& mask)
    {
        return m_virtual.import(real, channel, mask);
    }
    TQVirtualChannel* GetVirtualChInfo(int position) const { return m_virtual.at(position); }
    TQVirtualChannel* GetVirtualChInfo(quint64 rowId) const { return m_virtual.byRowId(rowId); }
    void GetVirtualChInfo(int position, QString& name, int& channel) const
    {
        m_virtual.describe(position, name, channel);
    }
    QList<TQVirtualChannel*> GetVirtualChsList() const { return m_virtual.list(); }
    void SetVirtualChDelFlag(int position, bool flag) { m_virtual.setDelFlag(position, flag); }
    void DeleteVirtualDevice(int position) { m_virtual.removeAt(position); }
    void DelVirtualChannels() { m_virtual.deleteMarked(); }
    void AddVirtualChannels(TQDevice* edited) { m_virtual.addFrom(edited); }
    void RemoveChannelForCheck() { m_virtual.removeNew(); }
    void UpdateVirtualChID() { m_virtual.renumber(); }
    void ModifyVirtualDevName() { m_virtual.renameDevice(); }
    void logoutVirtualChannel(quint64 memberId, bool) { m_virtual.logoutMember(memberId); }
    // Forgets a handle taken from another device (an owner's session ends
    // only by its logout).
    void ClearConnectAndFlag() { m_session.forgetBorrowedHandle(); }
    static void SetBit(quint64& mask, int n) { TQDeviceVirtualChannels::SetBit(mask, n); }
    static void ClrBit(quint64& mask, int n) { TQDeviceVirtualChannels::ClrBit(mask, n); }
    static bool GetBit(quint64 mask, int n) { return TQDeviceVirtualChannels::GetBit(mask, n); }
    static int BitCount(quint64 mask) { return TQDeviceVirtualChannels::BitCount(mask); }

    // --- intelligent-analysis data (readers may be on any thread): the
    // device's TQDeviceAnalysis, over its ChannelNum channels
    void SetPeaInfo(const SolePEAAlarmRpt* blocks, int blockCount)
    {
        m_analysis.SetPeaInfo(blocks, blockCount, ChannelNum);
    }
    void SetOscInfo(const SoleGoodsLostMsg* blocks, int blockCount)
    {
        m_analysis.SetOscInfo(blocks, blockCount, ChannelNum);
    }
    bool GetPEAInfo(unsigned channel, QVector<_LINE_INFO_>& lines, QVector<_PERIMETER_INFO_>& perimeters)
    {
        return channel < ChannelNum && m_analysis.GetPEAInfo(channel, lines, perimeters);
    }
    bool GetOSCInfo(unsigned channel, QVector<_GOODSLOST_INFO_>& regions)
    {
        return channel < ChannelNum && m_analysis.GetOSCInfo(channel, regions);
    }
    void ClearHashInAnalysis() { m_analysis.Clear(); }
    static void GetVerticalLine(const _POINT_INFO_& a, _POINT_INFO_& b, bool clockwise)
    {
        TQDeviceAnalysis::GetVerticalLine(a, b, clockwise);
    }

    // Stored fields (ID, the row id, is the base's: -1 until stored).
    QString Name;
    QString Address;      // IP address or host name, or the ID for ID-based ID types
    QString DeviceID;     // device ID text kept with the row; its duplicate key when set
    int IDType = 0;       // how Address is reached
    quint16 Port = 0;
    QString User;
    QString Password;     // plain in memory only; encrypted in the table
    quint32 ChannelNum = 0;
    int FactoryType = 0;  // adapter kind: 0 this system's device protocol, 1 the second family
    bool IsVirtualDevice = false;

    // Kept in memory only.
    QString SearchText;         // text of the LAN-search reply the device was built from
    QString IDServer;           // dynamic-DNS server of an ID type 1 device
    int VirtualCapacity = 64;   // most member channels of a virtual device
    bool VirtualDelFlag = false;     // virtual-device editor: delete this device
    bool VirtualNameChanged = false; // virtual-device editor: the name was changed
    QString VirtualPendingName;      // virtual-device editor: the new name

    // --- two-way talk started from the live view: the record while the talk
    // runs, null otherwise; stopped with the session (logout, or freeing
    // the owner). The live view starts a talk on a worker thread inside
    // the call gate and hands the record over before it leaves the gate, so
    // a logout after it finds the record; any thread may call these.
    _TQ_DUALTALk_* dualtalk() const { return m_session.dualtalk(); }
    // Holds the record unless one is held already: false then, and the
    // caller stops its own.
    bool holdDualtalk(_TQ_DUALTALk_* talk) { return m_session.holdDualtalk(talk); }
    // Takes the record out (null when none is held); the caller stops it.
    _TQ_DUALTALk_* takeDualtalk() { return m_session.takeDualtalk(); }

    // Session state that other subsystems read and write.
    QByteArray m_httpReply; // GetJsonDate
    // 1: the device must get a new password (others refuse operations);
    // 3: after the password change. The next password-error report resets it.
    int m_passwordState = 0;
    DEV_LOGIN_STATE_E m_loginState = DEV_LOGIN_STATE_NONE;
    bool m_capability12 = false;
    bool m_capability21 = false; // live-view control bar
    bool m_capability22 = false; // live view on opening a channel
    bool m_ftpUpgradeCapable = false;
    bool m_p2pRelay = false;
    int m_sdcardPageShow = -1; // from the device page (kind 4)
    bool m_langHasCHS = false;
    TQFtpUpgradeDialog* m_ftpUpgradeDialog = nullptr; // set and owned by the upgrade pages
    // Per-channel alarm-sound switches that the message hub fills and reads:
    // 0x01 motion, 0x02 video loss, 0x04 alarm input.
    quint32 m_alarmSoundSwitch[AlarmSoundChannels] = {};

signals:
    void loginSuccessful(bool success);
    // The new channel count when it shrank; -2 when it grew or the zero
    // channel was switched.
    void updataChannelNum(int count);
    void devVideolossState(int channel, bool lost);

public slots:
    void LoginTimeOut() { m_session.channelsSettled(); }
    void replyFinished(QNetworkReply* reply) { m_session.onDevicePageReply(reply); }
    void GetJsonDate(QNetworkReply* reply);
    void P2PRelaySetOffline() { m_session.relayOffline(); }
    void stateChange(TQDevice::DEV_LOGIN_STATE_E state) { m_loginState = state; }

protected:
    void customEvent(QEvent* event) override;

private:
    // The reports come first: the session keeps a reference to them.
    TQDeviceReports m_reports{*this};
    TQDeviceSession m_session{*this, m_reports};
    TQDeviceVirtualChannels m_virtual{*this};
    TQDeviceAnalysis m_analysis;
};
