// One stored device: a row of TDevice held in memory, and the device's
// network session. A real device logs in through the SDK adapter, follows the
// connection status (0 online, 1 offline, 2 connecting), keeps the login
// reply with the remote rights and capabilities read from it, subscribes to
// alarm reports and turns them into per-channel state; a virtual device has
// no session and holds member channels of real devices instead. Everything
// runs on the GUI thread, except readers of the analysis data.
#pragma once

#include "TQAlarmReport.h"
#include "TQDeviceAnalysis.h"
#include "TQDeviceCallGate.h"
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

// One channel's state as the device last reported it (bytes 8 to 55 of a
// record of report 611).
struct DevChnInfo
{
    static constexpr int Size = 48;
    static constexpr int ConnectState = 28; // 2 = connected
    static constexpr int VideoLoss = 33;    // nonzero = video lost
    static constexpr int Byte38 = 38;       // from report 190
    static constexpr int Word40 = 40;       // u32 from report 190
    static constexpr int Capability = 44;   // u32 channel capability bits
    unsigned char bytes[Size];
};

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

    static constexpr int LastRecordSize = 32;
    static constexpr int ChannelInfoReportSize = 896; // reports 610 and 614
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
    TQDeviceAdapter* adapter() const { return m_adapter; }

    // --- login and status
    void login();
    void* loginRemoteDevice(TQdevLogInParameter& parameter);
    void logout(bool flag);
    void logoutRemoteDevice(void* handle);
    void setDevStatus(STATUS status);
    STATUS devStatus() const { return m_status; }
    void* devConnection() const { return m_handle; }
    // Whether this object's login() started the session it holds.
    bool ownsSession() const { return m_ownsSession; }
    // For round trips on a worker thread: the handle while the session
    // lasts; a logout waits for the calls inside it.
    std::shared_ptr<TQDeviceCallGate> callGate() const { return m_callGate; }
    // The 40-byte remote-right block of the last login reply.
    const unsigned char* devRemoteRight() const { return m_remoteRight; }
    int getDevinfo(void* handle, LoginRsp* reply);
    static void DeviceFlagOff(TQDevice* device);
    void correctChannelNum();
    void updateChlNum();
    void getCGIInfo();
    const TQLoginReply& loginReply() const { return m_loginRsp; }
    int devKind() const { return m_devKind; }
    bool hasZeroChannel() const { return m_hasZeroChannel; }
    // A saved switch of the zero channel; the caller changes the channel
    // count with it and stores the device (updateChlNum).
    void setHasZeroChannel(bool on) { m_hasZeroChannel = on; }
    const QString& lastMessage() const { return m_lastMessage; }
    // The next connection failure of this login is told (the device was
    // just added by hand); a login the device answers ends it.
    void tellIfUnreachable();

    // --- reports and channel state
    void sendChstatusReq(signed char force);
    void saveVideolossState(int channel, int value);
    void subscribeAlarmRequest();
    void cancelAlarmSubscribeRequest();
    int alarmSubscriberCount() const { return m_alarmSubscribers; }
    // The channel records of an alarm report (189, 191, 192), in the form
    // this device's login reply announces.
    QList<TQAlarmReport::Record> alarmRecords(const QAlaramEvent& event) const;
    // Per-channel state; null, 0 or false for a channel without a record.
    bool hasChannelInfo() const { return m_chnInfoCount > 0; }
    // Whether the notice that the channels are ready is still to come after
    // a login.
    bool channelsNoticePending() const;
    int channelInfoCount() const { return m_chnInfoCount; }
    const DevChnInfo* channelInfo(int channel) const;
    int channelConnectState(int channel) const;
    bool channelVideoLoss(int channel) const;
    quint32 channelCapability(int channel) const;
    const QByteArray& lastRecords() const { return m_lastRecords; }

    // --- virtual devices
    void Init();
    int ImportVirtualDevice(TQDevice* real, int channel, int, quint64& mask);
    TQVirtualChannel* GetVirtualChInfo(int position) const;
    TQVirtualChannel* GetVirtualChInfo(quint64 rowId) const;
    void GetVirtualChInfo(int position, QString& name, int& channel) const;
    QList<TQVirtualChannel*> GetVirtualChsList() const { return m_virtualChs; }
    void SetVirtualChDelFlag(int position, bool flag);
    void DeleteVirtualDevice(int position);
    void DelVirtualChannels();
    void AddVirtualChannels(TQDevice* edited);
    void RemoveChannelForCheck();
    void UpdateVirtualChID();
    void ModifyVirtualDevName();
    void logoutVirtualChannel(quint64 memberId, bool flag);
    // Forgets a handle taken from another device (an owner's session ends
    // only by its logout).
    void ClearConnectAndFlag();
    static void SetBit(quint64& mask, int n);
    static void ClrBit(quint64& mask, int n);
    static bool GetBit(quint64 mask, int n);
    static int BitCount(quint64 mask);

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
    _TQ_DUALTALk_* dualtalk() const { return m_curDualtalk.load(); }
    // Holds the record unless one is held already: false then, and the
    // caller stops its own.
    bool holdDualtalk(_TQ_DUALTALk_* talk);
    // Takes the record out (null when none is held); the caller stops it.
    _TQ_DUALTALk_* takeDualtalk() { return m_curDualtalk.exchange(nullptr); }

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
    void LoginTimeOut();
    void replyFinished(QNetworkReply* reply);
    void GetJsonDate(QNetworkReply* reply);
    void P2PRelaySetOffline();
    void stateChange(TQDevice::DEV_LOGIN_STATE_E state);

protected:
    void customEvent(QEvent* event) override;

private:
    void onConnectStatus(int code);
    void onLoginSuccess();
    void refuseLogin(int text);
    void connectionFailed();
    void refuseNoRight();
    void startSession();
    void showMessage(const QString& text);
    TQDeviceHub* hub() const;

    void onReport(QAlaramEvent* event);
    void onChannelState(const char* data, int length);
    void onAllChannelState(const char* data, int length);
    void onLastRecords(const char* data, int length);
    void onChannelInformation(const char* data, int length);
    void onFtpUpgrade(const char* data, int length);
    void allocChannelInfo(int count);
    void releaseChannelInfo();
    DevChnInfo* channelInfoFor(int channel);

    TQDeviceAdapter* m_adapter;
    TQLoginReply m_loginRsp;
    QByteArray m_lastRecords;
    std::unique_ptr<DevChnInfo[]> m_chnInfo;
    int m_chnInfoCount = 0;
    int m_devKind = 0;
    bool m_hasZeroChannel = false;
    QString m_lastMessage;
    STATUS m_status = DEV_OFFLINE;
    void* m_handle = nullptr;
    bool m_ownsSession = false;
    std::atomic<_TQ_DUALTALk_*> m_curDualtalk{nullptr};
    int m_alarmSubscribers = 0;
    unsigned char m_remoteRight[TQLoginReply::RightSize] = {};
    bool m_failNotice = false;
    bool m_tellUnreachable = false;
    int m_lastUpgradeProgress = -1;
    QTimer* m_loginTimer;
    TQMediaPortRequest* m_mediaPort = nullptr;
    std::shared_ptr<TQDeviceCallGate> m_callGate = std::make_shared<TQDeviceCallGate>();

    QList<TQVirtualChannel*> m_virtualChs;

    TQDeviceAnalysis m_analysis;
};
